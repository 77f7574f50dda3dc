// What the page holds that a person made, taken out of one web process and
// put back into the same page freshly loaded in another: the project field
// (its text and caret), the switches, the open lists, the mandate (as shown,
// and its text for COPY), the badges, the status line, the scroll offsets and
// the focus. Runs in the page's own script world, where its state lives:
// capture() gives the state as JSON text; restore(state) runs once the
// fresh page's own script has built it, before it has painted or taken a key;
// refocus() focuses the focused element again, as a screen reader then hears
// it, and says whether there was one.
({
  capture() {
    const field = document.getElementById('projectName');
    const focused = document.activeElement;
    return JSON.stringify({
      name: field.value,
      caret: [field.selectionStart, field.selectionEnd, field.selectionDirection],
      subEnabled,
      open: [...document.querySelectorAll('.expand-arrow.open')].map((arrow) => arrow.id),
      prompt: rawPrompt,
      promptMarkup: document.getElementById('promptBody').innerHTML,
      promptBadge: document.getElementById('promptBadge').textContent,
      status: [document.getElementById('statusMsg').className, document.getElementById('statusMsg').textContent],
      scroll: [document.getElementById('catList').scrollTop, document.getElementById('promptPanel').scrollTop],
      focus: focused && focused !== document.body ? focused.id : '',
      focusVisible: Boolean(focused && focused.matches(':focus-visible')),
    });
  },

  restore(state) {
    const field = document.getElementById('projectName');
    field.value = state.name;
    field.setSelectionRange(...state.caret);
    for (const [key, subs] of Object.entries(state.subEnabled)) {
      for (const [subKey, on] of Object.entries(subs)) {
        subEnabled[key][subKey] = on;
        showSub(key, subKey);
      }
      enabled[key] = Object.values(subEnabled[key]).some(Boolean);
      showCategory(key);
    }
    updateBadge();
    for (const arrow of state.open) toggleExpand(arrow.slice('arrow-'.length));
    rawPrompt = state.prompt;
    document.getElementById('promptBody').innerHTML = compactMarkup(state.promptMarkup);
    document.getElementById('promptBadge').textContent = state.promptBadge;
    const status = document.getElementById('statusMsg');
    [status.className, status.textContent] = state.status;
    [document.getElementById('catList').scrollTop, document.getElementById('promptPanel').scrollTop] = state.scroll;
    const focus = state.focus && document.getElementById(state.focus);
    if (focus) focus.focus({ focusVisible: state.focusVisible });
  },

  refocus() {
    const focused = document.activeElement;
    if (!focused || focused === document.body) return false;
    const focusVisible = focused.matches(':focus-visible');
    focused.blur();
    focused.focus({ focusVisible });
    return true;
  },
})

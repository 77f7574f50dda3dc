// Keyboard and assistive-technology use of the page. Goes with panel.js.
/* global DATA, cats, enabled, subEnabled, panelState, badge, doRandomize, doToggleAll, toggleSub, axe, transitionsDone */
/* exported ariaViolations, focused, switchesAndArrows,
   switchLabels, nestedInteractive, labelAndLiveRegions, toastState, toastOnceHidden, recordFocusVisits,
   focusVisits, drawNotices, openEveryList, panelReading, panelScroll, focusElement,
   clickElement, countRepeats, repeatCount, focusRing, selectionAndFocus, pointerFocus,
   axeMajorVersion, bringIntoState, audit, motions */

// Every switch whose aria-checked, arrow whose aria-expanded or list whose
// inertness disagrees with its class or with the selection (empty when
// none).
function ariaViolations() {
  const v = [];
  const same = (what, actual, expected) => { if (actual !== expected) v.push(what + ' is ' + actual + ', not ' + expected); };
  for (const [key, subs] of Object.entries(subEnabled)) {
    const sw = document.getElementById('t-' + key);
    same('t-' + key + ' aria-checked', sw.getAttribute('aria-checked'), String(enabled[key]));
    same('t-' + key + ' class on', sw.classList.contains('on'), enabled[key]);
    const arrow = document.getElementById('arrow-' + key);
    const list = document.getElementById('subs-' + key);
    const open = list.classList.contains('open');
    same('arrow-' + key + ' aria-expanded', arrow.getAttribute('aria-expanded'), String(open));
    same('arrow-' + key + ' class open', arrow.classList.contains('open'), open);
    same('subs-' + key + ' inert', list.inert, !open);
    for (const [subKey, on] of Object.entries(subs)) {
      const id = 'ts-' + key + '-' + subKey;
      const s = document.getElementById(id);
      same(id + ' aria-checked', s.getAttribute('aria-checked'), String(on));
      same(id + ' class on', s.classList.contains('on'), on);
    }
  }
  return v;
}

// The focused element's id, or its text for the id-less buttons, and
// whether it shows the keyboard focus ring.
function focused() {
  const e = document.activeElement;
  return [e.id || e.textContent, e.matches(':focus-visible')];
}

// For every switch and arrow: its role, name and state attributes as they
// are and as they must be after load.
function switchesAndArrows() {
  const attrs = (e, names) => names.map((n) => e.getAttribute(n));
  const out = [];
  for (const [key, cat] of Object.entries(DATA.categories)) {
    const sw = document.getElementById('t-' + key);
    const arrow = document.getElementById('arrow-' + key);
    const list = document.getElementById('subs-' + key);
    const count = Object.values(cat.subcategories).reduce((n, sub) => n + sub.options.length, 0);
    out.push({
      what: 't-' + key,
      element: [...attrs(sw, ['role', 'tabindex', 'aria-checked', 'aria-label']),
                ...[...sw.parentElement.querySelectorAll('.cat-label, .cat-count')].map((e) => e.getAttribute('aria-hidden'))],
      expected: ['switch', '0', 'true', cat.label + ', ' + count + ' options', 'true', 'true'],
    });
    out.push({
      what: 'arrow-' + key,
      element: [...attrs(arrow, ['role', 'tabindex', 'aria-expanded', 'aria-controls', 'aria-label']), list.inert],
      expected: ['button', '0', 'false', list.id, cat.label + ' subcategories', true],
    });
    for (const [subKey, sub] of Object.entries(cat.subcategories)) {
      const s = document.getElementById('ts-' + key + '-' + subKey);
      out.push({
        what: s.id,
        element: [...attrs(s, ['role', 'tabindex', 'aria-checked', 'aria-label']),
                  ...[...s.parentElement.querySelectorAll('.sub-label, .sub-count')].map((e) => e.getAttribute('aria-hidden'))],
        expected: ['switch', '0', 'true', sub.label + ', ' + sub.options.length + ' options', 'true', 'true'],
      });
    }
  }
  return out;
}

// The names of the first category's switch and of its first subcategory's.
function switchLabels() {
  return [document.getElementById('t-language_and_runtime').getAttribute('aria-label'),
          document.getElementById('ts-language_and_runtime-programming_language').getAttribute('aria-label')];
}

// With every list open and a prompt drawn: how many elements take focus or
// have an interactive role, and those that lie inside another such element.
function nestedInteractive() {
  for (const arrow of document.querySelectorAll('.expand-arrow')) arrow.click();
  doRandomize();
  const interactive = 'a[href], button, input, select, textarea, [tabindex], [role="switch"], [role="button"], ' +
    '[role="checkbox"], [role="link"], [role="tab"], [role="menuitem"], [onclick]';
  const all = [...document.querySelectorAll(interactive)];
  return { count: all.length,
           nested: all.filter((e) => e.parentElement.closest(interactive)).map((e) => e.id || e.className) };
}

// The field's label, and the role and aria-live of the texts that change.
function labelAndLiveRegions() {
  const e = (id) => document.getElementById(id);
  const live = (id) => [e(id).getAttribute('role'), e(id).getAttribute('aria-live')];
  return {
    label: [document.querySelector('label').control.id, e('projectName').labels.length],
    catBadge: live('catBadge'), promptBadge: live('promptBadge'),
    statusMsg: live('statusMsg'), toast: live('toast'),
    promptBody: [e('promptBody').getAttribute('role'), e('promptBody').getAttribute('aria-label'), e('promptBody').tabIndex],
  };
}

// The toast's class and aria-hidden.
function toastState() {
  const t = document.getElementById('toast');
  return [t.className, t.getAttribute('aria-hidden')];
}

// The toast's class and aria-hidden once it has stopped showing.
async function toastOnceHidden() {
  const t = document.getElementById('toast');
  for (let waited = 0; t.classList.contains('show') && waited < 5000; waited += 10)
    await new Promise((r) => setTimeout(r, 10));
  return toastState();
}

// Opens the second category's list and records, from now on, every element
// that gets the focus: its id (or text), its top in the panel and its left.
function recordFocusVisits() {
  document.getElementById('arrow-' + Object.keys(cats)[1]).click();
  window.visits = [];
  const list = document.getElementById('catList');
  document.addEventListener('focusin', (e) => {
    const r = e.target.getBoundingClientRect();
    window.visits.push([e.target.id || e.target.textContent, Math.round(r.top + list.scrollTop), Math.round(r.left)]);
  });
}

function focusVisits() {
  return window.visits;
}

// The prompt badge, the status message and the toast's class.
function drawNotices() {
  const e = (id) => document.getElementById(id);
  return [e('promptBadge').textContent, e('statusMsg').textContent, e('toast').className];
}

function openEveryList() {
  for (const a of document.querySelectorAll('.expand-arrow')) a.click();
}

// The selection, the ARIA violations and the panel's badge.
function panelReading() {
  return [panelState(), ariaViolations(), badge()];
}

// The panel's scroll offset and whether it could scroll further down, once
// the page has drawn and every transition has ended.
async function panelScroll() {
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  await transitionsDone();
  const list = document.getElementById('catList');
  return [list.scrollTop, list.scrollTop + list.clientHeight < list.scrollHeight];
}

function focusElement(id) {
  document.getElementById(id).focus();
}

function clickElement(id) {
  document.getElementById(id).click();
}

// Counts the repeated key presses from now on, and focuses the element.
function countRepeats(id) {
  window.repeats = 0;
  addEventListener('keydown', (e) => { if (e.repeat) window.repeats++; }, true);
  document.getElementById(id).focus();
}

function repeatCount() {
  return window.repeats;
}

// The focused element, whether it shows the ring, the ring's style and
// width, whether it has the accent colour, and its offset.
function focusRing() {
  const probe = document.createElement('div');
  probe.style.color = 'var(--accent)';
  document.body.appendChild(probe);
  const accent = getComputedStyle(probe).color;
  probe.remove();
  const e = document.activeElement;
  const s = getComputedStyle(e);
  return [e.id || e.textContent, e.matches(':focus-visible'), s.outlineStyle, s.outlineWidth,
          s.outlineColor === accent, s.outlineOffset];
}

function selectionAndFocus() {
  return [panelState(), focused()[0]];
}

// The element that shows the focus ring, if any, and the focused element's
// outline style.
function pointerFocus() {
  const e = document.querySelector(':focus-visible');
  return { ringed: e && (e.id || e.textContent), outline: getComputedStyle(document.activeElement).outlineStyle };
}

function axeMajorVersion() {
  return axe.version.split('.')[0];
}

// Brings the page into one of the states the audit looks at.
function bringIntoState(name) {
  const states = {
    Initial() {},
    AfterADraw() {
      document.getElementById('projectName').value = 'Apollo';
      doRandomize();
    },
    EverythingOff() {
      doToggleAll();
      doRandomize();
    },
    EveryListOpen() {
      for (const a of document.querySelectorAll('.expand-arrow')) a.click();
      toggleSub(Object.keys(cats)[0], Object.keys(cats[Object.keys(cats)[0]].subcategories)[0]);
    },
  };
  states[name]();
}

// Runs axe-core over the page; returns the serious and critical violations,
// the rules that passed, and any rule left out below that ran all the same.
async function audit() {
  // Rules left out of the audit, each for a reason of the page's design:
  const options = {
    rules: {
      // The dim text colours (--text-dim, --text-muted on the dark cards) are
      // part of the design and fixed.
      'color-contrast': { enabled: false },
      // The page has no title element: the window title belongs to the native
      // window that shows it.
      'document-title': { enabled: false },
    },
  };
  const result = await axe.run(document, options);
  const serious = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
  return {
    violations: serious.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(' ')) })),
    passed: result.passes.map((p) => p.id),
    excluded: [...result.passes, ...result.violations, ...result.incomplete, ...result.inapplicable]
      .map((r) => r.id).filter((id) => id === 'color-contrast' || id === 'document-title'),
  };
}

// Everything that moves when the script acts: a list opening, a category
// switching off, a draw (pulse and toast). After each, the animations that
// run; at the end the states reached, and every transition duration.
function motions() {
  const key = Object.keys(cats)[0];
  const running = {};
  const note = (what) => {
    running[what] = document.getAnimations().map((a) => a.transitionProperty || a.animationName);
  };
  const e = (id) => document.getElementById(id);
  e('arrow-' + key).click(); note('arrow');
  e('t-' + key).click(); note('switch');
  doRandomize(); note('draw');
  const list = e('subs-' + key);
  const durations = new Set();
  for (const el of document.querySelectorAll('*')) {
    for (const pseudo of [null, '::after', '::before']) {
      const s = getComputedStyle(el, pseudo);
      for (const d of [...s.transitionDuration.split(', '), ...s.animationDuration.split(', ')]) durations.add(d);
    }
  }
  return {
    reduced: matchMedia('(prefers-reduced-motion: reduce)').matches,
    running,
    durations: [...durations].sort(),
    ends: [list.offsetHeight === list.scrollHeight && list.offsetHeight > 0,
           getComputedStyle(e('arrow-' + key)).transform, getComputedStyle(e('toast')).opacity,
           getComputedStyle(e('t-' + key)).backgroundColor, e('randomizeBtn').className],
  };
}

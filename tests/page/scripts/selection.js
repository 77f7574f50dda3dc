// Where text can be selected: in the prompt and in the project field only.
/* global doRandomize */
/* exported watchSelections, selectContents, selectNothing, selectFromPromptTo, selectionState, firstWordOffset,
   fieldSelection */

// From now on, records the text of every selection that reaches outside the
// prompt as it is made, before the page's own listeners see it.
function watchSelections() {
  window.selectedOutside = [];
  const prompt = document.getElementById('promptBody');
  addEventListener('selectionchange', () => {
    const selection = getSelection();
    if (selection.isCollapsed) return;
    const range = selection.getRangeAt(0);
    if (!prompt.contains(range.startContainer) || !prompt.contains(range.endContainer)) {
      window.selectedOutside.push(selection.toString());
    }
  }, true);
}

// Selects what the element that `selector` finds holds, as a script can.
function selectContents(selector) {
  getSelection().selectAllChildren(document.querySelector(selector));
}

function selectNothing() {
  getSelection().removeAllRanges();
}

// Selects by script from the start of the prompt's first block to the end
// of the element that `selector` finds, outside the prompt.
function selectFromPromptTo(selector) {
  const end = document.querySelector(selector);
  getSelection().setBaseAndExtent(document.getElementById('promptBody').firstChild, 0, end, end.childNodes.length);
}

// Once the selection's changes have been handled: its text, whether it lies
// in the prompt, every selection seen outside it since the last call, and the
// prompt's own text (white space collapsed in both, as lines and blocks part
// it differently).
async function selectionState() {
  await new Promise((r) => requestAnimationFrame(() => setTimeout(r)));
  const collapse = (s) => s.replace(/\s+/g, ' ').trim();
  const selection = getSelection();
  const prompt = document.getElementById('promptBody');
  return {
    text: collapse(selection.toString()),
    inPrompt: selection.rangeCount > 0 && prompt.contains(selection.getRangeAt(0).commonAncestorContainer),
    outside: window.selectedOutside.splice(0),
    prompt: collapse(prompt.innerText),
  };
}

// How far the middle of the first word of the element that `selector` finds
// lies from the element's middle, in CSS pixels.
function firstWordOffset(selector) {
  const element = document.querySelector(selector);
  const text = element.firstChild;
  const word = document.createRange();
  word.setStart(text, 0);
  word.setEnd(text, text.data.search(/\s|$/));
  const centre = (r) => [r.left + r.width / 2, r.top + r.height / 2];
  const [x, y] = centre(word.getBoundingClientRect());
  const [cx, cy] = centre(element.getBoundingClientRect());
  return [Math.round(x - cx), Math.round(y - cy)];
}

// The selected part of the project field's value.
function fieldSelection() {
  const field = document.getElementById('projectName');
  return field.value.substring(field.selectionStart, field.selectionEnd);
}

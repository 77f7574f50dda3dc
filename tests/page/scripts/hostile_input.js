// The project name as the page's only outside input.
/* global doRandomize, rawPrompt */
/* exported drawWithName */

// Draws with `name` in the project field and tells how the page took it.
async function drawWithName(name) {
  const field = document.getElementById('projectName');
  field.value = name;
  doRandomize();
  await new Promise((r) => setTimeout(r, 100));
  const decree = document.querySelector('#promptBody > .decree');
  const shown = field.value.trim();
  return {
    // Markup cannot hold a NUL: the view drops it.
    bold: decree.querySelector('strong')?.textContent === shown.replaceAll('\u0000', ''),
    elementsInDecree: decree.querySelectorAll('*').length,
    injected: document.querySelectorAll('#promptBody script, #promptBody img, #promptBody b').length,
    ran: window.hacked !== undefined,
    inText: rawPrompt.includes('**' + shown + '**'),
    // What the clipboard can hold: the text up to its first NUL, with
    // any lone surrogate (which has no UTF-8 form) as U+FFFD.
    expectedClipboard: rawPrompt.split('\u0000')[0].toWellFormed(),
  };
}

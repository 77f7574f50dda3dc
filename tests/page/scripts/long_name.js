// A project name of any length wraps inside the opening box.
/* global doRandomize, rawPrompt */
/* exported drawWithLongName */

// Draws with `name` in the project field and tells how the opening box and
// the prompt panel took it.
function drawWithLongName(name) {
  document.getElementById('projectName').value = name;
  doRandomize();
  const panel = document.getElementById('promptPanel');
  const decree = document.querySelector('#promptBody > .decree');
  const box = decree.getBoundingClientRect();
  const lines = [...decree.querySelector('strong').getClientRects()];
  return {
    panelScrollsSideways: panel.scrollWidth > panel.clientWidth,
    pageScrollsSideways:
      document.documentElement.scrollWidth > document.documentElement.clientWidth,
    nameLines: lines.length,
    nameOutsideBox: lines.some((r) => r.left < box.left || r.right > box.right),
    inText: rawPrompt.includes('**' + name + '**'),
    posted: rawPrompt,
  };
}

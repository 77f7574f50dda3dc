// What a person's keys and pointer need of the page (person.h).
/* exported countInput, received, elementCentre */

// Counts the key releases (modifiers aside) and pointer button releases that
// the page receives from the X server from now on.
function countInput() {
  window.keyups = 0;
  window.clicks = 0;
  const modifiers = ['Shift', 'Control', 'Alt', 'Meta'];
  addEventListener('keyup', (e) => { if (e.isTrusted && !modifiers.includes(e.key)) window.keyups++; }, true);
  addEventListener('mouseup', (e) => { if (e.isTrusted) window.clicks++; }, true);
}

function received() {
  return { keyups: window.keyups, clicks: window.clicks };
}

// Scrolls the element that `selector` finds into view; returns its middle.
function elementCentre(selector) {
  const e = document.querySelector(selector);
  e.scrollIntoView({ block: 'nearest' });
  const r = e.getBoundingClientRect();
  return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
}

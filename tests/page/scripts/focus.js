// The keyboard focus and its ring.
/* exported ringPlaces, focusOn, blurFocus, focusState */

// Where the keyboard focus ring of a control lies, and the area around it
// that must look the same with and without the ring: its row, with a margin.
// Whole CSS pixels of the viewport, as [left, top, right, bottom).
function ringPlaces(id) {
  const box = (rect, grow) => [
    Math.floor(rect.left - grow), Math.floor(rect.top - grow),
    Math.ceil(rect.right + grow), Math.ceil(rect.bottom + grow),
  ];
  const control = document.getElementById(id);
  const style = getComputedStyle(control);
  const reach = parseFloat(style.outlineOffset) + parseFloat(style.outlineWidth);
  const row = control.closest('.category-item, .sub-item');
  return {
    ring: box(control.getBoundingClientRect(), reach),
    around: box(row.getBoundingClientRect(), 6),
    reach,
    dimmed: row.classList.contains('disabled'),
  };
}

function focusOn(id) {
  document.getElementById(id).focus();
}

function blurFocus() {
  document.activeElement.blur();
}

// The focused element's id (or text, for the id-less buttons), whether it
// shows the keyboard ring, and whether the page has the focus at all.
function focusState() {
  const e = document.activeElement;
  if (!e || e === document.body) return ['', false, document.hasFocus()];
  return [e.id || e.textContent, e.matches(':focus-visible'), document.hasFocus()];
}

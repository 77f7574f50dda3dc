// Shows the caret of the focused text field and starts its blinking afresh,
// without moving it or the focus: the collapsed selection is taken away and
// put back at once (the page gets one selectionchange event; a screen reader
// hears of the caret at the place it already knew, and says nothing). Runs
// in a script world of its own, where the page's scripts cannot reach it.
(() => {
  const field = document.activeElement;
  if (!field || typeof field.setSelectionRange !== "function") return;
  const { selectionStart, selectionEnd, selectionDirection } = field;
  if (selectionStart === null || selectionStart !== selectionEnd) return;
  document.getSelection().removeAllRanges();
  field.setSelectionRange(selectionStart, selectionEnd, selectionDirection);
})();

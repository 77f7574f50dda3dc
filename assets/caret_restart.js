// Shows the caret of the focused text field and starts its blinking afresh,
// without moving it or the focus: the collapsed selection is taken away and
// put back at once. Runs in a script world of its own, out of the page's
// sight.
(() => {
  const field = document.activeElement;
  if (!field || typeof field.setSelectionRange !== "function") return;
  const { selectionStart, selectionEnd, selectionDirection } = field;
  if (selectionStart === null || selectionStart !== selectionEnd) return;
  document.getSelection().removeAllRanges();
  field.setSelectionRange(selectionStart, selectionEnd, selectionDirection);
})();

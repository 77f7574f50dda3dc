// The page message channel, injected into the top frame before any page
// script runs: a non-reassignable window.ipc holding a frozen object whose
// only member is postMessage. A lone surrogate has no UTF-8 form and would
// cut the text short on its way to the shell, so strings go as well-formed
// text, with U+FFFD in its place.
Object.defineProperty(window, "ipc", {
  value: Object.freeze({
    postMessage: function (message) {
      window.webkit.messageHandlers.ipc.postMessage(
        typeof message === "string" ? message.toWellFormed() : message);
    },
  }),
});

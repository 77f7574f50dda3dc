// A browser gives the page no window.ipc. This stand-in writes the clipboard
// message's text with the browser's own clipboard, inside the key press that
// caused the draw, and ignores every other message.
window.ipc = Object.freeze({
  postMessage(message) {
    if (typeof message !== "string" || !message.startsWith("clipboard:")) return;
    const text = message.slice("clipboard:".length);
    const write = (event) => {
      event.clipboardData.setData("text/plain", text);
      event.preventDefault();
    };
    document.addEventListener("copy", write, { once: true });
    if (!document.execCommand("copy")) {
      document.removeEventListener("copy", write);
      navigator.clipboard.writeText(text).catch(() => {});
    }
  },
});

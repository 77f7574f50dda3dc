// window.ipc, the page's one way to the shell, driven from the page.
/* exported channelInLoadedFrame, tryToReplaceTheChannel, postEach, postRepeated */

// Adds a frame showing `html`, waits until it has loaded, and tells what
// it shows and what it sees as window.ipc.
async function channelInLoadedFrame(html) {
  const frame = document.createElement('iframe');
  const loaded = new Promise((resolve) => {
    frame.addEventListener('load', resolve, { once: true });
  });
  frame.srcdoc = html;
  document.body.append(frame);
  await loaded;
  return {
    content: frame.contentDocument.body.textContent,
    channel: typeof frame.contentWindow.ipc,
  };
}

// Tries every way to replace window.ipc or to change it, and tells what came
// of it.
function tryToReplaceTheChannel() {
  const original = window.ipc;
  window.ipc = { postMessage() {} };
  let redefined = true;
  try {
    Object.defineProperty(window, 'ipc', { value: {} });
  } catch (e) {
    redefined = false;
  }
  original.postMessage = null;
  original.extra = 1;
  return {
    same: window.ipc === original,
    redefined,
    frozen: Object.isFrozen(window.ipc),
    members: Object.getOwnPropertyNames(window.ipc),
    postMessage: typeof window.ipc.postMessage,
  };
}

function postEach(values) {
  for (const value of values) window.ipc.postMessage(value);
}

// Posts `prefix` followed by `block` repeated `times` times, as one message.
function postRepeated(prefix, block, times) {
  window.ipc.postMessage(prefix + block.repeat(times));
}

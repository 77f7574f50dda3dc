// Every way a page script can send a request, each aimed at its own path of
// one listener, so that the listener can tell which arrived.
/* exported tryEveryWayOut */

// Settles once `start` has called its `done` with an outcome, or after a
// while with "pending": a request that hangs must not hang the test.
function outcome(start) {
  return new Promise((resolve) => {
    setTimeout(() => resolve('pending'), 10000);
    try {
      start(resolve);
    } catch (error) {
      resolve('threw ' + error.name);
    }
  });
}

// Sends a request each way to http://127.0.0.1:PORT/TAG-WAY (ws:// for the
// WebSocket) and returns, per way, how the page saw it end.
async function tryEveryWayOut(port, tag) {
  const base = 'http://127.0.0.1:' + port + '/' + tag + '-';
  const ways = {
    fetch: (done) =>
      fetch(base + 'fetch', { mode: 'no-cors' }).then(
        () => done('answered'),
        (error) => done('failed ' + error.name),
      ),
    xhr: (done) => {
      const request = new XMLHttpRequest();
      request.open('GET', base + 'xhr');
      request.onload = () => done('answered');
      request.onerror = () => done('failed');
      request.send();
    },
    image: (done) => {
      const image = new Image();
      image.onload = () => done('answered');
      image.onerror = () => done('failed');
      image.src = base + 'image';
    },
    websocket: (done) => {
      const socket = new WebSocket(base.replace('http:', 'ws:') + 'websocket');
      socket.onopen = () => done('answered');
      socket.onerror = () => done('error');
      socket.onclose = () => done('closed');
    },
    beacon: (done) => done(navigator.sendBeacon(base + 'beacon', 'x') ? 'queued' : 'refused'),
  };
  const names = Object.keys(ways);
  const outcomes = await Promise.all(names.map((name) => outcome(ways[name])));
  return Object.fromEntries(names.map((name, i) => [name, outcomes[i]]));
}

// WebKit's performance.now() moves in 1 ms steps, too coarse for one draw.
// The stopwatch starts a timing right at a step's edge, and at its end
// measures the part of the current step still to go by spinning on the clock
// until the next edge, at a spin rate calibrated on whole steps (and
// recalibrated every 100 timings). Its resolution is a few microseconds.
window.benchStopwatch = (() => {
  const now = () => performance.now();
  const nextEdge = () => { const t = now(); let e; while ((e = now()) === t) {} return e; };
  const spinsToEdge = () => { const t = now(); let n = 0; while (now() === t) n++; return n; };
  let step = 1;
  let spinsPerStep = 1;
  let uses = 0;
  const calibrate = () => {
    const a = nextEdge();
    step = nextEdge() - a;
    const counts = [];
    for (let i = 0; i < 21; i++) { nextEdge(); counts.push(spinsToEdge()); }
    counts.sort((x, y) => x - y);
    spinsPerStep = counts[10];
  };
  return {
    start() {
      if (uses++ % 100 === 0) calibrate();
      return nextEdge();
    },
    stop(start) {
      const end = now();
      const left = Math.min(1, spinsToEdge() / spinsPerStep);
      return end + step * (1 - left) - start;
    },
  };
})();

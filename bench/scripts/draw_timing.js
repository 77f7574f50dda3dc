// The body of an async function with the parameter `draws`. Each draw is
// timed with the page at rest: after a rendering update, as a user's next
// press finds it. The layout that the draw leaves for the next frame is timed
// on its own right after. Then the same number of draws back to back, where
// each call also lays out the previous draw's prompt (its pulse restart forces
// a layout). Returns the times, in ms, as JSON.
const frame = () => new Promise((resolve) =>
  requestAnimationFrame(() => setTimeout(resolve, 0)));
const atRest = [];
const layout = [];
const backToBack = [];
for (let i = 0; i < draws; i++) {
  await frame();
  let start = benchStopwatch.start();
  doRandomize();
  atRest.push(benchStopwatch.stop(start));
  start = benchStopwatch.start();
  void document.body.offsetHeight;
  layout.push(benchStopwatch.stop(start));
}
for (let i = 0; i < draws; i++) {
  const start = benchStopwatch.start();
  doRandomize();
  backToBack.push(benchStopwatch.stop(start));
}
return JSON.stringify({
  init: window.benchInitMs,
  badge: document.getElementById('promptBadge').textContent,
  at_rest: atRest,
  layout: layout,
  back_to_back: backToBack,
});

// What the page announces to screen readers.
/* global cats, doRandomize, doCopy, doToggleAll, toggle, toggleSub, announcementDelay */
/* exported announcementAfter, announcerLook */

// What the hidden live region holds right after one of the page's actions
// and a moment later: the text of each element in it.
async function announcementAfter(action) {
  const firstKey = Object.keys(cats)[0];
  const firstSub = Object.keys(cats[firstKey].subcategories)[0];
  const actions = {
    load: () => {},
    draw: () => doRandomize(),
    drawOne: () => { doToggleAll(); toggleSub(firstKey, firstSub); doRandomize(); },
    drawNone: () => { doToggleAll(); doRandomize(); },
    copyBeforeADraw: () => doCopy(),
    copyAfterADraw: () => { doRandomize(); doCopy(); },
    toggleAllOff: () => doToggleAll(),
    toggleAllOn: () => { toggle(firstKey); doToggleAll(); },
    toggleOneCategory: () => toggle(firstKey),
  };
  const region = document.getElementById('announcer');
  const words = () => [...region.children].map((e) => e.textContent);
  actions[action]();
  // Said after the action's changes, not amid them.
  const rightAway = words();
  // And a moment later, well within a second: a timer of the page's delay,
  // set later, runs after the page's own, and one of a second runs first
  // where the page waits longer.
  await new Promise((resolve) => setTimeout(resolve, Math.min(announcementDelay, 1000)));
  return { rightAway, later: words() };
}

// The live region's politeness, whether it takes no more than one pixel, and
// its clipping: it is read, never seen.
function announcerLook() {
  const region = document.getElementById('announcer');
  const r = region.getBoundingClientRect();
  return [region.getAttribute('aria-live'), r.width <= 1 && r.height <= 1,
    getComputedStyle(region).clipPath];
}

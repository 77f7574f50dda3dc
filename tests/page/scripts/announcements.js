// What the page announces to screen readers.
/* global cats, doRandomize, doCopy, doToggleAll, toggle, toggleSub, announcementDelay */
/* exported announcementAfter, announcerLook */

// What the hidden live region holds after one of the page's actions: the
// text of each element in it.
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
  actions[action]();
  // The page says what it has to say a moment after the action: a timer of
  // the same delay, set later, runs after it.
  await new Promise((resolve) => setTimeout(resolve, announcementDelay));
  const region = document.getElementById('announcer');
  return [...region.children].map((e) => e.textContent);
}

// The live region's politeness, whether it takes no more than one pixel, and
// its clipping: it is read, never seen.
function announcerLook() {
  const region = document.getElementById('announcer');
  const r = region.getBoundingClientRect();
  return [region.getAttribute('aria-live'), r.width <= 1 && r.height <= 1,
    getComputedStyle(region).clipPath];
}

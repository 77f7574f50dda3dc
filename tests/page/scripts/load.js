// Long use of the page.
/* global doRandomize, doCopy, rawPrompt, announcementDelay */
/* exported drawTimes, copyTimes, replacedViewsLeft, drawOnceMore */

// Weak references to prompt views that later draws replaced.
const replacedViews = [];

// How many elements the document has once what was done has been announced.
async function elementsOnceAnnounced() {
  await new Promise((resolve) => setTimeout(resolve, announcementDelay));
  return document.getElementsByTagName('*').length;
}

// Draws `count` times, keeping a weak reference to the prompt view each
// hundredth draw replaces; returns how many elements the document has then.
function drawTimes(count) {
  for (let i = 0; i < count; ++i) {
    const shown = document.getElementById('promptBody').firstElementChild;
    if (i % 100 === 0 && shown) replacedViews.push(new WeakRef(shown));
    doRandomize();
  }
  return elementsOnceAnnounced();
}

// Copies `count` times; returns how many elements the document has then.
function copyTimes(count) {
  for (let i = 0; i < count; ++i) doCopy();
  return elementsOnceAnnounced();
}

// Makes enough garbage to set off full collections (the engine offers a page
// no way to ask for one), then tells how many of the replaced prompt views
// are still alive, and of how many. A view stays alive only while something
// still refers to it.
async function replacedViewsLeft() {
  for (let round = 0; round < 20; ++round) {
    let garbage = [];
    for (let i = 0; i < 200000; ++i) garbage.push({ i });
    garbage = null;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  return [replacedViews.filter((view) => view.deref() !== undefined).length, replacedViews.length];
}

// Draws once more; returns the prompt text and whether the toast shows.
function drawOnceMore() {
  doRandomize();
  return [rawPrompt, document.getElementById('toast').classList.contains('show')];
}

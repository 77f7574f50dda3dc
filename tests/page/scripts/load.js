// Long use of the page.
/* global doRandomize, doCopy, rawPrompt, announcementDelay */
/* exported makeGarbage, drawTimes, copyTimes, drawOnceMore */

// Makes enough garbage to set off full collections.
async function makeGarbage() {
  for (let round = 0; round < 20; ++round) {
    let garbage = [];
    for (let i = 0; i < 200000; ++i) garbage.push({ i });
    garbage = null;
    await new Promise((r) => setTimeout(r, 10));
  }
}

// How many elements the document has once what was done has been announced.
async function elementsOnceAnnounced() {
  await new Promise((resolve) => setTimeout(resolve, announcementDelay));
  return document.getElementsByTagName('*').length;
}

// Draws `count` times; returns how many elements the document has then.
function drawTimes(count) {
  for (let i = 0; i < count; ++i) doRandomize();
  return elementsOnceAnnounced();
}

// Copies `count` times; returns how many elements the document has then.
function copyTimes(count) {
  for (let i = 0; i < count; ++i) doCopy();
  return elementsOnceAnnounced();
}

// Draws once more; returns the prompt text and whether the toast shows.
function drawOnceMore() {
  doRandomize();
  return [rawPrompt, document.getElementById('toast').classList.contains('show')];
}

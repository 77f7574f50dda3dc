// The prompt composer: draws, the prompt text and view, COPY, the Enter key,
// the toast and the status message.
/* global cats, subEnabled, rawPrompt, doRandomize, toggleExpand */
/* exported readView, notices, setName, pressRandomize, pressCopy, pressToggleAll, keyDown,
   clearNotices, promptMarkup, afterHostileDraw, switchOffPartOfTheCatalogue, scrollAcrossTwoDraws,
   pulseAcrossTwoDraws, drawWithFixedRandomNumbers, picksOverDraws, drawAndCountPicks, toastTimes */

// Reads the prompt view back: its shape, its texts, the page's rawPrompt, and
// (from the catalogue and the selection) the sections a draw must show (one
// per category with a subcategory on, listing those with something to draw)
// and any pick that is not an entry of its subcategory's list.
function readView() {
  const body = document.getElementById('promptBody');
  const kids = [...body.children];
  const decree = body.querySelector(':scope > .decree');
  const shape = (e) => e.tagName + '.' + e.className;
  const sections = [...body.querySelectorAll(':scope > .section')].map((s) => {
    const [heading, ...rows] = s.children;
    return {
      heading: heading.textContent,
      headingShown: heading.innerText,
      headingShape: [shape(heading), ...[...heading.childNodes].map((c) => c.nodeType === 1 ? shape(c) + '=' + c.textContent : '#text')],
      decisions: rows.map((r) => ({
        shape: [shape(r), ...[...r.children].map(shape), r.querySelectorAll(':scope > * > *').length],
        label: r.children[0].textContent,
        value: r.children[1].textContent,
      })),
    };
  });
  const expected = [];
  for (const [key, cat] of Object.entries(cats)) {
    const subs = Object.entries(cat.subcategories).filter(([subKey, sub]) => subEnabled[key][subKey] && sub.options.length);
    if (subs.length) expected.push([cat.label, subs.map(([, sub]) => sub.label)]);
  }
  const options = {};
  for (const cat of Object.values(cats)) for (const sub of Object.values(cat.subcategories)) options[sub.label] = sub.options;
  const strays = [];
  for (const s of sections) for (const d of s.decisions) {
    if (!(options[d.label.slice(0, -1)] || []).includes(d.value)) strays.push(d.label + ' ' + d.value);
  }
  return {
    kids: kids.map(shape),
    decree: decree ? decree.textContent : null,
    decreeElements: decree ? [...decree.querySelectorAll('*')].map((e) => e.tagName + '=' + e.textContent) : null,
    intro: kids.length > 1 ? kids[1].textContent : null,
    closing: kids.length ? kids[kids.length - 1].textContent : null,
    sections,
    expected: expected,
    shown: sections.map((s) => [s.heading, s.decisions.map((d) => d.label.slice(0, -1))]),
    strays,
    badge: document.getElementById('promptBadge').textContent,
    raw: rawPrompt,
  };
}

// The status message's class and text, the toast's class and the prompt
// badge.
function notices() {
  const status = document.getElementById('statusMsg');
  return [status.getAttribute('class'), status.textContent, document.getElementById('toast').className,
          document.getElementById('promptBadge').textContent];
}

function setName(name) {
  document.getElementById('projectName').value = name;
}

function pressRandomize() {
  document.getElementById('randomizeBtn').click();
}

function pressCopy() {
  document.querySelector('.btn-secondary').click();
}

function pressToggleAll() {
  document.querySelector('.btn-accent').click();
}

// A key press in the project field; false if a listener prevented its
// default.
function keyDown(key, options) {
  return document.getElementById('projectName').dispatchEvent(
    new KeyboardEvent('keydown', { key, bubbles: true, ...options }));
}

// Clears the notices by hand, so that a copy must show them again.
function clearNotices() {
  document.getElementById('toast').classList.remove('show');
  document.getElementById('statusMsg').className = 'status-msg';
  document.getElementById('statusMsg').textContent = '';
}

function promptMarkup() {
  return document.getElementById('promptBody').innerHTML;
}

// After a draw from a catalogue full of markup: whether any of it ran, how
// many of its elements the prompt holds, and the first category label.
async function afterHostileDraw() {
  await new Promise((r) => setTimeout(r, 100));
  return [window.hacked === undefined, document.querySelectorAll('#promptBody img, #promptBody b, #promptBody i').length,
          document.querySelector('#catList .cat-label').textContent];
}

// The first category with three or more subcategories loses its second one;
// the next category goes off entirely. Returns the first one's label with
// the labels of the subcategories still on, and the other one's label.
function switchOffPartOfTheCatalogue() {
  const keys = Object.keys(cats);
  const i = keys.findIndex((k) => Object.keys(cats[k].subcategories).length >= 3);
  const subKeys = Object.keys(cats[keys[i]].subcategories);
  toggleExpand(keys[i]);
  document.getElementById('ts-' + keys[i] + '-' + subKeys[1]).click();
  document.getElementById('t-' + keys[i + 1]).click();
  const labels = (k) => Object.values(cats[k].subcategories).map((s) => s.label);
  return { kept: [cats[keys[i]].label, labels(keys[i]).filter((_, n) => n !== 1)], gone: cats[keys[i + 1]].label };
}

// The prompt panel's scroll offset before the second of two draws, having
// been scrolled down, and after it.
function scrollAcrossTwoDraws() {
  const panel = document.getElementById('promptPanel');
  doRandomize();
  panel.scrollTop = 300;
  const before = panel.scrollTop;
  doRandomize();
  return [before, panel.scrollTop];
}

// Holds the first draw's pulse still half-way, draws again, and tells
// whether the second draw replaced it with a new run that plays and ends.
async function pulseAcrossTwoDraws() {
  const button = document.getElementById('randomizeBtn');
  const runs = () => button.getAnimations();
  const before = [button.className, runs().length];
  doRandomize();
  const first = runs()[0];
  const timing = first.effect.getComputedTiming();
  first.pause();
  first.currentTime = 300;
  doRandomize();
  const second = runs();
  const restarted = second.length === 1 && second[0] !== first && second[0].currentTime < 100 && second[0].playState === 'running';
  for (let waited = 0; runs().length > 0 && waited < 5000; waited += 20) await new Promise((r) => setTimeout(r, 20));
  return { before, name: first.animationName, duration: timing.duration, iterations: timing.iterations,
           restarted, firstState: first.playState, ended: runs().length === 0, className: button.className };
}

// Draws with Math.random replaced by a fixed sequence; returns how many
// numbers the draw used, the entries those numbers must pick in catalogue
// order, and the picks shown.
function drawWithFixedRandomNumbers() {
  const numbers = [0, 0.999999, 0.5, 0.25, 0.75, 0.123456, 0.987654, 0.333333, 0.666667];
  let next = 0;
  Math.random = () => numbers[next++ % numbers.length];
  doRandomize();
  const wanted = [];
  let i = 0;
  for (const cat of Object.values(cats)) for (const sub of Object.values(cat.subcategories)) {
    wanted.push(sub.options[Math.floor(numbers[i++ % numbers.length] * sub.options.length)]);
  }
  return { used: next, wanted, picked: [...document.querySelectorAll('.dvalue')].map((e) => e.textContent) };
}

// Draws `draws` times; returns how many decisions were shown and those whose
// pick is not an entry of their list.
function picksOverDraws(draws) {
  const options = {};
  for (const cat of Object.values(cats)) for (const sub of Object.values(cat.subcategories)) options[sub.label + ':'] = sub.options;
  const strays = [];
  let checked = 0;
  for (let draw = 0; draw < draws; draw++) {
    doRandomize();
    for (const d of document.querySelectorAll('.decision')) {
      const [label, value] = [...d.children].map((e) => e.textContent);
      checked++;
      if (!options[label] || !options[label].includes(value)) strays.push(label + ' ' + value);
    }
  }
  return { checked, strays };
}

// Draws `draws` times and adds every pick shown to `counts` (pick -> count).
function drawAndCountPicks(draws, counts) {
  for (let i = 0; i < draws; i++) {
    doRandomize();
    for (const value of document.querySelectorAll('.dvalue')) counts[value.textContent] = (counts[value.textContent] || 0) + 1;
  }
  return counts;
}

// Copies by a draw, and again after `second` ms unless it is 0; then waits
// for the toast to hide. Returns the times in ms from the first copy to the
// last and to the toast hiding, and from the last copy to the hiding.
async function toastTimes(second) {
  const toast = document.getElementById('toast');
  const wait = (ms) => new Promise((r) => setTimeout(r, ms));
  document.getElementById('randomizeBtn').click(); // the first copy
  const first = performance.now();
  let last = first;
  if (second > 0) {
    await wait(second);
    document.querySelector('.btn-secondary').click();
    last = performance.now();
  }
  while (toast.classList.contains('show') && performance.now() - first < 6000) await wait(5);
  const hidden = performance.now();
  return { lastAfterFirst: last - first, hiddenAfterFirst: hidden - first, hiddenAfterLast: hidden - last };
}

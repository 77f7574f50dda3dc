// The page side of PageView (page_view.h), installed into every page it
// loads. The other scripts here are installed by the suites that use them.
/* global cats */
/* exported rememberFunctions, replacedFunctions, catalogueKeys, transitionsDone, hasInnerSize */

// The page's functions before a test script is run as global code (so that
// its function declarations become the page's globals).
let functionsBefore = new Map();

function pageFunctions() {
  return new Map(
    Object.entries(Object.getOwnPropertyDescriptors(window))
      .filter(([, d]) => typeof d.value === 'function')
      .map(([name, d]) => [name, d.value]),
  );
}

function rememberFunctions() {
  functionsBefore = pageFunctions();
}

// The names of the page's functions that the script replaced: none, unless
// a test function took the name of one.
function replacedFunctions() {
  const after = pageFunctions();
  return [...functionsBefore].filter(([name, f]) => after.get(name) !== f).map(([name]) => name);
}

// The catalogue's keys in order: each category key with its subcategory keys.
function catalogueKeys() {
  return Object.keys(cats).map((key) => [key, Object.keys(cats[key].subcategories)]);
}

// Settles once every running transition and animation has finished.
function transitionsDone() {
  return Promise.allSettled(document.getAnimations().map((a) => a.finished));
}

function hasInnerSize(width, height) {
  return innerWidth === width && innerHeight === height;
}

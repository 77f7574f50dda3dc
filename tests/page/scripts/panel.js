// The categories panel: rows built from the catalogue, switches, expansion,
// TOGGLE ALL, the badge and the totals.
/* global DATA, cats, enabled, subEnabled, transitionsDone */
/* exported panelState, panelViolations, clickEach, rowsAfterLoad, dimmedOrOpenCount, badge,
   totalsAndCounts, labelsWithAnAmpersand, listAndArrow, rowBelow, rowDimmed, rowsAfterToggleAll */

// The selection maps and which lists are open.
function panelState() {
  const open = {};
  for (const key of Object.keys(cats)) open[key] = document.getElementById('subs-' + key).classList.contains('open');
  return { enabled: { ...enabled }, subEnabled: JSON.parse(JSON.stringify(subEnabled)), open };
}

// Every way in which the state maps, the markup and the badge disagree with
// each other or with the catalogue (empty when none).
function panelViolations() {
  const v = [];
  const has = (id, cls) => document.getElementById(id).classList.contains(cls);
  const rowOf = (id, cls) => document.getElementById(id).closest('.' + cls).classList.contains('disabled');
  const catKeys = Object.keys(DATA.categories);
  if (JSON.stringify(Object.keys(enabled)) !== JSON.stringify(catKeys)) v.push('enabled keys differ from the catalogue');
  let on = 0, total = 0;
  for (const key of catKeys) {
    const subKeys = Object.keys(DATA.categories[key].subcategories);
    if (JSON.stringify(Object.keys(subEnabled[key] || {})) !== JSON.stringify(subKeys)) v.push(key + ': subcategory keys differ');
    let any = false;
    for (const sub of subKeys) {
      const value = subEnabled[key][sub];
      if (typeof value !== 'boolean') v.push(key + '/' + sub + ': not a boolean');
      total++;
      if (value) { on++; any = true; }
      if (has('ts-' + key + '-' + sub, 'on') !== value) v.push(key + '/' + sub + ': switch "on" is wrong');
      if (rowOf('ts-' + key + '-' + sub, 'sub-item') !== !value) v.push(key + '/' + sub + ': row "disabled" is wrong');
    }
    if (enabled[key] !== any) v.push(key + ': category on is ' + enabled[key] + ', some subcategory on is ' + any);
    if (has('t-' + key, 'on') !== enabled[key]) v.push(key + ': switch "on" is wrong');
    if (rowOf('t-' + key, 'category-item') !== !enabled[key]) v.push(key + ': row "disabled" is wrong');
    if (has('subs-' + key, 'open') !== has('arrow-' + key, 'open')) v.push(key + ': list and arrow disagree');
  }
  const badge = document.getElementById('catBadge').textContent;
  if (badge !== on + '/' + total) v.push('badge ' + badge + ' with ' + on + ' of ' + total + ' on');
  return v;
}

// Clicks each target in turn: 'toggleAll' for the TOGGLE ALL button, or
// [key, subKey, part] for a part of a category row (subKey null; part 'row'
// for its empty space, or 0 to 3 for the switch, label, count and arrow) or
// of a subcategory row ('row', or 0 to 2 for the switch, label, count).
// Returns the panel's state and violations then.
function clickEach(targets) {
  for (const target of targets) {
    if (target === 'toggleAll') {
      document.querySelector('.btn-accent').click();
      continue;
    }
    const [key, subKey, part] = target;
    const row = subKey === null ? document.getElementById('t-' + key).closest('.category-item')
                                : document.getElementById('ts-' + key + '-' + subKey).closest('.sub-item');
    (part === 'row' ? row : row.children[part]).click();
  }
  return [panelState(), panelViolations()];
}

// The text an element shows: its own, and any that its style draws after it.
function shownText(element) {
  const drawn = getComputedStyle(element, '::after').content.match(/^"([^"]*)"/);
  return element.textContent + (drawn ? drawn[1] : '');
}

// Each row of the panel as built and as it must be built from the catalogue.
function rowsAfterLoad() {
  const wrappers = [...document.getElementById('catList').children];
  return wrappers.map((w, i) => {
    const [key, cat] = Object.entries(DATA.categories)[i] || [];
    const [row, list] = w.children;
    const subs = [...list.children].map((s) => [...s.children].map((e) => [e.className, e.id, e.textContent]));
    const expectedSubs = Object.entries(cat.subcategories).map(([subKey, sub]) => [
      ['toggle-sm on', 'ts-' + key + '-' + subKey, ''], ['sub-label', '', sub.label], ['sub-count', '', String(sub.options.length)]]);
    const sum = Object.values(cat.subcategories).reduce((n, sub) => n + sub.options.length, 0);
    return {
      wrapper: [w.tagName, w.className, w.id, w.children.length],
      row: [...row.children].map((e) => [e.className, e.id, shownText(e)]),
      expectedRow: [['toggle on', 't-' + key, ''], ['cat-label', '', cat.label], ['cat-count', '', String(sum)],
                    ['expand-arrow', 'arrow-' + key, '\u25b6']],
      rowClass: row.className,
      list: [list.className, list.id, list.offsetHeight],
      expectedList: ['sub-list', 'subs-' + key, 0],
      subRows: [...list.children].map((s) => s.className),
      subs, expectedSubs,
    };
  });
}

function dimmedOrOpenCount() {
  return document.querySelectorAll('.disabled, .open').length;
}

function badge() {
  return document.getElementById('catBadge').textContent;
}

// The badge, the totals and the counts of the first category and its first
// subcategory.
function totalsAndCounts() {
  const text = (id) => document.getElementById(id).textContent;
  const count = (id, cls) => document.getElementById(id).parentElement.querySelector(cls).textContent;
  return [text('catBadge'), text('optionCount'), text('statsLine'),
          count('t-language_and_runtime', '.cat-count'),
          count('ts-language_and_runtime-programming_language', '.sub-count')];
}

// The category labels that hold an ampersand: their text and markup.
function labelsWithAnAmpersand() {
  return [...document.querySelectorAll('.cat-label')]
    .filter((e) => e.textContent.includes('&'))
    .map((e) => [e.textContent, e.innerHTML]);
}

// Once the transitions are done: the height of the category's list, the
// height of its content, and its arrow's transform.
async function listAndArrow(key) {
  await transitionsDone();
  const list = document.getElementById('subs-' + key);
  return [list.offsetHeight, list.scrollHeight,
          getComputedStyle(document.getElementById('arrow-' + key)).transform];
}

// Once the transitions are done: the class of the row just below the
// category's row.
async function rowBelow(key) {
  await transitionsDone();
  const r = document.getElementById('t-' + key).closest('.category-item').getBoundingClientRect();
  const hit = document.elementFromPoint(r.left + 60, r.bottom + 8);
  return hit.closest('.sub-item, .category-item').className;
}

function rowDimmed(key) {
  return document.getElementById('t-' + key).closest('.category-item').classList.contains('disabled');
}

// How many rows there are, how many are dimmed, and how many switches are on.
function rowsAfterToggleAll() {
  const rows = document.querySelectorAll('.category-item, .sub-item');
  return [rows.length, document.querySelectorAll('.category-item.disabled, .sub-item.disabled').length,
          document.querySelectorAll('.on').length];
}

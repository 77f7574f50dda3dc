// The page's static frame: its elements, its design tokens and its layout.
/* global doRandomize, transitionsDone */
/* exported outline, projectLabel, designTokens, layoutWithEverythingOpen, toastPlacement */

// Writes the document as an indented outline: one line per element (tag,
// classes, id, every other attribute in name order) and one per non-blank
// text node, quoted. The script's text and, when `redact` is true, the
// generated rows of the categories panel and the texts the script writes are
// left out.
function outline(redact) {
  const filled = ['optionCount', 'statsLine', 'catBadge'];
  const lines = [];
  const walk = (node, depth) => {
    const pad = '  '.repeat(depth);
    if (node.nodeType === Node.TEXT_NODE) {
      if (node.data.trim() !== '') lines.push(pad + JSON.stringify(node.data));
      return;
    }
    let line = pad + node.localName;
    for (const c of node.classList) line += '.' + c;
    if (node.id) line += '#' + node.id;
    for (const a of [...node.attributes].map((a) => a.name).sort()) {
      if (a !== 'class' && a !== 'id') line += '[' + a + '=' + JSON.stringify(node.getAttribute(a)) + ']';
    }
    lines.push(line);
    if (node.localName === 'script' || node.localName === 'style') return;
    if (redact && (node.id === 'catList' || filled.includes(node.id))) return;
    for (const child of node.childNodes) walk(child, depth + 1);
  };
  walk(document.documentElement, 0);
  return lines.join('\n');
}

// The project label's text and the text as shown.
function projectLabel() {
  const label = document.querySelector('.project-bar label');
  return [label.textContent, label.innerText];
}

// Every custom property of the root with its computed value.
function designTokens() {
  const style = getComputedStyle(document.documentElement);
  const out = {};
  for (const name of style) if (name.startsWith('--')) out[name] = style.getPropertyValue(name).trim();
  return out;
}

// Opens every list and draws, then measures the two cards, the status bar,
// the page's scroll size and whether the panels hold more than they show.
async function layoutWithEverythingOpen() {
  for (const arrow of document.querySelectorAll('.expand-arrow')) arrow.click();
  doRandomize();
  await transitionsDone();
  const rect = (e) => e.getBoundingClientRect();
  const [left, right] = [...document.querySelectorAll('.card')].map(rect);
  const root = document.scrollingElement;
  const catList = document.getElementById('catList');
  const panel = document.getElementById('promptPanel');
  return {
    left: [left.left, left.width, left.height],
    right: [right.left, right.right, right.height],
    statusBottom: rect(document.querySelector('.status-bar')).bottom,
    page: [root.scrollWidth, root.scrollHeight, root.clientWidth, root.clientHeight],
    panelsOverflow: [catList.scrollHeight > catList.clientHeight, panel.scrollHeight > panel.clientHeight],
  };
}

// Where the toast sits and whether a click in its middle reaches it, hidden
// and then shown, with its position, stacking and pointer style.
async function toastPlacement() {
  const toast = document.getElementById('toast');
  const look = () => {
    const r = toast.getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return { top: Math.round(r.top), right: Math.round(r.right), opacity: getComputedStyle(toast).opacity,
             hit: hit === toast || toast.contains(hit) };
  };
  const hidden = look();
  toast.classList.add('show');
  await transitionsDone();
  const style = getComputedStyle(toast);
  return { hidden, shown: look(), position: style.position, zIndex: style.zIndex, pointer: style.pointerEvents };
}

// The view shows the app's own page and nothing else.
/* global doRandomize, rawPrompt */
/* exported drawNamed, pageState, attemptToLeave, channelType, openWindow */

// Draws once with the project name, so that the page holds state worth
// losing; returns the prompt.
function drawNamed(name) {
  document.getElementById('projectName').value = name;
  doRandomize();
  return rawPrompt;
}

// The address, the project field and the prompt, in one text.
function pageState() {
  return location.href + '|' + document.getElementById('projectName').value + '|' + rawPrompt;
}

// Tries to take the view away from the page in one of the ways a page can.
function attemptToLeave(way) {
  const ways = {
    LocationAssignment() {
      location.href = 'about:blank';
    },
    LocationToFile() {
      location.assign('file:///etc/hostname');
    },
    Reload() {
      location.reload();
    },
    LinkClick() {
      const a = document.createElement('a');
      a.href = 'about:blank';
      document.body.append(a);
      a.click();
    },
    FormSubmit() {
      const f = document.createElement('form');
      f.action = 'about:blank';
      document.body.append(f);
      f.submit();
    },
  };
  ways[way]();
}

function channelType() {
  return typeof window.ipc.postMessage;
}

// Whether window.open() gave no window.
function openWindow() {
  return window.open('data:text/html,x') === null;
}

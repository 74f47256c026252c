// What the page adds around the running show: a small control that ends it as Escape does
// (phones have no Escape key, and in fullscreen a viewer looks for one), shown while the
// pointer moves or the screen is touched and faded out a few seconds later; and a word to
// the viewer when the browser takes the show's WebGL context away and does not give it
// back within a few seconds. The show itself redraws everything once it is back.
'use strict';

const showScreen = (() => {
  const idleMs = 3000;
  const lostWordMs = 3000;
  let hideTimer = null;
  let lostTimer = null;

  const endControl = () => document.getElementById('end-show');

  function wake() {
    const control = endControl();
    if (control.hidden) return;
    control.classList.remove('idle');
    clearTimeout(hideTimer);
    hideTimer = setTimeout(() => control.classList.add('idle'), idleMs);
  }

  function lostWord(shown) {
    let word = document.getElementById('context-lost');
    if (!shown) {
      if (word) word.remove();
      return;
    }
    if (word) return;
    word = document.createElement('p');
    word.id = 'context-lost';
    word.className = 'message';
    word.setAttribute('role', 'alert');
    word.textContent = 'The browser has taken the picture away (it lost the show\'s WebGL context) and has ' +
      'not given it back. The show goes on and its picture returns when the browser allows; ' +
      'if it does not, reload the page.';
    document.getElementById('stage').appendChild(word);
  }

  function listen(canvas) {
    canvas.addEventListener('webglcontextlost', (event) => {
      event.preventDefault();  // the show will make everything again when it comes back
      window.vantle.contextLosses += 1;
      clearTimeout(lostTimer);
      lostTimer = setTimeout(() => lostWord(true), lostWordMs);
    });
    canvas.addEventListener('webglcontextrestored', () => {
      window.vantle.contextRestores += 1;
      clearTimeout(lostTimer);
      lostWord(false);
    });
    for (const kind of ['pointermove', 'pointerdown', 'keydown']) document.addEventListener(kind, wake, { passive: true });
    endControl().addEventListener('click', () => {
      window.Module.vantleEndAsked = true;
    });
  }

  return {
    listen,
    // While the show runs (from Launch to its end) the control is there.
    running(on) {
      endControl().hidden = !on;
      if (on) wake();
      else {
        clearTimeout(hideTimer);
        clearTimeout(lostTimer);
      }
    },
  };
})();

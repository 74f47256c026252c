// What the page adds around the running show: browser fullscreen for the whole page (so the
// page's boxes, notices and form show inside it), where the browser has it; a small control
// that ends the show as Escape does (phones have no Escape key, and in fullscreen a viewer
// looks for one), shown while the pointer moves or the screen is touched and faded out a
// few seconds later; the screen kept awake while the show plays; and a word to the viewer
// when the browser takes the show's WebGL context away and does not give it back within a
// few seconds. The show itself redraws everything once it is back.
'use strict';

const showScreen = (() => {
  const idleMs = 3000;
  const lostWordMs = 3000;
  let hideTimer = null;
  let lostTimer = null;
  let running = false;         // the show runs (from Launch to its end)
  let boxed = false;           // a message box is over it
  let leaving = false;         // the page itself leaves fullscreen
  let pressedWhileIdle = false;  // the last press on the page came while the control was faded out
  let wakeLock = null;         // the screen's wake lock, or the promise of one

  const endControl = () => document.getElementById('end-show');
  const showing = () => running && !boxed;
  const fullscreenElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;

  function wake() {
    const control = endControl();
    if (control.hidden) return;
    control.classList.remove('idle');
    clearTimeout(hideTimer);
    hideTimer = setTimeout(() => control.classList.add('idle'), idleMs);
  }

  // The whole page fills the screen. Where the browser has no fullscreen for a page (an
  // iPhone), the page already fills the browser's viewport and the show plays there.
  function enterFullscreen() {
    const root = document.documentElement;
    const ask = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!ask || fullscreenElement()) return;
    try {
      Promise.resolve(ask.call(root)).catch(() => {});
    } catch (e) {
      // refused: the show plays in the window
    }
  }

  function leaveFullscreen() {
    const exit = document.exitFullscreen || document.webkitExitFullscreen;
    if (!exit || !fullscreenElement()) return;
    leaving = true;
    try {
      Promise.resolve(exit.call(document)).catch(() => { leaving = false; });
    } catch (e) {
      leaving = false;
    }
  }

  // In fullscreen the browser keeps Escape for leaving fullscreen: the viewer leaving it
  // while the show runs is the viewer's Escape. The page leaving it, or the viewer leaving
  // it over a box or the form, ends nothing.
  function fullscreenChanged() {
    if (fullscreenElement()) return;
    if (showing() && !leaving) window.Module.vantleEndAsked = true;
    leaving = false;
  }

  // Asked for while the show plays and the page is seen; the browser lets it go by itself
  // when the page is hidden, so it is asked for again when the page comes back.
  async function keepAwake() {
    const wanted = showing() && document.visibilityState === 'visible';
    if (wanted && !wakeLock && navigator.wakeLock) {
      const asked = navigator.wakeLock.request('screen');
      wakeLock = asked;
      try {
        const lock = await asked;
        if (wakeLock !== asked) {
          lock.release().catch(() => {});
          return;
        }
        wakeLock = lock;
        window.vantle.screenAwake = true;
        lock.addEventListener('release', () => {
          if (wakeLock === lock) wakeLock = null;
          window.vantle.screenAwake = false;
        });
        if (!(showing() && document.visibilityState === 'visible')) keepAwake();
      } catch (e) {
        if (wakeLock === asked) wakeLock = null;  // refused (a power saver, a policy): the screen may dim
      }
    } else if (!wanted && wakeLock) {
      const lock = wakeLock;
      wakeLock = null;
      window.vantle.screenAwake = false;
      if (lock.release) lock.release().catch(() => {});
    }
  }

  function update() {
    endControl().hidden = !showing();
    if (showing()) wake();
    else clearTimeout(hideTimer);
    keepAwake();
  }

  // A word to the viewer over the picture, by its id; `text` null takes it away.
  function word(id, text, className = '') {
    let element = document.getElementById(id);
    if (text === null) {
      if (element) element.remove();
      return;
    }
    if (element) return;
    element = document.createElement('p');
    element.id = id;
    element.className = className;
    element.setAttribute('role', 'alert');
    element.textContent = text;
    document.getElementById('stage').appendChild(element);
  }

  function lostWord(shown) {
    word('context-lost', shown ? 'The browser has taken the picture away (it lost the show\'s WebGL context) and ' +
      'has not given it back. The show goes on and its picture returns when the browser allows; ' +
      'if it does not, reload the page.' : null, 'message');
  }

  // The canvas's events are heard on its parent as they pass it: a show played again draws
  // on a canvas made anew.
  function listen(canvas) {
    const stage = canvas.parentElement;
    stage.addEventListener('webglcontextlost', (event) => {
      event.preventDefault();  // the show will make everything again when it comes back
      window.vantle.contextLosses += 1;
      clearTimeout(lostTimer);
      lostTimer = setTimeout(() => lostWord(true), lostWordMs);
    }, true);
    stage.addEventListener('webglcontextrestored', () => {
      window.vantle.contextRestores += 1;
      clearTimeout(lostTimer);
      lostWord(false);
    }, true);
    // A tap on the faded control only shows it; it acts on a press once it is seen.
    document.addEventListener('pointerdown', () => {
      pressedWhileIdle = endControl().classList.contains('idle');
    }, { capture: true, passive: true });
    for (const kind of ['pointermove', 'pointerdown', 'keydown']) document.addEventListener(kind, wake, { passive: true });
    endControl().addEventListener('click', () => {
      if (pressedWhileIdle || endControl().classList.contains('idle')) return;
      window.Module.vantleEndAsked = true;
    });
    document.addEventListener('click', () => { pressedWhileIdle = false; });
    // Browsers with both send both: one is listened to.
    document.addEventListener('onfullscreenchange' in document ? 'fullscreenchange' : 'webkitfullscreenchange',
      fullscreenChanged);
    document.addEventListener('visibilitychange', keepAwake);
  }

  return {
    listen,
    word,
    enterFullscreen,
    leaveFullscreen,
    // While the show runs (from Launch to its end) and no box is over it, the control is
    // there and the screen kept awake.
    running(on) {
      running = on;
      if (!on) clearTimeout(lostTimer);
      update();
    },
    boxShown(on) {
      boxed = on;
      update();
    },
  };
})();

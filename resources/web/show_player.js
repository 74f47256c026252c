// The page as a player around the running show: the viewer's pause (Space, a tap on the
// picture, and the Media Session's play and pause: a phone's lock screen, a headset, the
// keyboard's media keys), a small control that copies a link to the moment on screen
// (#t=seconds), and "Play again" after the end or Quit. The pause holds the show's clock
// and its sound as the page's pause while hidden does (page_sound.js), for its own reason;
// a tap or key that starts a sound output the browser stopped does only that
// (sound_pause.js).
'use strict';

const showPlayer = (() => {
  const copiedWordMs = 2500;
  let copiedTimer = null;

  const running = () => window.vantle.phase === 'running';
  const copyControl = () => document.getElementById('copy-moment');
  const paused = () => vantleSound.paused('viewer');

  // The moment on screen as the link's seconds, one decimal.
  const momentSeconds = () => (window.vantle.elapsedMs / 1000).toFixed(1);

  function pauseWord(shown) {
    const how = matchMedia('(pointer: coarse)').matches ? 'tap the picture' : 'tap the picture or press Space';
    showScreen.word('viewer-pause', shown ? `Paused: ${how} to go on` : null, 'player-word');
  }

  function mediaState(showing = running()) {
    const session = navigator.mediaSession;
    if (!session) return;
    try {
      session.playbackState = !showing ? 'none' : paused() ? 'paused' : 'playing';
    } catch (e) {
      // an engine without playbackState: the controls still call the handlers
    }
  }

  function setPaused(on) {
    if (!running() || on === paused()) return;
    if (on) vantleSound.pause('viewer');
    else vantleSound.resume('viewer');
    pauseWord(on);
    mediaState();
  }

  // The show's title and a still of it for the lock screen and the system's media controls;
  // play and pause there are the viewer's pause. The still is the page's preview picture
  // (preview.jpg, made by the build), named by its preview's meta: a page without one has no
  // still to ask for (a request that fails is an error on the console).
  function mediaSession(on) {
    const session = navigator.mediaSession;
    if (!session) return;
    try {
      const still = document.querySelector('meta[property="og:image"]');
      if (on && globalThis.MediaMetadata)
        session.metadata = new MediaMetadata({
          title: document.title,
          artwork: still && still.content ? [{ src: new URL(still.content, location.href).href, type: 'image/jpeg' }] : [],
        });
      for (const [action, handler] of [['play', () => setPaused(false)], ['pause', () => setPaused(true)]]) {
        try {
          session.setActionHandler(action, on ? handler : null);
        } catch (e) {
          // an action this engine does not know
        }
      }
    } catch (e) {
      // no media session here: the page's own controls remain
    }
    mediaState(on);
  }

  // The page's address with the moment on screen as its fragment.
  function momentLink() {
    return `${location.origin}${location.pathname}${location.search}#t=${momentSeconds()}`;
  }

  function copiedWord(text) {
    clearTimeout(copiedTimer);
    showScreen.word('moment-copied', null);
    showScreen.word('moment-copied', text, 'player-word small');
    copiedTimer = setTimeout(() => showScreen.word('moment-copied', null), copiedWordMs);
  }

  // Where the clipboard cannot be written by the asynchronous call (an older engine, a
  // page not served securely), a selected text and the copy command.
  function copyBySelection(text) {
    const field = document.createElement('textarea');
    field.value = text;
    field.setAttribute('readonly', '');
    field.style.cssText = 'position:fixed;left:-1000px;top:0;opacity:0';
    document.body.appendChild(field);
    field.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (e) {
      copied = false;
    }
    field.remove();
    return copied;
  }

  async function copyMoment() {
    const seconds = momentSeconds();
    const link = momentLink();
    let copied = false;
    try {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        await navigator.clipboard.writeText(link);
        copied = true;
      }
    } catch (e) {
      copied = false;
    }
    if (!copied) copied = copyBySelection(link);
    window.vantle.copiedLink = copied ? link : null;
    copiedWord(copied ? `Link to ${seconds} s copied` : `Link to this moment: ${link}`);
  }

  // A press on the picture itself (not on the controls over it), or Space.
  function tapped(event) {
    if (!running() || soundPause.resumedBy(event)) return;
    setPaused(!paused());
  }

  function keyPressed(event) {
    if (event.code !== 'Space' && event.key !== ' ') return;
    // Space on a control the viewer sees is that control's (a button's press).
    const control = event.target && event.target.closest && event.target.closest('button, input, textarea, select, a');
    if ((control && control.getClientRects().length > 0) || !running()) return;
    event.preventDefault();
    if (event.repeat || soundPause.resumedBy(event)) return;
    setPaused(!paused());
  }

  // The copy control comes and fades with the end control.
  function followEndControl() {
    const end = document.getElementById('end-show');
    const copy = copyControl();
    copy.hidden = end.hidden;
    copy.classList.toggle('idle', end.classList.contains('idle'));
  }

  function listen() {
    // On the stage, for the canvas a show played again draws on too.
    document.getElementById('stage').addEventListener('click', (event) => {
      if (event.target.id === 'canvas') tapped(event);
    });
    document.addEventListener('keydown', keyPressed);
    const copy = copyControl();
    copy.addEventListener('click', (event) => {
      event.stopPropagation();
      if (!copy.classList.contains('idle')) copyMoment();
    });
    new MutationObserver(followEndControl).observe(document.getElementById('end-show'),
      { attributes: true, attributeFilter: ['hidden', 'class'] });
    followEndControl();
  }

  // The show draws: its media session while it runs.
  function showRuns(on) {
    if (!on) {
      setPaused(false);
      pauseWord(false);
    }
    mediaSession(on);
  }

  // After the end (or Quit): a button that calls `play` to play the show again, from the
  // beginning (a link's moment was for the first show).
  function offerPlayAgain(play) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = 'play-again';
    button.textContent = 'Play again';
    button.onclick = () => {
      button.remove();
      if (/(^#|&)t=/.test(location.hash)) history.replaceState(null, '', `${location.pathname}${location.search}`);
      play();
    };
    document.body.appendChild(button);
    button.focus();
  }

  return { listen, showRuns, setPaused, momentLink, copyMoment, offerPlayAgain, paused };
})();
window.showPlayer = showPlayer;

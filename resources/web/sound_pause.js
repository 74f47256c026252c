// Pauses of the show's sound. A hidden page suspends its output and plays on when it is
// seen again; while the output stands still the show's clock holds (page_sound.js), so
// the picture waits for the sound. An output the browser stopped (a call, a locked screen,
// another app taking the sound) leaves a word on the picture, and the viewer's next tap or
// key (which browsers ask for before sound) starts it again; that gesture does nothing else
// (show_player.js asks `resumedBy` before taking a tap or Space as the viewer's pause).
'use strict';

const soundPause = (() => {
  const wordDelayMs = 500;  // an output asked to play again usually does within this
  let wordTimer = null;
  let resumingKey = null;        // the key press that last asked the output to play again
  let pointerResumed = false;    // the current press of a pointer did

  // The browser stopped the output while the viewer can see the page.
  const stoppedWhileSeen = () => vantleSound.stoppedByBrowser() && document.visibilityState === 'visible';

  const word = (shown) =>
    showScreen.word('pause-notice', shown ? 'Tap or press a key to resume the sound' : null);

  // The word stands while the output is stopped and the page is seen.
  function update() {
    if (!stoppedWhileSeen()) {
      clearTimeout(wordTimer);
      wordTimer = null;
      word(false);
    } else if (!wordTimer && !document.getElementById('pause-notice')) {
      wordTimer = setTimeout(() => {
        wordTimer = null;
        if (stoppedWhileSeen()) word(true);
      }, wordDelayMs);
    }
  }

  function gesture(event) {
    if (event.type === 'pointerdown') pointerResumed = false;
    if (!stoppedWhileSeen()) return;
    vantleSound.resumeOutput();
    if (event.type === 'keydown') resumingKey = event;
    else pointerResumed = true;
  }

  // Seen again, the sound goes on with the first picture the browser draws (it may take a
  // while to draw again; the sound waits for it).
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') vantleSound.pause('hidden');
    else requestAnimationFrame(() => { if (document.visibilityState === 'visible') vantleSound.resume('hidden'); });
    update();
  });
  // Browsers count a key, a click and the end of a touch as the viewer's gesture.
  for (const kind of ['keydown', 'pointerdown', 'pointerup', 'touchend'])
    document.addEventListener(kind, gesture, { capture: true, passive: true });
  vantleSound.listen(update);

  return {
    update,
    // The key press, or the click ending a press of a pointer, asked the output to play again.
    resumedBy: (event) => (event.type === 'keydown' ? event === resumingKey : pointerResumed),
  };
})();

// The page around the show: checks for WebGL 2, loads the show's program and data
// (page_loading.js), and plays the parts the desktop's windows play (the setup dialog,
// message boxes, the status line). window.vantle holds what the show reports, for the
// viewer's status line and the tests. Anything that goes wrong while loading ends on a
// message that says what, with a button that tries again. After the end, or Quit, "Play
// again" starts the program anew on this page (show_player.js): a new instance of it, so
// the timeline, the scenes and the music start from the state of a first show, on a canvas
// made anew, so its WebGL context is new too.
'use strict';

const vantle = {
  phase: 'loading',        // loading, setup, running, ended, failed
  elapsedMs: 0,            // show time of the last frame
  sceneState: 0,           // the timeline's state after it
  frames: 0,               // frames drawn
  exitCode: null,
  frameTimes: {},          // scene state -> wall-clock ms of its frames
  drawn: {},               // offline runs: show time (ms) -> {width, height, rgb}
  addressError: null,      // why the page's address was refused
  contextLosses: 0,        // times the browser took the WebGL context away ...
  contextRestores: 0,      // ... and gave it back
  screenAwake: false,      // the page holds the screen's wake lock
  copiedLink: null,        // the link to a moment last copied
  shows: 1,                // shows begun on this page (Play again adds one)
  errors: pageErrors,      // what went wrong in the page's scripts (page_errors.js)
};
window.vantle = vantle;

const status = document.getElementById('status');
const say = (text) => { status.textContent = text; };

// The show cannot go on: the page says why; `retry` adds a button that calls it.
function fail(text, retry) {
  vantle.phase = 'failed';
  say('');
  showScreen.running(false);
  const message = document.createElement('div');
  message.className = 'message';
  message.setAttribute('role', 'alert');
  const words = document.createElement('p');
  words.textContent = text;
  message.appendChild(words);
  if (retry) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Try again';
    button.onclick = () => {
      message.remove();
      retry();
    };
    message.appendChild(button);
    button.focus();
  }
  document.body.appendChild(message);
}

function hasWebGL2() {
  try {
    return !!document.createElement('canvas').getContext('webgl2');
  } catch (e) {
    return false;
  }
}


// A message box over the canvas; resolves true for OK or Yes. Escape presses OK where it
// is the only button; a Yes/No box has no button that cancels (box_keys.js).
function messageBox(text, title, yesNo) {
  const box = document.getElementById('box');
  document.getElementById('box-title').textContent = title;
  document.getElementById('box-text').textContent = text;
  const buttons = document.getElementById('box-buttons');
  buttons.replaceChildren();
  return new Promise((resolve) => {
    let release = null;
    for (const [label, value] of yesNo ? [['Yes', true], ['No', false]] : [['OK', true]]) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.onclick = () => {
        release();
        box.hidden = true;
        showScreen.boxShown(false);
        resolve(value);
      };
      buttons.appendChild(button);
    }
    showScreen.boxShown(true);
    box.hidden = false;
    release = boxKeys.hold(box, [...buttons.children], yesNo ? null : buttons.firstChild);
  });
}

let lastFrameAt = null;
let playerOn = false;    // the player's controls and media session are on for this show
let goingTo = false;     // the status line says how far the frames before a linked moment are
function progress(elapsedMs, sceneState, frames) {
  const now = performance.now();
  if (vantle.phase === 'loading' || vantle.phase === 'setup') vantle.phase = 'running';
  if (!playerOn) {
    playerOn = true;
    showPlayer.showRuns(true);
  }
  if (goingTo) {
    goingTo = false;
    say('');
  }
  if (lastFrameAt !== null) (vantle.frameTimes[vantle.sceneState] ||= []).push(now - lastFrameAt);
  lastFrameAt = now;
  vantle.elapsedMs = elapsedMs;
  vantle.sceneState = sceneState;
  vantle.frames = frames;
  vantleSound.frameDrawn(elapsedMs);
}

// The address asks for what the show cannot do: the page says what, and the show ends
// with the exit status of wrong options.
function addressRejected(text) {
  vantle.addressError = text;
  fail(`This page's address asks for something the show cannot do: ${text}.`);
}

// The frames before a linked moment are being drawn (unseen): how far they have come.
function goingToMoment(elapsedMs, startMs) {
  goingTo = true;
  say(`Going to ${(startMs / 1000).toFixed(1)} s: ${Math.floor((100 * elapsedMs) / startMs)} %`);
}

function ended(exitCode) {
  vantle.exitCode = exitCode;
  showScreen.running(false);
  playerOn = false;
  showPlayer.showRuns(false);
  if (vantle.phase === 'failed') return;
  vantle.phase = 'ended';
  showScreen.leaveFullscreen();
  vantleSound.close();
  say(exitCode === 0 ? 'The show has ended.'
    : `The show stopped (exit status ${exitCode}). Reload the page to try again.`);
  if (exitCode === 0) showPlayer.offerPlayAgain(playAgain);
}

function playAgain() {
  vantleSound.reset();
  Object.assign(vantle, { phase: 'loading', elapsedMs: 0, sceneState: 0, frames: 0, exitCode: null,
    frameTimes: {}, drawn: {}, copiedLink: null, shows: vantle.shows + 1 });
  lastFrameAt = null;
  const used = document.getElementById('canvas');
  const canvas = used.cloneNode(false);
  used.replaceWith(canvas);
  Module = makeModule();
  // The program's script runs again for the new instance: each of its globals starts anew
  // but the one it declares without a value, `calledRun`, which would keep it from running.
  window.calledRun = undefined;
  load();
}

// What the program is handed; a new one for each instance of it.
const makeModule = () => ({
  canvas: document.getElementById('canvas'),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: () => {},  // the page says how far loading is itself
  vantleSetupForm: setupForm,
  vantleMessageBox: messageBox,
  vantleProgress: progress,
  vantleFrame: (ms, width, height, rgb) => { vantle.drawn[ms] = { width, height, rgb }; },
  vantleEnded: ended,
  vantleGoingTo: goingToMoment,
  vantleAddressRejected: addressRejected,
  vantleSound,
  onAbort: (what) => {
    if (vantle.phase === 'loading') loadingFailed(`the program stopped (${what})`);
    else fail(`The show stopped: ${what}`);
  },
});
var Module = makeModule();  // a global: the program's script takes it from there
showScreen.listen(Module.canvas);
showPlayer.listen();

// Loading could not finish. Until the program starts, trying again downloads anew on
// this page; after that, the page itself is loaded again.
let programStarted = false;
function loadingFailed(why) {
  if (vantle.phase !== 'loading') return;
  fail(`The show could not be loaded: ${why}. Check the connection and try again.`,
       programStarted ? () => location.reload() : load);
}

// Whatever goes wrong while loading (the program's own start included) ends there.
window.addEventListener('error', (event) => loadingFailed(event.message || 'an error in the page'));
window.addEventListener('unhandledrejection', (event) =>
  loadingFailed(event.reason instanceof Error ? event.reason.message : String(event.reason)));

let loadings = 0;
function load() {
  const loading = ++loadings;
  vantle.phase = 'loading';
  say('Downloading the show…');
  pageLoading.load(Module, {
    progress: (percent) => say(percent < 100 ? `Downloading the show: ${percent} %` : 'Starting the show…'),
    starting: () => {
      programStarted = true;
      pageOffline.keep();
    },
    current: () => loading === loadings && vantle.phase === 'loading',
  }).catch((error) => { if (loading === loadings) loadingFailed(error.message); });
}

if (!hasWebGL2()) {
  fail('This show needs WebGL 2, which this browser does not offer (or has switched off). ' +
       'Any current Firefox, Chrome, Edge or Safari with hardware acceleration on can play it.');
} else {
  load();
}

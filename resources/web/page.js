// The page around the show: checks for WebGL 2, loads the show's program, and plays the
// parts the desktop's windows play (the setup dialog, message boxes, the status line).
// window.vantle holds what the show reports, for the viewer's status line and the tests.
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
  errors: pageErrors,      // what went wrong in the page's scripts (page_errors.js)
};
window.vantle = vantle;

const status = document.getElementById('status');
const say = (text) => { status.textContent = text; };

function fail(text) {
  vantle.phase = 'failed';
  say('');
  const message = document.createElement('p');
  message.className = 'message';
  message.textContent = text;
  document.body.appendChild(message);
}

function hasWebGL2() {
  try {
    return !!document.createElement('canvas').getContext('webgl2');
  } catch (e) {
    return false;
  }
}


// A message box over the canvas; resolves true for OK or Yes.
function messageBox(text, title, yesNo) {
  const box = document.getElementById('box');
  document.getElementById('box-title').textContent = title;
  document.getElementById('box-text').textContent = text;
  const buttons = document.getElementById('box-buttons');
  buttons.replaceChildren();
  return new Promise((resolve) => {
    for (const [label, value] of yesNo ? [['Yes', true], ['No', false]] : [['OK', true]]) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.onclick = () => {
        box.hidden = true;
        resolve(value);
      };
      buttons.appendChild(button);
    }
    box.hidden = false;
    buttons.firstChild.focus();
  });
}

let lastFrameAt = null;
function progress(elapsedMs, sceneState, frames) {
  const now = performance.now();
  if (vantle.phase === 'loading' || vantle.phase === 'setup') vantle.phase = 'running';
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

function ended(exitCode) {
  vantle.exitCode = exitCode;
  showScreen.running(false);
  if (vantle.phase === 'failed') return;
  vantle.phase = 'ended';
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  vantleSound.close();
  say(exitCode === 0 ? 'The show has ended. Reload the page to see it again.'
    : `The show stopped (exit status ${exitCode}). Reload the page to try again.`);
}

var Module = {
  canvas: document.getElementById('canvas'),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: (text) => { if (vantle.phase === 'loading') say(text ? text.replace(/\(.*\)/, '') : ''); },
  vantleSetupForm: setupForm,
  vantleMessageBox: messageBox,
  vantleProgress: progress,
  vantleFrame: (ms, width, height, rgb) => { vantle.drawn[ms] = { width, height, rgb }; },
  vantleEnded: ended,
  vantleAddressRejected: addressRejected,
  vantleSound,
  onAbort: (what) => fail(`The show stopped: ${what}`),
};
window.Module = Module;
showScreen.listen(Module.canvas);

if (!hasWebGL2()) {
  fail('This show needs WebGL 2, which this browser does not offer (or has switched off). ' +
       'Any current Firefox, Chrome, Edge or Safari with hardware acceleration on can play it.');
} else {
  const script = document.createElement('script');
  script.src = 'vantle.js';
  script.onerror = () => fail('The show\'s program (vantle.js) could not be loaded.');
  document.body.appendChild(script);
}

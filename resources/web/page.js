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
  audioClock: null,        // [show ms, seconds of music heard] at the last frame
  startOffsetMs: null,     // show clock minus sound clock at the first frame with music
  driftMs: null,           // show clock minus sound clock at the end, in ms
  addressError: null,      // why the page's address was refused
  contextLosses: 0,        // times the browser took the WebGL context away ...
  contextRestores: 0,      // ... and gave it back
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

function startAudio() {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || Module.vantleAudioContext) return;
  try {
    Module.vantleAudioContext = new Context({ sampleRate: 44100 });
  } catch (e) {
    Module.vantleAudioContext = new Context();
  }
  Module.vantleAudioContext.resume().catch(() => {});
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
  const context = Module.vantleAudioContext;
  if (context && Module.vantleMusicStartTime !== undefined) {
    vantle.audioClock = [elapsedMs, context.currentTime - Module.vantleMusicStartTime];
    if (vantle.startOffsetMs === null) vantle.startOffsetMs = offsetMs(vantle.audioClock);
  }
}

// How far the show clock is ahead of the music heard: show time since the music's start
// (3600 ms) minus the time the music has sounded.
function offsetMs([showMs, heardSeconds]) {
  return (showMs - 3600) - heardSeconds * 1000;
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
  if (vantle.audioClock) {
    vantle.driftMs = offsetMs(vantle.audioClock);
    console.log(`vantle: show clock minus sound clock: ${vantle.startOffsetMs.toFixed(1)} ms when the ` +
                `music started, ${vantle.driftMs.toFixed(1)} ms at ${vantle.audioClock[0]} ms`);
  }
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  if (Module.vantleAudioContext) Module.vantleAudioContext.close().catch(() => {});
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

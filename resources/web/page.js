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

// The setup form: filled from the dialog procedure's init ("id=value" lines), answered with
// the form's values, the chosen mode and the button pressed.
function setupForm(state) {
  const form = document.getElementById('setup');
  const controls = form.querySelectorAll('[data-id]');
  const given = new Map(state.split('\n').filter(Boolean).map((line) => {
    const at = line.indexOf('=');
    return [line.slice(0, at), line.slice(at + 1)];
  }));
  for (const control of controls) {
    const value = given.get(control.dataset.id);
    if (control.type === 'radio' || control.type === 'checkbox') control.checked = value === '1';
    else if (control.type === 'text') control.value = value === undefined ? '' : value;
  }
  vantle.phase = 'setup';
  say('');
  form.hidden = false;
  form.querySelector('button[data-id="1004"]').focus();
  return new Promise((resolve) => {
    const answer = (button) => {
      form.hidden = true;
      const lines = [];
      let mode = 0;
      for (const control of controls) {
        if (control.type === 'radio') {
          lines.push(`${control.dataset.id}=${control.checked ? 1 : 0}`);
          if (control.checked) mode = control.dataset.id;
        } else if (control.type === 'checkbox') {
          lines.push(`${control.dataset.id}=${control.checked ? 1 : 0}`);
        } else if (control.type === 'text') {
          lines.push(`${control.dataset.id}=${control.value.replace(/[\r\n]/g, ' ')}`);
        }
      }
      lines.push(`mode=${mode}`, `button=${button}`);
      resolve(lines.join('\n'));
    };
    form.onsubmit = (event) => {
      event.preventDefault();
      // This click is the one browsers require before sound and fullscreen.
      const checked = (id) => form.querySelector(`[data-id="${id}"]`).checked;
      if (!checked(1011)) vantleSound.unlock();
      if (!checked(1009)) {
        const stage = document.getElementById('stage');
        if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
      }
      vantle.phase = 'running';
      answer(1004);
    };
    form.querySelector('button[data-id="1005"]').onclick = () => answer(1005);
    form.onkeydown = (event) => {
      if (event.key === 'Escape') answer(2);
    };
  });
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

function ended(exitCode) {
  vantle.exitCode = exitCode;
  vantle.phase = 'ended';
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  vantleSound.close();
  say('The show has ended. Reload the page to see it again.');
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
  vantleSound,
  onAbort: (what) => fail(`The show stopped: ${what}`),
};
window.Module = Module;

if (!hasWebGL2()) {
  fail('This show needs WebGL 2, which this browser does not offer (or has switched off). ' +
       'Any current Firefox, Chrome, Edge or Safari with hardware acceleration on can play it.');
} else {
  const script = document.createElement('script');
  script.src = 'vantle.js';
  script.onerror = () => fail('The show\'s program (vantle.js) could not be loaded.');
  document.body.appendChild(script);
}

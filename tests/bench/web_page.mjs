// The page's figures beside the native OpenGL ES build. tools/web/bench.sh runs the native
// ES build (vantle-capture --frame-times, llvmpipe, 800x600) and this script's `play` in
// turn, round by round, so that the machine's load meets both alike; `table` then prints
// the figures of all rounds.
//   node web_page.mjs play ROUND.json   the live page plays the whole show with its music at
//                                       800x600 in firefox (llvmpipe, the same rasterizer as
//                                       the native build), in chromium (SwiftShader) and in
//                                       WebKitGTK (ANGLE on llvmpipe), one after the other,
//                                       the frames not held to the display's rate where the
//                                       browser allows it, so a frame takes what drawing and
//                                       compositing it take; each browser's floor after its
//                                       run; writes their frame times and sound figures to
//                                       ROUND.json
//   node web_page.mjs table FOLDER      reads FOLDER's native-N.txt and page-N.json and prints
//                                       the download size, each round's medians per state,
//                                       and per state the native and each browser's medians
//                                       (the mean of the rounds') with each browser's ratio
//                                       to the native build, and what each browser takes
//                                       above its floor against the native build; the WebGL calls per
//                                       frame per state; the main thread's time on sound; the
//                                       show clock against the sound heard
// Prints figures; fails nothing. VANTLE_BROWSERS narrows the engines; VANTLE_WEB_DIR
// measures another build of the page (an older one included: its ScriptProcessorNode
// callback is timed as the page's sound).
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { enginesWithWebKit as engines, launchShow, openBrowser, waitForShow, webFolder } from '../web/browser.mjs';

const states = ['intro', 'intro + sprites', 'stairs', 'city', 'credits', 'street', 'fog', 'end'];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length;
const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');

// Per state, the median ms of a vantle-capture --frame-times table.
function nativeMedians(text) {
  const medians = {};
  for (const match of text.matchAll(/^state (\d+)\s+\d+\s+([\d.]+)/gm)) medians[match[1]] = Number(match[2]);
  return medians;
}

// Times an old page's ScriptProcessorNode callback (its sound ran there); the page now
// counts its own sound time (window.vantleSound).
function timeSoundCallbacks() {
  window.vantleSoundCallbackMs = 0;
  const property = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  if (!property || !property.set) return;
  Object.defineProperty(ScriptProcessorNode.prototype, 'onaudioprocess', {
    configurable: true,
    get() { return property.get.call(this); },
    set(callback) {
      property.set.call(this, callback && ((event) => {
        const started = performance.now();
        try { callback(event); } finally { window.vantleSoundCallbackMs += performance.now() - started; }
      }));
    },
  });
}

// Counts the page's WebGL calls and the bytes it hands to buffers per frame drawn, by scene
// state: the calls made between one frame's report (page.js sets window.vantle.frames after
// sceneState) and the next count for the state the first report gave, as the frame times do.
function countWebGlCalls() {
  let calls = 0, counted = 0, bytes = 0, bytesCounted = 0, state = null, shown;
  const methods = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(methods)) {
    const call = Object.getOwnPropertyDescriptor(methods, name).value;
    if (typeof call !== 'function' || name === 'constructor') continue;
    methods[name] = function (...args) {
      ++calls;
      // bufferData(target, data, usage, offset, length) as emscripten calls it: a view of the heap.
      if (name === 'bufferData' && args[1] && typeof args[1] === 'object')
        bytes += args.length > 4 && args[4] ? args[4] * (args[1].BYTES_PER_ELEMENT || 1) : args[1].byteLength;
      return call.apply(this, args);
    };
  }
  window.vantleGlCalls = {};
  window.vantleGlBytes = {};
  Object.defineProperty(window, 'vantle', {
    configurable: true,
    get: () => shown,
    set(object) {
      shown = object;
      let frames = object.frames;
      Object.defineProperty(object, 'frames', {
        enumerable: true,
        get: () => frames,
        set(value) {
          frames = value;
          if (state !== null) {
            (window.vantleGlCalls[state] ||= []).push(calls - counted);
            (window.vantleGlBytes[state] ||= []).push(bytes - bytesCounted);
          }
          counted = calls;
          bytesCounted = bytes;
          state = object.sceneState;
        },
      });
    },
  });
}

async function playWholeShow(engine) {
  const browser = await openBrowser({ engine, width: 800, height: 600, unthrottled: true });
  try {
    const { page } = browser;
    await page.evaluateOnNewDocument(timeSoundCallbacks);
    await page.evaluateOnNewDocument(countWebGlCalls);
    await page.goto(browser.server.url);
    await launchShow(page, 0);
    await waitForShow(page, () => window.vantle.phase === 'ended', 10 * 60 * 1000, 'the end of the show');
    return await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl2');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      const sound = window.vantleSound ? window.vantleSound.state : null;
      const offsets = sound ? sound.offsets : [];
      return {
        frameTimes: window.vantle.frameTimes,
        glCalls: window.vantleGlCalls,
        glBytes: window.vantleGlBytes,
        elapsedMs: window.vantle.elapsedMs,
        soundMs: window.vantleSoundCallbackMs + (sound ? sound.mainThreadMs : 0),
        startOffset: offsets.length ? offsets[0] : null,
        endOffset: offsets.length ? offsets[offsets.length - 1] : null,
        renderer: info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl ? gl.getParameter(gl.RENDERER) : '?',
      };
    });
  } finally {
    await browser.close();
  }
}

// The browser's own cost of a frame: a page that clears an 800x600 canvas (the show's
// context settings) and covers it with one blended triangle a frame; its median frame time.
async function floorFrameMs(engine) {
  const folder = join(dirname(fileURLToPath(import.meta.url)), 'webgl-floor');
  const browser = await openBrowser({ engine, width: 800, height: 600, unthrottled: true, sound: false, folder });
  try {
    await browser.page.goto(browser.server.url);
    await browser.page.waitForFunction(() => window.floorFrameTimes, { timeout: 120000, polling: 200 });
    return median(await browser.page.evaluate(() => window.floorFrameTimes));
  } finally {
    await browser.close();
  }
}

async function play(out) {
  const runs = {};
  for (const engine of engines) {
    const before = load();
    runs[engine] = await playWholeShow(engine);
    const run = runs[engine];
    run.floorMs = await floorFrameMs(engine);
    run.load = `${before} before, ${load()} after`;
    console.log(`== ${engine}: ${run.renderer}; load ${run.load}`);
    console.log(`the browser's floor (one blended triangle a frame): ${run.floorMs.toFixed(2)} ms a frame`);
    console.log(`main thread on sound: ${run.soundMs.toFixed(0)} ms over ${(run.elapsedMs / 1000).toFixed(1)} s of show ` +
                `(${(run.soundMs / (run.elapsedMs / 1000)).toFixed(2)} ms a second)`);
    if (run.startOffset)
      console.log(`show clock minus sound heard: ${run.startOffset[1].toFixed(1)} ms at the music's start, ` +
                  `${run.endOffset[1].toFixed(1)} ms at ${run.endOffset[0]} ms`);
    else console.log('no music was heard');
    console.log(`WebGL calls per frame, median per state: ${states.map((_, state) => median(run.glCalls[state] || []))
      .join(', ')}`);
    console.log(`KB handed to buffers per frame, median per state: ${states
      .map((_, state) => (median((run.glBytes || {})[state] || []) / 1024).toFixed(1)).join(', ')}`);
  }
  writeFileSync(out, JSON.stringify(runs));
}

const cell = (value, i) => (i === 1 ? String(value).padEnd(16)
  : (typeof value === 'number' ? (Number.isFinite(value) ? value.toFixed(2) : '-') : String(value)).padStart(10));

function printRow(cells) { console.log(cells.map(cell).join(' ')); }

function table(folder) {
  console.log('== page size (gzip)');
  let total = 0, totalRaw = 0;
  for (const name of readdirSync(webFolder).sort()) {
    const bytes = readFileSync(join(webFolder, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    total += packed;
    totalRaw += bytes.length;
    console.log(`${name.padEnd(16)} ${String(bytes.length).padStart(10)} B  gzip ${String(packed).padStart(10)} B`);
  }
  console.log(`${'all'.padEnd(16)} ${String(totalRaw).padStart(10)} B  gzip ${String(total).padStart(10)} B`);

  const rounds = readdirSync(folder).filter((name) => /^page-\d+\.json$/.test(name)).map((name) => /\d+/.exec(name)[0])
    .sort((a, b) => a - b);
  const native = rounds.map((round) => {
    try { return nativeMedians(readFileSync(join(folder, `native-${round}.txt`), 'utf8')); } catch { return {}; }
  });
  const pages = rounds.map((round) => JSON.parse(readFileSync(join(folder, `page-${round}.json`), 'utf8')));
  const shown = engines.filter((engine) => pages.every((runs) => runs[engine]));
  const header = ['state', 'scene', 'native ES', ...shown, ...shown.map((engine) => `${engine}/ES`)];
  const perState = (state, r) => [native[r][state] ?? NaN, ...shown.map((engine) => median(pages[r][engine].frameTimes[state] || []))];
  // Per state: the native and each browser's median, the mean of the rounds'.
  const meanFigures = (state) => perState(state, 0).map((_, k) => mean(rounds.map((_, r) => perState(state, r)[k])));

  rounds.forEach((round, r) => {
    console.log(`== round ${round}: median frame time per state (ms)`);
    printRow(header.slice(0, 3 + shown.length));
    for (let state = 0; state < states.length; ++state) printRow([String(state), states[state], ...perState(state, r)]);
  });
  console.log(`== median frame time per state (ms), the mean of ${rounds.length} round(s), 800x600; ` +
              'the browsers\' frames not held to the display\'s rate');
  printRow(header);
  for (let state = 0; state < states.length; ++state) {
    const figures = meanFigures(state);
    printRow([String(state), states[state], ...figures, ...figures.slice(1).map((ms) => ms / figures[0])]);
  }
  const floors = shown.map((engine) => pages.map((runs) => runs[engine].floorMs).filter((ms) => ms !== undefined));
  if (floors.every((list) => list.length)) {
    printRow(['floor', 'one triangle', NaN, ...floors.map(mean), ...shown.map(() => NaN)]);
    console.log('(floor: a page that only clears the canvas and draws one blended triangle a frame, in the same ' +
                'rounds: what each browser takes for any WebGL frame here, composited)');
    console.log('== what the page adds above each browser\'s floor, against the native ES median: ' +
                '(browser median - floor) / native ES');
    printRow(['state', 'scene', ...shown]);
    for (let state = 0; state < states.length; ++state) {
      const figures = meanFigures(state);
      printRow([String(state), states[state], ...shown.map((_, e) => (figures[1 + e] - mean(floors[e])) / figures[0])]);
    }
  }
  console.log('== WebGL calls per frame, median per state (the mean of the rounds\')');
  printRow(['state', 'scene', ...shown]);
  for (let state = 0; state < states.length; ++state)
    printRow([String(state), states[state],
      ...shown.map((engine) => mean(pages.map((runs) => median((runs[engine].glCalls || {})[state] || []))))]);
  console.log('== KB handed to buffers (bufferData) per frame, median per state (the mean of the rounds\')');
  printRow(['state', 'scene', ...shown]);
  for (let state = 0; state < states.length; ++state)
    printRow([String(state), states[state],
      ...shown.map((engine) => mean(pages.map((runs) => median(((runs[engine].glBytes || {})[state] || [])) / 1024)))]);
  for (const engine of shown) {
    const soundMs = pages.map((runs) => runs[engine].soundMs / (runs[engine].elapsedMs / 1000));
    console.log(`${engine}: main thread on sound ${soundMs.map((ms) => ms.toFixed(2)).join(', ')} ms a second of show`);
  }
}

const [mode, target] = process.argv.slice(2);
if (mode === 'play' && target) await play(target);
else if (mode === 'table' && target) table(target);
else {
  console.error('usage: node web_page.mjs play ROUND.json | table FOLDER');
  process.exit(2);
}

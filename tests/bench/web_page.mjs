// The page's figures beside the native OpenGL ES build, in one run: the median frame time per
// scene state of the native ES build (vantle-capture --frame-times, llvmpipe, 800x600), then
// of the live page playing the whole show with its music at 800x600 in firefox (llvmpipe,
// the same rasterizer) and in chromium (SwiftShader), with each browser's frames not held to
// the display's rate, so a frame takes what drawing and compositing it take. Prints the
// table (native ES, firefox, chromium, and each browser's ratio to the native build), the
// main thread's time spent on sound, the show clock against the sound heard, and the size a
// browser downloads. Prints figures; fails nothing.
//   node tests/bench/web_page.mjs [native-es-frame-times.txt]
// Run by tools/web/bench.sh, which makes the native table first. VANTLE_BROWSERS narrows the
// engines; VANTLE_WEB_DIR measures another build of the page (an older one included: its
// sound callback is timed as the page's sound).
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { engines, launchShow, openBrowser, waitForShow, webFolder } from '../web/browser.mjs';

const states = ['intro', 'intro + sprites', 'stairs', 'city', 'credits', 'street', 'fog', 'end'];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

// Per state, the median ms of a vantle-capture --frame-times table.
function nativeMedians(text) {
  const medians = {};
  for (const match of text.matchAll(/^state (\d+)\s+\d+\s+([\d.]+)/gm)) medians[match[1]] = Number(match[2]);
  return medians;
}

// Times the old page's ScriptProcessorNode callback (its sound ran there); the page now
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

async function playWholeShow(engine) {
  const browser = await openBrowser({ engine, width: 800, height: 600, unthrottled: true });
  try {
    const { page } = browser;
    await page.evaluateOnNewDocument(timeSoundCallbacks);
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

const native = process.argv[2] ? nativeMedians(readFileSync(process.argv[2], 'utf8')) : {};
const runs = {};
for (const engine of engines) {
  runs[engine] = await playWholeShow(engine);
  const run = runs[engine];
  console.log(`== ${engine}: ${run.renderer}`);
  console.log(`main thread on sound: ${run.soundMs.toFixed(0)} ms over ${(run.elapsedMs / 1000).toFixed(1)} s of show ` +
              `(${(run.soundMs / (run.elapsedMs / 1000)).toFixed(2)} ms a second)`);
  if (run.startOffset)
    console.log(`show clock minus sound heard: ${run.startOffset[1].toFixed(1)} ms at the music's start, ` +
                `${run.endOffset[1].toFixed(1)} ms at ${run.endOffset[0]} ms`);
  else console.log('no music was heard');
}

console.log('== median frame time per state (ms), 800x600; the browsers\' frames not held to the display\'s rate');
const header = ['state', 'scene', 'native ES', ...engines, ...engines.map((engine) => `${engine}/ES`)];
console.log(header.map((text, i) => (i === 1 ? text.padEnd(16) : text.padStart(10))).join(' '));
for (let state = 0; state < states.length; ++state) {
  const nativeMs = native[state];
  const pageMs = engines.map((engine) => median(runs[engine].frameTimes[state] || []));
  const cells = [String(state), states[state], nativeMs, ...pageMs, ...pageMs.map((ms) => ms / nativeMs)];
  console.log(cells.map((cell, i) => (i === 1 ? cell.padEnd(16)
    : (typeof cell === 'number' ? (Number.isFinite(cell) ? cell.toFixed(2) : '-') : cell).padStart(10))).join(' '));
}

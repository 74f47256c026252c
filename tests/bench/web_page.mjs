// The page's figures: frames per second of the live page per scene state in headless
// chromium with software WebGL 2 (SwiftShader) at 800x600, for the whole show with its
// music, how far the show clock and the sound clock part over the show, and the
// size a browser downloads (program, script, data and page, gzip-compressed as the
// project's server and most static hosts send them). Prints figures; fails nothing.
// Run by tools/web/bench.sh, beside the desktop ES build's frame times of the same run.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { openBrowser, waitForShow, webFolder } from '../web/browser.mjs';

const states = ['intro', 'intro + sprites', 'stairs', 'city', 'credits', 'street', 'fog', 'end'];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

console.log('== page size (gzip)');
let total = 0, totalRaw = 0;
for (const name of readdirSync(webFolder).sort()) {
  const bytes = readFileSync(join(webFolder, name));
  const packed = gzipSync(bytes, { level: 9 }).length;
  total += packed;
  totalRaw += bytes.length;
  console.log(`${name.padEnd(14)} ${String(bytes.length).padStart(10)} B  gzip ${String(packed).padStart(10)} B`);
}
console.log(`${'all'.padEnd(14)} ${String(totalRaw).padStart(10)} B  gzip ${String(total).padStart(10)} B`);

const browser = await openBrowser({ width: 800, height: 600 });
try {
  const { page } = browser;
  await page.goto(browser.server.url);
  await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
  await page.check('[data-id="1009"]');   // windowed, 800x600 (the form's default mode)
  await page.click('[data-id="1004"]');
  await waitForShow(page, () => window.vantle.phase === 'ended', 10 * 60 * 1000, 'the end of the show');
  const { frameTimes, renderer, startOffsetMs, driftMs, elapsedMs } = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    const { frameTimes, startOffsetMs, driftMs, elapsedMs } = window.vantle;
    return { frameTimes, startOffsetMs, driftMs, elapsedMs, renderer: info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : '?' };
  });
  console.log('== show clock against the sound (Web Audio clock), live page with music');
  if (driftMs === null) console.log('no music was heard');
  else console.log(`show minus sound: ${startOffsetMs.toFixed(1)} ms at the music's start, ${driftMs.toFixed(1)} ms at ${elapsedMs} ms ` +
                   `(drift over the show ${(driftMs - startOffsetMs).toFixed(1)} ms)`);
  console.log(`== live page, 800x600, frames paced by requestAnimationFrame (at most the display's rate); ${renderer}`);
  console.log('state  scene             frames  median ms  median fps');
  for (let state = 0; state < states.length; ++state) {
    const times = frameTimes[state] || [];
    const ms = median(times);
    console.log(`${String(state).padStart(5)}  ${states[state].padEnd(16)} ${String(times.length).padStart(7)}  ${ms.toFixed(2).padStart(9)}  ${(1000 / ms).toFixed(1).padStart(10)}`);
  }
} finally {
  await browser.close();
}

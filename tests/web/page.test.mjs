// The show's page in Debian's chromium, firefox and WebKitGTK, against the desktop build:
// offline frames against vantle-capture stills and the live page from the setup form to
// Escape in each engine. The page's sound: sound.test.mjs.
// Run: node --test tests/web/   (after bash tools/web.sh and the desktop build)
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { check, endWithEscape, enginesWithWebKit, inputValue, isChecked, isVisible, openBrowser, waitForShow } from './browser.mjs';
import { captureDesktop, readStill } from './desktop_reference.mjs';
import { drawnFrame, frameFloors, judgeFrame, offlineQuery, reportFrames } from './offline_frames.mjs';
import { checkBlocks, readTap, tapSound } from './sound_tap.mjs';

// Show times (ms), at least one in each scene state, each with floors of its own
// (offline_frames.mjs); the frame rate (that of the ES comparison) and the picture size
// (the setup dialog's default) of both renders. The end scene's dense wireframe (142000 to
// about 151000 ms) and the city's smooth-line fans differ most because SwiftShader draws
// the end pixels of lines that llvmpipe leaves out, so the times there are taken where
// those lines are fewer.
const times = Object.keys(frameFloors).map(Number);
const run = { times, fps: 30, seed: 1, width: 800, height: 600 };

// VANTLE_WEB_REFERENCE names a folder that a run of captureDesktop with these settings
// filled already (to try the page again without the desktop render); kept afterwards.
let reference = process.env.VANTLE_WEB_REFERENCE;
const ownReference = !reference;
before(() => {
  if (!ownReference) return;
  reference = mkdtempSync(join(tmpdir(), 'vantle-web-reference-'));
  captureDesktop(reference, run);
});
after(() => {
  if (ownReference) rmSync(reference, { recursive: true, force: true });
});

// On the live page just opened: answers its setup form (windowed: a headless browser has no
// screen to fill) and waits until the show has drawn past `showMs`.
async function startLiveShow(page, showMs) {
  await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
  assert.equal(await isVisible(page, '#setup'), true);
  // The form starts from the dialog's defaults.
  assert.equal(await isChecked(page, '[data-id="1002"]'), true);
  assert.equal(await inputValue(page, '[data-id="1026"]'), '1.0');
  await check(page, '[data-id="1009"]');
  await page.click('[data-id="1004"]');
  await waitForShow(page, `window.vantle.elapsedMs > ${showMs}`, 180000, `show time ${showMs} ms`);
}

for (const engine of enginesWithWebKit) test(`offline frames match the desktop stills (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  try {
    await browser.page.goto(browser.server.url + offlineQuery(run));
    await waitForShow(browser.page, () => window.vantle.exitCode !== null, 30 * 60 * 1000, 'the end of the offline run');
    assert.equal(await browser.page.evaluate(() => window.vantle.exitCode), 0);
    const rows = [];
    for (const time of times) {
      const drawn = await drawnFrame(browser.page, time);
      assert.ok(drawn, `the page handed no frame at ${time} ms`);
      const still = readStill(join(reference, `${time}.png`));
      assert.equal(`${drawn.width}x${drawn.height}`, `${still.width}x${still.height}`);
      rows.push(judgeFrame(engine, time, drawn.rgb, still.rgb));
    }
    assert.deepEqual(reportFrames(`The page in ${engine} against the desktop stills`, rows), []);
    assert.deepEqual(await browser.allComplaints(), []);
  } finally {
    await browser.close();
  }
});

for (const engine of enginesWithWebKit) test(`the live page plays from the setup form until Escape (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  const { page } = browser;
  try {
    await page.goto(browser.server.url);
    assert.equal(await page.title(), 'Vantle');
    await tapSound(page, 0);
    await startLiveShow(page, 1500);
    const first = await page.evaluate(() => window.vantle.elapsedMs);
    await waitForShow(page, `window.vantle.elapsedMs > ${first + 500}`, 60000, 'show time advancing');
    // The music (from 3600 ms) plays in blocks one after the other, without a gap.
    await waitForShow(page, () => window.vantle.elapsedMs > 5000, 60000, 'a second of music');
    const tap = await readTap(page);
    console.log(`${engine}: ${checkBlocks(tap, engine)} blocks in the music's first second at ${tap.rate} Hz, none apart`);
    await endWithEscape(page);
    assert.equal(await page.evaluate(() => window.vantle.exitCode), 0);
    // The icons the browser asks for by itself are there.
    for (const icon of ['favicon.ico', 'vantle.svg']) {
      const response = await fetch(browser.server.url + icon);
      assert.equal(response.status, 200, icon);
    }
    assert.deepEqual(await browser.allComplaints(), []);
  } finally {
    await browser.close();
  }
});

// The page keeps its own errors for the browsers whose driver hears no console (WebKit).
for (const engine of enginesWithWebKit) test(`the page records its own errors and unhandled rejections (${engine})`, async () => {
  const browser = await openBrowser({ engine, sound: false });
  const { page } = browser;
  try {
    await page.goto(browser.server.url);
    await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
    assert.deepEqual(await page.evaluate(() => window.vantle.errors), []);
    // A script of the page's own (a driver's scripts come from elsewhere: their errors are muted).
    await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'setTimeout(() => { throw new Error("thrown in a timer"); });' +
        'Promise.reject(new Error("rejected, never handled"));';
      document.body.appendChild(script);
    });
    await waitForShow(page, () => window.vantle.errors.length >= 2, 10000, 'both recorded');
    const recorded = await page.evaluate(() => window.vantle.errors);
    assert.equal(recorded.length, 2, recorded.join('; '));
    assert.ok(recorded.some((error) => /thrown in a timer/.test(error)), recorded.join('; '));
    assert.ok(recorded.some((error) => /unhandled rejection: rejected, never handled/.test(error)), recorded.join('; '));
  } finally {
    await browser.close();
  }
});

test('a browser without WebGL 2 gets a message, not a blank canvas', async () => {
  const browser = await openBrowser();
  const { page } = browser;
  try {
    await page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await page.goto(browser.server.url);
    await page.waitForSelector('.message');
    assert.match(await page.$eval('.message', (message) => message.textContent), /WebGL 2/);
    assert.equal(await page.evaluate(() => window.vantle.phase), 'failed');
  } finally {
    await browser.close();
  }
});

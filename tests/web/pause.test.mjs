// The show when its sound is taken away, in both engines: the output suspended mid-show
// (as a call, a locked phone or a change of output device does) holds the picture, the
// page says how to go on and a tap starts the sound again, with the picture back on the
// sound within a second; a page hidden and shown again plays nothing while hidden and
// goes on where it stood. The screen is kept awake while the show plays. (Without an
// output the show keeps its own clock: sound.test.mjs.)
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { desktopFolder, endWithEscape, engines, isVisible, launchShow, openBrowser, waitForShow } from './browser.mjs';
import { tapSound } from './sound_tap.mjs';

const pausedMs = 2000;
const maximumOffsetMs = 20;     // show clock against the sound heard, as sound.test.mjs
const backWithinMs = 1000;
const screens = join(desktopFolder, 'web-screens');
mkdirSync(screens, { recursive: true });

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// What the page says about its show and its sound now.
const look = (page) => page.evaluate(() => {
  const { state } = window.vantleSound;
  return { ms: window.vantle.elapsedMs, frames: window.vantle.frames, now: performance.now(),
    contextState: state.context.state, contextTime: state.context.currentTime,
    blocks: window.vantleTapped.blocks.length, awake: window.vantle.screenAwake };
});

// After `sincePageMs` (the page's clock): the first frame whose show clock is back within
// maximumOffsetMs of the sound heard, and the show times drawn.
async function offsetsSince(page, sincePageMs) {
  const offsets = await page.evaluate((since) => window.vantleSound.state.offsets.filter(([, , at]) => at > since), sincePageMs);
  const back = offsets.find(([, offset]) => Math.abs(offset) <= maximumOffsetMs);
  return { offsets, back, afterMs: back ? back[2] - sincePageMs : null };
}

async function playUntilMusic(engine) {
  const browser = await openBrowser({ engine });
  await browser.page.goto(browser.server.url);
  await tapSound(browser.page, 0);
  await launchShow(browser.page, 7000);  // the music plays from 3600 ms
  // An output that did not start within the page's limit leaves the show silent, on its own clock.
  const silent = await browser.page.evaluate(() => window.vantleSound.state.silent);
  if (silent) await browser.close();
  assert.equal(silent, false, 'the sound output did not start (the page plays the show without sound)');
  return browser;
}

for (const engine of engines) test(`a suspended sound holds the picture until a tap resumes it (${engine})`, async () => {
  const browser = await playUntilMusic(engine);
  const { page } = browser;
  try {
    assert.equal((await look(page)).awake, true, 'the screen is not kept awake while the show plays');
    await page.evaluate(() => window.vantleSound.state.context.suspend());
    await waitForShow(page, () => window.vantleSound.state.context.state === 'suspended', 10000, 'the suspended output');
    const stopped = await look(page);
    await sleep(pausedMs);
    const held = await look(page);
    await waitForShow(page, () => document.getElementById('pause-notice') !== null, 5000, 'the word about the pause');
    assert.equal(await page.$eval('#pause-notice', (notice) => notice.textContent), 'Tap or press a key to resume the sound');
    assert.equal(await isVisible(page, '#pause-notice'), true);
    await page.screenshot({ path: join(screens, `pause-notice-${engine}.png`) });
    console.log(`${engine}: suspended at show ${stopped.ms} ms; ${pausedMs} ms later the show stood at ${held.ms} ms ` +
                `(${held.frames - stopped.frames} frames drawn meanwhile)`);
    assert.ok(held.ms - stopped.ms <= 50, `the picture ran on without sound: ${stopped.ms} to ${held.ms} ms`);

    // The viewer taps the picture.
    const canvas = await page.$eval('#canvas', (element) => {
      const box = element.getBoundingClientRect();
      return [box.left + box.width / 2, box.top + box.height / 2];
    });
    const tappedAt = (await look(page)).now;
    await page.mouse.click(...canvas);
    await waitForShow(page, () => window.vantleSound.state.context.state === 'running', 10000, 'the output running again');
    await sleep(backWithinMs + 500);
    // The show goes on with the sound (an output that starts again slowly holds it meanwhile).
    await waitForShow(page, `window.vantle.elapsedMs > ${held.ms + 1000}`, 30000, 'the show going on after the tap');
    const { offsets, back, afterMs } = await offsetsSince(page, tappedAt);
    const after = await look(page);
    console.log(`${engine}: resumed; the first frame at show ${offsets[0]?.[0]} ms, ${offsets[0]?.[1].toFixed(1)} ms off the sound; ` +
                `within ${maximumOffsetMs} ms after ${afterMs?.toFixed(0)} ms; show ${after.ms} ms ${((after.now - tappedAt) / 1000).toFixed(1)} s after the tap`);
    assert.ok(offsets[0][0] - held.ms <= 100, `the show jumped from ${held.ms} to ${offsets[0][0]} ms`);
    assert.ok(back && afterMs <= backWithinMs, 'the picture is not back on the sound a second after the tap');
    assert.equal(await page.$('#pause-notice'), null, 'the word stays after the sound came back');
    await endWithEscape(page);
    assert.equal((await look(page)).awake, false, 'the screen is kept awake after the show');
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// Records every frame drawn ([page ms, show ms]) and every change of the page's visibility
// ([page ms, state, the output's context time]).
function recordFrames(page) {
  return page.evaluate(() => {
    const log = { frames: [], seen: [] };
    window.vantleLog = log;
    const progress = window.Module.vantleProgress;
    window.Module.vantleProgress = (elapsedMs, ...rest) => {
      progress(elapsedMs, ...rest);
      log.frames.push([performance.now(), elapsedMs]);
    };
    document.addEventListener('visibilitychange', () =>
      log.seen.push([performance.now(), document.visibilityState, window.vantleSound.state.context.currentTime]));
  });
}

for (const engine of engines) test(`a hidden page is silent and goes on where it stood (${engine})`, async () => {
  const browser = await playUntilMusic(engine);
  const { page } = browser;
  try {
    await recordFrames(page);
    const other = await browser.browser.newPage();
    await other.bringToFront();
    await waitForShow(page, () => document.visibilityState === 'hidden', 10000, 'the page hidden');
    await sleep(pausedMs);
    const later = await look(page);
    await page.bringToFront();
    await waitForShow(page, () => document.visibilityState === 'visible', 10000, 'the page shown again');
    await waitForShow(page, () => window.vantleSound.state.context.state === 'running', 30000, 'the output running again');
    await sleep(backWithinMs + 500);
    await waitForShow(page, `window.vantle.elapsedMs > ${later.ms + 1000}`, 30000, 'the show going on after it was seen');
    const after = await look(page);
    const { frames, seen } = await page.evaluate(() => window.vantleLog);
    const [[hiddenAt, , hiddenTime], [shownAt, , shownTime]] = seen;
    const before = frames.filter(([at]) => at < hiddenAt).pop();
    const first = frames.find(([at]) => at > shownAt);
    const { back, afterMs } = await offsetsSince(page, shownAt);
    const played = shownTime - hiddenTime;
    const jump = first[1] - before[1];
    console.log(`${engine}: hidden for ${((shownAt - hiddenAt) / 1000).toFixed(1)} s; the output played ${(played * 1000).toFixed(0)} ms ` +
                `meanwhile (${later.contextState}); the last frame before at show ${before[1]} ms (${(hiddenAt - before[0]).toFixed(0)} ms ` +
                `before the page was hidden), the first after at ${first[1]} ms (${(first[0] - shownAt).toFixed(0)} ms after it was seen); ` +
                `within ${maximumOffsetMs} ms of the sound after ${afterMs?.toFixed(0)} ms`);
    assert.equal(later.contextState, 'suspended');
    assert.ok(played < 0.1, `the output played ${played.toFixed(2)} s while the page was hidden`);
    assert.ok(jump <= 500, `the show jumped from ${before[1]} to ${first[1]} ms`);
    assert.ok(back && afterMs <= backWithinMs, 'the picture is not back on the sound a second after the page was seen');
    assert.equal(after.awake, true, 'the screen is not kept awake again');
    assert.equal(await page.$('#pause-notice'), null, 'a word about the pause after the page came back by itself');
    await endWithEscape(page);
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

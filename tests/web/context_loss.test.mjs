// The browser takes the show's WebGL context away (WEBGL_lose_context, as a driver reset
// or a page in the background would) and gives it back: the show makes its GL objects and
// textures again and goes on at the right time. Offline, the frames after the loss are the
// desktop stills again (the floors of offline_frames.mjs); live, the picture comes back at
// the show time the clock has reached, and a loss that lasts gets a word on the page.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { check, endWithEscape, engines, openBrowser, waitForShow } from './browser.mjs';
import { captureDesktop, readStill } from './desktop_reference.mjs';
import { drawnFrame, frameFloors, judgeFrame, offlineQuery, reportFrames } from './offline_frames.mjs';

// Lost in the intro and again in the stairs (after their first frame lit them), each time
// given back 300 ms (of wall time) later; frames before and after in the intro, its second
// state and the stairs. The times are the first of the page test's, so the same floors
// hold. (tests/shell/lost_context.cpp loses the context in every scene on the desktop.)
const lossTimes = [5000, 24000];
const run = { times: Object.keys(frameFloors).map(Number).filter((ms) => ms <= 26000), fps: 30, seed: 1,
  width: 800, height: 600 };

let reference;
before(() => {
  reference = mkdtempSync(join(tmpdir(), 'vantle-web-loss-reference-'));
  captureDesktop(reference, { ...run, audio: false });
});
after(() => rmSync(reference, { recursive: true, force: true }));

// From now on the page loses its context at the first frame drawn at each of `times` or
// later, and gets it back `backAfterMs` later (never, for null). Records the show times of
// the losses. The context is asked for only then: asked for before the show makes it, the
// canvas would make it with the browser's default attributes (antialiased) and hand the
// show that one.
function loseContextAt(page, times, backAfterMs) {
  return page.evaluate((pending, back) => {
    window.vantleLoss = { atMs: [], wallMs: null, extension: null };
    const progress = window.Module.vantleProgress;
    window.Module.vantleProgress = (elapsedMs, ...rest) => {
      progress(elapsedMs, ...rest);
      if (!pending.length || elapsedMs < pending[0]) return;
      pending.shift();
      const extension = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.vantleLoss.atMs.push(elapsedMs);
      Object.assign(window.vantleLoss, { wallMs: performance.now(), extension });
      extension.loseContext();
      if (back !== null) setTimeout(() => extension.restoreContext(), back);
    };
  }, times, backAfterMs);
}

for (const engine of engines) test(`offline frames after a lost context match the desktop stills (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  const { page } = browser;
  try {
    await page.goto(browser.server.url + offlineQuery(run));
    await loseContextAt(page, lossTimes, 300);
    await waitForShow(page, () => window.vantle.exitCode !== null, 10 * 60 * 1000, 'the end of the offline run');
    const state = await page.evaluate(() => ({ exitCode: window.vantle.exitCode, lostAt: window.vantleLoss.atMs,
      losses: window.vantle.contextLosses, restores: window.vantle.contextRestores }));
    assert.equal(state.exitCode, 0);
    assert.ok(state.lostAt.length === 2 && state.lostAt[0] < run.times[1] && state.lostAt[1] < run.times[4],
      `lost at ${state.lostAt} ms`);
    assert.deepEqual([state.losses, state.restores], [2, 2]);
    const rows = [];
    for (const time of run.times) {
      const drawn = await drawnFrame(page, time);
      assert.ok(drawn, `the page handed no frame at ${time} ms`);
      rows.push(judgeFrame(engine, time, drawn.rgb, readStill(join(reference, `${time}.png`)).rgb));
    }
    assert.deepEqual(reportFrames(`The page in ${engine} after a lost context, against the desktop stills`, rows), []);
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// Pixels of the canvas as the viewer sees them that are not black.
async function litPixels(page) {
  const shot = await page.screenshot({ encoding: 'base64', clip: await page.$eval('#canvas', (canvas) => {
    const box = canvas.getBoundingClientRect();
    return { x: box.left, y: box.top, width: box.width, height: box.height };
  }) });
  return page.evaluate(async (png) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] > 48) ++lit;
    return lit;
  }, shot);
}

for (const engine of engines) test(`the live show outlasts a lost context (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  const { page } = browser;
  try {
    await page.goto(browser.server.url);
    await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
    await check(page, '[data-id="1009"]');
    await page.click('[data-id="1004"]');
    // Lost for longer than the page waits before it says so.
    await loseContextAt(page, [6000], null);
    await waitForShow(page, () => window.vantleLoss.atMs.length === 1, 180000, 'the loss at 6000 ms');
    await waitForShow(page, () => document.getElementById('context-lost') !== null, 10000, 'the word about the loss');
    const lost = await page.evaluate(() => ({ atMs: window.vantleLoss.atMs[0], frames: window.vantle.frames,
      wall: window.vantleLoss.wallMs, heard: window.vantleSound.heardMusicMs(), now: performance.now() }));
    await new Promise((done) => setTimeout(done, 500));
    assert.equal(await page.evaluate(() => window.vantle.frames), lost.frames, 'frames drawn into a lost context');
    await page.evaluate(() => window.vantleLoss.extension.restoreContext());
    await waitForShow(page, `window.vantle.frames > ${lost.frames + 30}`, 60000, 'frames after the context came back');
    const back = await page.evaluate(() => ({ ms: window.vantle.elapsedMs, frames: window.vantle.frames, wall: performance.now(),
      heard: window.vantleSound.heardMusicMs(), word: document.getElementById('context-lost') !== null }));
    // The show time moved on with the music heard (the show's clock while the music plays;
    // on a loaded machine the sound itself may fall behind the wall clock) while nothing
    // was drawn.
    const heardMs = Number.isFinite(lost.heard) && Number.isFinite(back.heard) ? back.heard - lost.heard + (lost.now - lost.wall) : null;
    const behind = (heardMs ?? back.wall - lost.wall) - (back.ms - lost.atMs);
    console.log(`${engine}: lost at ${lost.atMs} ms, drawing again at ${back.ms} ms; show clock behind the ` +
                `${heardMs === null ? 'wall clock' : 'music heard'} by ${behind.toFixed(0)} ms (wall clock: ${(back.wall - lost.wall).toFixed(0)} ms)`);
    assert.ok(Math.abs(behind) < 500, `the show clock lags by ${behind.toFixed(0)} ms`);
    assert.equal(back.word, false, 'the word about the loss stays after the context came back');
    assert.ok(await litPixels(page) > 10000, 'the picture stays black after the context came back');
    await endWithEscape(page);
    assert.equal(await page.evaluate(() => window.vantle.exitCode), 0);
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

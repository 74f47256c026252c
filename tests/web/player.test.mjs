// The page as a player. The viewer's pause (Space, a tap on the picture, the Media
// Session's play and pause) holds the picture and the sound, and on resuming the picture is
// back on the sound within a second; a tap that starts an output the browser stopped does
// only that; the ✕ and the copy control are no taps on the picture, and the copy control
// copies the link of the moment on screen. A link to a moment (#t=) starts the show there:
// its frame equals the one drawn from the beginning, its sound the desktop track from that
// point, and a moment past the end, before the beginning or not a number is refused. After
// the end and after Quit the show plays again, its frames and sound those of the first.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { check, desktopFolder, endWithEscape, enginesWithWebKit, isVisible, launchShow, openBrowser, waitForShow } from './browser.mjs';
import { captureDesktopSound, readWav } from './desktop_reference.mjs';
import { drawnFrame } from './offline_frames.mjs';
import { readTap, snrAgainstTrack, tapSound } from './sound_tap.mjs';

const pausedMs = 2000;
const maximumOffsetMs = 20;   // show clock against the sound heard, as sound.test.mjs
const backWithinMs = 1000;
const minimumSnr = 60;        // dB of the page's samples against the desktop's, as sound.test.mjs
const screens = join(desktopFolder, 'web-screens');
mkdirSync(screens, { recursive: true });

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// WebDriver's key for Space is a code of its own; puppeteer's is the key's name.
const pressSpace = (page, engine) => page.keyboard.press(engine === 'webkit' ? '\uE00D' : 'Space');

let folder;
before(() => { folder = mkdtempSync(join(tmpdir(), 'vantle-web-player-')); });
after(() => rmSync(folder, { recursive: true, force: true }));

// Before the page's scripts: keeps the Media Session's handlers, which the page cannot be
// asked for, so the test can press play and pause as the lock screen does.
function recordMediaSession() {
  window.vantleMedia = {};
  const session = navigator.mediaSession;
  if (!session || !session.setActionHandler) return;
  const set = session.setActionHandler.bind(session);
  session.setActionHandler = (action, handler) => {
    window.vantleMedia[action] = handler;
    set(action, handler);
  };
}

// The controls over the picture fade while nobody moves; a move of the pointer shows them.
const showControls = (page) => page.evaluate(() => document.dispatchEvent(new PointerEvent('pointermove')));

const look = (page) => page.evaluate(() => {
  const { state } = window.vantleSound;
  return { ms: window.vantle.elapsedMs, frames: window.vantle.frames, now: performance.now(),
    contextState: state.context ? state.context.state : null, silent: state.silent || !state.context,
    paused: window.showPlayer.paused() };
});

// After `sincePageMs`: the first frame whose show clock is back within maximumOffsetMs of
// the sound heard, and how long after.
async function backOnTheSound(page, sincePageMs) {
  const offsets = await page.evaluate((since) => window.vantleSound.state.offsets.filter(([, , at]) => at > since), sincePageMs);
  const back = offsets.find(([, offset]) => Math.abs(offset) <= maximumOffsetMs);
  return { first: offsets[0], afterMs: back ? back[2] - sincePageMs : null };
}

// Pauses with `pause`, checks that the clock and the sound hold, resumes with `resume` and
// checks that the show goes on with the picture back on the sound within a second.
async function pauseAndResume(page, engine, how, pause, resume) {
  await pause();
  await waitForShow(page, () => window.showPlayer.paused(), 10000, `the pause by ${how}`);
  const stopped = await look(page);
  await sleep(pausedMs);
  const held = await look(page);
  assert.ok(held.ms - stopped.ms <= 50, `${how}: the picture ran on while paused: ${stopped.ms} to ${held.ms} ms`);
  if (!held.silent) assert.equal(held.contextState, 'suspended', `${how}: the sound plays on while paused`);
  assert.equal(await isVisible(page, '#viewer-pause'), true, `${how}: no word about the pause`);
  const resumedAt = (await look(page)).now;
  await resume();
  await waitForShow(page, `window.vantle.elapsedMs > ${held.ms + 1000}`, 30000, `the show going on after ${how}`);
  await sleep(backWithinMs);
  const { first, afterMs } = await backOnTheSound(page, resumedAt);
  console.log(`${engine}, ${how}: paused at ${stopped.ms} ms, ${pausedMs} ms later at ${held.ms} ms; ` +
    (held.silent ? 'no sound output' : `resumed ${first?.[1].toFixed(1)} ms off the sound, within ${maximumOffsetMs} ms after ${afterMs?.toFixed(0)} ms`));
  assert.equal(await page.evaluate(() => document.getElementById('viewer-pause') !== null), false, `${how}: the word stays after resuming`);
  if (held.silent) return;
  // It goes on from where it stood (WebKit draws its first frame after a WebDriver click up to
  // a few hundred ms late; the picture then catches up with the sound).
  assert.ok(first[0] - held.ms <= 500, `${how}: the show jumped from ${held.ms} to ${first[0]} ms`);
  assert.ok(afterMs !== null && afterMs <= backWithinMs, `${how}: the picture is not back on the sound a second after resuming`);
}

for (const engine of enginesWithWebKit) test(`the viewer pauses and resumes the show (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  const { page } = browser;
  try {
    await page.evaluateOnNewDocument(recordMediaSession);
    await page.goto(browser.server.url);
    await tapSound(page, 0);
    await launchShow(page, 7000);  // the music plays from 3600 ms

    await pauseAndResume(page, engine, 'Space', () => pressSpace(page, engine), () => pressSpace(page, engine));
    await page.screenshot({ path: join(screens, `player-running-${engine}.png`) });
    await pauseAndResume(page, engine, 'a tap on the picture', async () => {
      await page.click('#canvas');
      await page.screenshot({ path: join(screens, `player-paused-${engine}.png`) });
    }, () => page.click('#canvas'));

    // The lock screen's, a headset's or the media keys' play and pause.
    const media = await page.evaluate(() => ({
      has: !!navigator.mediaSession, title: navigator.mediaSession?.metadata?.title,
      artwork: navigator.mediaSession?.metadata?.artwork?.[0]?.src ?? null, state: navigator.mediaSession?.playbackState,
      still: document.querySelector('meta[property="og:image"]')?.content ?? null,
      actions: Object.keys(window.vantleMedia),
    }));
    console.log(`${engine}: media session ${JSON.stringify(media)}`);
    if (media.has) {
      assert.equal(media.title, await page.evaluate(() => document.title));
      // The page's preview still, where the build made one.
      if (media.still) assert.equal(media.artwork, new URL(media.still, browser.server.url).href);
      else assert.equal(media.artwork, null);
      // WebKit keeps its own setActionHandler (the page's scripts cannot wrap it), and calls
      // the handlers by callActionHandler.
      const press = (action) => page.evaluate((name) => (window.vantleMedia[name]
        ? window.vantleMedia[name]() : navigator.mediaSession.callActionHandler({ action: name })), action);
      if (engine !== 'webkit') assert.deepEqual(media.actions.sort(), ['pause', 'play']);
      await pauseAndResume(page, engine, 'the media session', () => press('pause'), () => press('play'));
    }

    // The copy control is no tap on the picture.
    await showControls(page);
    await page.click('#copy-moment');
    await waitForShow(page, () => window.vantle.copiedLink !== null || document.getElementById('moment-copied'), 10000, 'the copied link');
    const copied = await page.evaluate(() => [window.vantle.copiedLink, document.getElementById('moment-copied')?.textContent,
      window.vantle.elapsedMs]);
    console.log(`${engine}: the copy control says "${copied[1]}"`);
    await page.screenshot({ path: join(screens, `player-copied-${engine}.png`) });
    assert.equal((await look(page)).paused, false, 'the copy control paused the show');
    if (copied[0] !== null) {
      const seconds = Number(/#t=(\d+\.\d)$/.exec(copied[0])[1]);
      assert.ok(Math.abs(seconds * 1000 - copied[2]) < 2000, `the link's moment ${seconds} s is not the one on screen (${copied[2]} ms)`);
      assert.equal(copied[0].split('#')[0], browser.server.url.split('#')[0]);
    }

    // A tap that starts an output the browser stopped does only that.
    if (!(await look(page)).silent) {
      await page.evaluate(() => window.vantleSound.state.context.suspend());
      await waitForShow(page, () => window.vantleSound.state.context.state === 'suspended', 10000, 'the suspended output');
      await page.click('#canvas');
      await waitForShow(page, () => window.vantleSound.state.context.state === 'running', 10000, 'the output running again');
      await sleep(300);
      assert.equal((await look(page)).paused, false, 'the tap that resumed the sound also paused the show');
    }

    await endWithEscape(page);
    assert.equal(await page.evaluate(() => navigator.mediaSession ? navigator.mediaSession.playbackState : 'none'), 'none');
    assert.equal(await isVisible(page, '#play-again'), true, 'no Play again after the end');
    await page.screenshot({ path: join(screens, `player-ended-${engine}.png`) });
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// A link's moment the show cannot start at: refused on the page, with its reason, without
// repeating the link's text.
const badMoments = [
  ['#t=166.6', 't: a moment past the end of the show (166.5 s)'],
  ['#t=-3', 't: a moment before the beginning of the show'],
  ['#t=Call0800', 't: not a number of seconds'],
  ['#t=NaN', 't: not a number of seconds'],
];

for (const engine of enginesWithWebKit) test(`a link to a moment: the frame there equals the one from the beginning, and bad moments are refused (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  const { page } = browser;
  try {
    for (const [index, [fragment, reason]] of badMoments.entries()) {
      await page.goto(`${browser.server.url}?link=${index}${fragment}`);  // a new query: a new page, not a jump within it
      await waitForShow(page, () => window.vantle.exitCode !== null, 120000, `the refusal of ${fragment}`);
      const state = await page.evaluate(() => ({ phase: window.vantle.phase, exitCode: window.vantle.exitCode,
        message: document.querySelector('.message')?.textContent ?? '' }));
      assert.equal(state.phase, 'failed', fragment);
      assert.equal(state.exitCode, 2, fragment);
      assert.ok(state.message.includes(reason), `${fragment}: the page says "${state.message}"`);
      assert.ok(!/Call|0800|NaN|"/.test(state.message), `${fragment}: the page repeats the link: "${state.message}"`);
    }
    // The frame at 30.5 s, drawn after every frame before it, and after them drawn unseen.
    const query = '?at=30500&fps=30&size=320x240&seed=1';
    const frames = {};
    for (const fragment of ['', '#t=30.5']) {
      await page.goto('about:blank');  // the same query again: a new page, not a jump to the fragment
      await page.goto(`${browser.server.url}${query}${fragment}`);
      const started = Date.now();
      await waitForShow(page, () => window.vantle.exitCode !== null, 600000, `the offline run ${query}${fragment}`);
      assert.equal(await page.evaluate(() => window.vantle.exitCode), 0);
      frames[fragment] = { frame: await drawnFrame(page, 30500), seconds: (Date.now() - started) / 1000 };
    }
    const [seen, unseen] = [frames[''], frames['#t=30.5']];
    let different = 0;
    for (let i = 0; i < seen.frame.rgb.length; ++i) if (seen.frame.rgb[i] !== unseen.frame.rgb[i]) ++different;
    console.log(`${engine}: the frame at 30.5 s after 915 frames drawn: ${seen.seconds.toFixed(1)} s; after them unseen ` +
      `(#t=30.5): ${unseen.seconds.toFixed(1)} s; ${different} bytes differ`);
    assert.equal(different, 0, 'the frame at the moment differs from the one drawn from the beginning');
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

const tappedSamples = async (page) => {
  const tap = await readTap(page);
  return { rate: tap.rate, samples: new Int16Array(Buffer.from(tap.samples, 'base64').buffer.slice(0)) };
};

test('a link to a moment starts the music at that point of the module (chromium)', async () => {
  const wavPath = join(folder, 'show.wav');
  captureDesktopSound(wavPath, 44100);
  const wav = readWav(wavPath);
  const browser = await openBrowser();
  const { page } = browser;
  try {
    await page.goto(`${browser.server.url}#t=83.5`);
    await tapSound(page, 1);
    const launched = Date.now();
    await launchShow(page, 83500 + 1500);
    const firstMs = await page.evaluate(() => window.vantleSound.state.musicStartShowMs);
    const tap = await tappedSamples(page);
    await endWithEscape(page);
    const snr = snrAgainstTrack(tap.samples, wav, 83500);
    console.log(`chromium: #t=83.5 played ${((Date.now() - launched) / 1000).toFixed(1)} s after Launch; the music heard from show ` +
      `${firstMs} ms; its first second against the desktop track from 83.5 s: ${snr.toFixed(1)} dB`);
    assert.equal(tap.rate, 44100);
    assert.equal(tap.samples.length, 44100 * 2, 'the page played less than a second of music');
    assert.ok(firstMs >= 83500 && firstMs < 84000, `the first frame with music was at ${firstMs} ms`);
    assert.ok(snr >= minimumSnr, `signal to difference ${snr.toFixed(1)} dB`);
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// The live show from a link in each engine: the page says how far the frames before the
// moment have come, the show draws from the moment on (its first frame with music there),
// and Play again plays it from the beginning.
for (const engine of enginesWithWebKit) test(`a link's live show starts at its moment and plays again from the beginning (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  const { page } = browser;
  try {
    await page.goto(`${browser.server.url}#t=20.5`);
    await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
    await check(page, '[data-id="1009"]');
    const launched = Date.now();
    await page.click('[data-id="1004"]');
    await waitForShow(page, () => document.getElementById('status').textContent.startsWith('Going to 20.5 s'), 60000, 'the word of the frames before the moment');
    await page.screenshot({ path: join(screens, `player-going-to-${engine}.png`) });
    await waitForShow(page, 'window.vantle.elapsedMs > 21500', 300000, 'the show after the moment');
    const seconds = (Date.now() - launched) / 1000;
    const live = await page.evaluate(() => ({ ms: window.vantle.elapsedMs, frames: window.vantle.frames,
      music: window.vantleSound.state.musicStartShowMs, silent: window.vantleSound.state.silent || !window.vantleSound.state.context }));
    console.log(`${engine}: #t=20.5 drew from show ${live.ms} ms ${seconds.toFixed(1)} s after Launch, ${live.frames} frames since the moment; ` +
      (live.silent ? 'no sound output' : `the first frame with music at ${live.music} ms`));
    assert.ok(live.frames < ((live.ms - 20500) * 60) / 1000 + 120, `${live.frames} frames drawn: the show did not start at the moment`);
    if (!live.silent) assert.ok(live.music >= 20500 && live.music < 21000, `the first frame with music at ${live.music} ms`);
    await endWithEscape(page);
    await page.click('#play-again');
    await launchShow(page, 1000);
    const again = await page.evaluate(() => [window.vantle.elapsedMs, location.hash]);
    assert.ok(again[0] < 10000, `the show played again from ${again[0]} ms`);
    assert.equal(again[1], '');
    await endWithEscape(page);
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// The second show, played from the page after the first ended, against the first.
for (const engine of enginesWithWebKit) test(`play again: the second show's frames equal the first's (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  const { page } = browser;
  try {
    const times = [4000, 20000];
    await page.goto(`${browser.server.url}?at=${times.join(',')}&fps=30&size=320x240&seed=1`);
    const shows = [];
    for (let show = 1; show <= 2; ++show) {
      await waitForShow(page, `window.vantle.shows === ${show} && window.vantle.exitCode !== null`, 600000, `offline show ${show}`);
      assert.equal(await page.evaluate(() => window.vantle.exitCode), 0);
      shows.push(await Promise.all(times.map((time) => drawnFrame(page, time))));
      if (show === 1) await page.click('#play-again');
    }
    for (const [i, time] of times.entries())
      assert.ok(shows[1][i] && shows[0][i].rgb.equals(shows[1][i].rgb), `the second show's frame at ${time} ms differs`);
    console.log(`${engine}: the offline show played twice on one page: frames at ${times.join(', ')} ms equal`);
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

test('play again after the end and after Quit: the second show sounds as the first (chromium)', async () => {
  const browser = await openBrowser();
  const { page } = browser;
  try {
    await page.goto(browser.server.url);
    const sounds = [];
    for (let show = 1; show <= 2; ++show) {
      await tapSound(page, 1);
      await launchShow(page, 3600 + 1500);
      sounds.push(await tappedSamples(page));
      await endWithEscape(page);
      await page.click('#play-again');
    }
    const [first, second] = sounds;
    assert.equal(second.samples.length, 44100 * 2);
    assert.deepEqual(second.samples, first.samples, 'the second show\'s first second of music differs from the first\'s');
    // After Quit on the form, the form comes again and the show plays.
    await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the form of the third show');
    await page.click('[data-id="1005"]');
    await waitForShow(page, () => window.vantle.phase === 'ended', 30000, 'the end after Quit');
    await page.screenshot({ path: join(screens, 'player-after-quit-chromium.png') });
    await page.click('#play-again');
    await launchShow(page, 1000);
    await endWithEscape(page);
    console.log('chromium: three shows on one page (the end, the end, Quit); the second\'s first second of music equals the first\'s');
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// A phone held upright (chromium's mobile emulation with touch, no Fullscreen API as on an
// iPhone): a tap pauses, the copy control copies, the words and controls fit the screen,
// and Play again is offered at the end.
test('the player on a 360x640 phone screen (chromium)', async () => {
  const [width, height] = [360, 640];
  const browser = await openBrowser({ width, height });
  const { page } = browser;
  try {
    await page.setViewport({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await page.evaluateOnNewDocument(() => {
      delete Element.prototype.requestFullscreen;
      delete Element.prototype.webkitRequestFullscreen;
    });
    await page.goto(browser.server.url);
    await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
    await page.tap('[data-id="1004"]');
    await waitForShow(page, () => window.vantle.elapsedMs > 2000, 180000, 'the show');
    await page.tap('#canvas');
    await waitForShow(page, () => window.showPlayer.paused(), 10000, 'the pause by a tap');
    await page.tap('#copy-moment');
    await waitForShow(page, () => document.getElementById('moment-copied') !== null, 10000, 'the copied link');
    await page.screenshot({ path: join(screens, 'player-phone-paused.png') });
    const outside = await page.evaluate(() => ['#viewer-pause', '#moment-copied', '#copy-moment', '#end-show'].filter((selector) => {
      const box = document.querySelector(selector).getBoundingClientRect();
      return !(box.left >= 0 && box.right <= innerWidth && box.top >= 0 && box.bottom <= innerHeight);
    }));
    assert.deepEqual(outside, [], 'outside the screen');
    assert.equal(await page.evaluate(() => window.showPlayer.paused()), true, 'the copy control resumed the show');
    await page.tap('#canvas');
    await waitForShow(page, () => !window.showPlayer.paused(), 10000, 'the show resumed by a tap');
    await endWithEscape(page);
    await page.screenshot({ path: join(screens, 'player-phone-ended.png') });
    assert.equal(await isVisible(page, '#play-again'), true);
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

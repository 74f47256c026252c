// The page's sound against the desktop build's sound track, and the show's clock against
// the sound heard, in chromium: the blocks the output plays follow each other without a gap,
// their number per second is the output's rate, and their samples are those of
// vantle-capture's --audio WAV at the same rate; a forced 300 ms stall neither starves the
// sound nor leaves the picture apart from it.
// Run: node --test tests/web/sound.test.mjs   (after bash tools/web.sh and the desktop build)
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { endWithEscape, isVisible, launchShow, openBrowser, waitForShow } from './browser.mjs';
import { captureDesktopSound, readWav } from './desktop_reference.mjs';
import { checkBlocks, readTap, snrAgainstTrack, tapSound } from './sound_tap.mjs';

const comparedSeconds = 3;        // of music compared sample by sample
const minimumSnr = 60;            // dB of the page's samples against the desktop's
const maximumOffsetMs = 20;       // show clock against the sound heard
const stallMs = 300;

let folder;
const wavs = {};
before(() => {
  folder = mkdtempSync(join(tmpdir(), 'vantle-web-sound-'));
  for (const rate of [44100, 48000]) {
    wavs[rate] = join(folder, `${rate}.wav`);
    captureDesktopSound(wavs[rate], rate);
  }
});
after(() => rmSync(folder, { recursive: true, force: true }));

// The page's first seconds of music against the desktop track's from its music start.
function compareSamples(tap, wavPath, what) {
  const wav = readWav(wavPath);
  assert.equal(wav.rate, tap.rate);
  const page = new Int16Array(Buffer.from(tap.samples, 'base64').buffer.slice(0));
  assert.equal(page.length, comparedSeconds * tap.rate * 2, `${what}: the page played fewer samples than asked`);
  return snrAgainstTrack(page, wav, 3600);  // the desktop's music starts at 3600 ms
}

// A live show with its sound tapped, in chromium, until show time `untilMs`.
async function playTapped(browser, untilMs, prepare) {
  const { page } = browser;
  if (prepare) await page.evaluateOnNewDocument(prepare);
  await page.goto(browser.server.url);
  await tapSound(page, comparedSeconds);
  await launchShow(page, untilMs);
}

// Any rate the output has: the mixer follows it (a context forced to 48000 Hz); and the
// ScriptProcessorNode that stands in where AudioWorklet is missing.
const outputs = [
  { name: 'AudioWorklet at a forced 48000 Hz', rate: 48000, worklet: true, prepare: () => {
    const Forced = class extends AudioContext { constructor(options) { super({ ...options, sampleRate: 48000 }); } };
    window.AudioContext = Forced;
  } },
  { name: 'ScriptProcessorNode without AudioWorklet', rate: 44100, worklet: false, prepare: () => {
    delete BaseAudioContext.prototype.audioWorklet;
    delete window.AudioWorkletNode;
  } },
];
for (const output of outputs) test(`the page's sound: ${output.name}`, async () => {
  for (let attempt = 1; ; ++attempt) {
    const browser = await openBrowser();
    try {
      await playTapped(browser, 3600 + (comparedSeconds + 1) * 1000, output.prepare);
      const tap = await readTap(browser.page);
      const starved = await browser.page.evaluate(() => window.vantleSound.state.starved.length);
      await browser.page.keyboard.press('Escape');
      assert.equal(tap.rate, output.rate);
      assert.equal(tap.mixRate, output.rate);
      assert.equal(tap.worklet, output.worklet);
      let perSecond;
      try {
        perSecond = checkBlocks(tap, output.name);
      } catch (error) {
        // A frame longer than the ring, as a machine under heavy load draws now and then,
        // starves the output (the page counts it) and leaves a gap: such a run is tried once more.
        if (starved === 0 || attempt > 1) throw error;
        console.log(`${output.name}: the output ran out of blocks ${starved} times (${error.message}); played once more`);
        continue;
      }
      const snr = compareSamples(tap, wavs[output.rate], output.name);
      console.log(`${output.name}: ${perSecond} blocks in the music's first second (${(tap.rate / tap.blocks[0][2]).toFixed(2)} expected), ` +
                  `${tap.blocks.length} blocks without a gap, ${comparedSeconds} s against the desktop track at ${tap.rate} Hz: ${snr.toFixed(1)} dB`);
      assert.ok(Math.abs(perSecond - tap.rate / tap.blocks[0][2]) <= 1, `${perSecond} blocks a second`);
      assert.ok(snr >= minimumSnr, `signal to difference ${snr.toFixed(1)} dB`);
      assert.deepEqual(browser.complaints, []);
      return;
    } finally {
      await browser.close();
    }
  }
});

// The whole show in chromium: the show's clock follows the sound heard, at the music's start,
// at its end, and after a forced 300 ms stall mid-show; the sound itself never has a gap.
test('the picture follows the sound over the whole show, and after a stall', async () => {
  const browser = await openBrowser();
  const { page } = browser;
  const stallAtMs = 40000;
  try {
    await playTapped(browser, stallAtMs);
    await page.evaluate((ms) => { window.vantleSound.state.stallNextFrameMs = ms; }, stallMs);
    await waitForShow(page, () => window.vantle.phase === 'ended', 200000, 'the end of the show');
    const { offsets, stalledAt, stalledAtContext, starved, frameTimes } = await page.evaluate(() => {
      const { state } = window.vantleSound;
      return { ...state, context: null, reports: null, frameTimes: window.vantle.frameTimes };
    });
    const tap = await readTap(page);
    const snr = compareSamples(tap, wavs[44100], 'the whole show');
    // The stall neither starves the output nor leaves a gap between its blocks. (A frame far
    // longer than the ring, as a machine under heavy load draws now and then, may; those are
    // counted below.)
    const starvedByStall = starved.filter(([at]) => at >= stalledAt && at < stalledAt + 2000);
    assert.deepEqual(starvedByStall, [], 'the stall starved the output');
    const nearStall = tap.blocks.filter(([time]) => time >= stalledAtContext - 1 && time < stalledAtContext + 2);
    checkBlocks({ ...tap, blocks: nearStall }, 'around the stall');
    const longest = Math.max(...Object.values(frameTimes).flat());
    console.log(`${starved.length} times the output ran out of blocks elsewhere in the show (longest frame ${longest.toFixed(0)} ms)`);

    const [startShow, startOffset] = offsets[0];
    const [endShow, endOffset] = offsets[offsets.length - 1];
    const afterStall = offsets.filter(([, , at]) => at > stalledAt);
    const back = afterStall.find(([, offset]) => Math.abs(offset) <= maximumOffsetMs);
    // Staying there: the median offset of every half second up to 5 s after the stall (a
    // single frame that draws longer than the ones before it shows its picture that much
    // late, whatever the clock does; the worst such frame is printed).
    const settled = afterStall.filter(([, , at]) => back && at >= back[2] && at < stalledAt + 5000);
    const worstFrame = Math.max(...settled.map(([, offset]) => Math.abs(offset)));
    const halves = new Map();
    for (const [, offset, at] of settled) {
      const half = Math.floor((at - stalledAt) / 500);
      halves.set(half, [...(halves.get(half) || []), offset]);
    }
    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    const worst = Math.max(...[...halves.values()].map((values) => Math.abs(median(values))));
    console.log(`show clock minus sound heard: ${startOffset.toFixed(1)} ms at the music's start (show ${startShow} ms), ` +
                `${endOffset.toFixed(1)} ms at the end (show ${endShow} ms)`);
    console.log(`after a ${stallMs} ms stall at show ${afterStall[0][0]} ms: ${afterStall[0][1].toFixed(1)} ms, back within ` +
                `${maximumOffsetMs} ms after ${back ? (back[2] - stalledAt).toFixed(0) : '-'} ms; up to 5 s after the stall the median ` +
                `of each half second at most ${worst.toFixed(1)} ms, the worst of ${settled.length} frames ${worstFrame.toFixed(1)} ms`);
    console.log(`${nearStall.length} blocks around the stall without a gap; the first ${comparedSeconds} s against the desktop track: ${snr.toFixed(1)} dB`);
    assert.ok(Math.abs(startOffset) <= maximumOffsetMs, `offset at the music's start: ${startOffset.toFixed(1)} ms`);
    assert.ok(Math.abs(endOffset) <= maximumOffsetMs, `offset at the end: ${endOffset.toFixed(1)} ms`);
    assert.ok(back && back[2] - stalledAt <= 1000, 'the offset is not back within 20 ms a second after the stall');
    assert.ok(worst <= maximumOffsetMs, `the offset strays to ${worst.toFixed(1)} ms after it came back`);
    assert.ok(snr >= minimumSnr, `signal to difference ${snr.toFixed(1)} dB`);
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// Firefox here has no sound device unless a test gives it a sound server: its output never
// starts, and the page must say so and play on.
test('without a sound device the page says the show plays without sound, and it plays on (firefox)', async () => {
  const browser = await openBrowser({ engine: 'firefox', sound: false });
  const { page } = browser;
  try {
    await page.goto(browser.server.url);
    await launchShow(page, 6000);
    await page.waitForSelector('#sound-notice', { timeout: 10000 });
    assert.equal(await isVisible(page, '#sound-notice'), true);
    assert.match(await page.$eval('#sound-notice', (notice) => notice.textContent), /without sound/);
    const shown = await page.evaluate(() => window.vantle.elapsedMs);
    await waitForShow(page, `window.vantle.elapsedMs > ${shown + 2000}`, 60000, 'the show going on');
    await endWithEscape(page);
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

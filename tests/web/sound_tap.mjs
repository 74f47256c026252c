// The tests' tap on the page's sound: every block the output plays, with its context time
// and its place in the stream (window.vantleSound.state.tap), read back after the run.
import assert from 'node:assert/strict';

// Before Launch: keeps where and when every block played, and the samples of the first
// `seconds` of music.
export function tapSound(page, seconds) {
  return page.evaluate((keep) => {
    const tapped = { blocks: [], samples: [], keep };
    window.vantleTapped = tapped;
    const { state } = window.vantleSound;
    state.tap = (left, right, time, start) => {
      tapped.blocks.push([time, start, left.length]);
      const music = state.musicStartFrame;
      if (music !== null && start >= music && start < music + keep * state.rate) tapped.samples.push({ start, left, right });
    };
  }, seconds);
}

// What the tap kept: the output's rate, the blocks from the music's first on, and the
// music's first samples as interleaved 16-bit values (base64).
export function readTap(page) {
  return page.evaluate(() => {
    const { state } = window.vantleSound;
    const { blocks, samples, keep } = window.vantleTapped;
    const music = state.musicStartFrame;
    const frames = Math.min(samples.reduce((sum, block) => sum + block.left.length, 0), Math.round(keep * state.rate));
    const values = new Int16Array(frames * 2);
    for (const block of samples)
      for (let i = 0, at = 2 * (block.start - music); i < block.left.length && at < values.length; ++i, at += 2) {
        values[at] = Math.round(block.left[i] * 32768);
        values[at + 1] = Math.round(block.right[i] * 32768);
      }
    const bytes = new Uint8Array(values.buffer);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return {
      rate: state.context.sampleRate, mixRate: state.rate, worklet: !state.ring,
      blocks: blocks.filter(([, start]) => music !== null && start >= music), samples: btoa(text),
    };
  });
}

// The blocks from the music's start follow each other in the stream and in time, sample
// for sample; returns their number in the first second.
export function checkBlocks({ blocks, rate }, what) {
  assert.ok(blocks.length > 0, `${what}: no block of music was played`);
  for (let i = 1; i < blocks.length; ++i) {
    const [time, start] = blocks[i];
    const [lastTime, lastStart, lastFrames] = blocks[i - 1];
    assert.equal(start, lastStart + lastFrames, `${what}: block ${i} of the music is not the one after block ${i - 1}`);
    const gap = (time - lastTime) * rate - lastFrames;
    assert.ok(Math.abs(gap) < 0.5, `${what}: ${gap.toFixed(1)} frames between blocks ${i - 1} and ${i} (at ${time.toFixed(3)} s)`);
  }
  return blocks.filter(([time]) => time < blocks[0][0] + 1).length;
}

// The page's samples (interleaved 16-bit) against the desktop track's from show time `atMs`:
// signal to difference in dB (Infinity when equal).
export function snrAgainstTrack(samples, wav, atMs) {
  const first = Math.floor((wav.rate * atMs) / 1000) * 2;
  const expected = wav.samples.subarray(first, first + samples.length);
  let signal = 0, noise = 0;
  for (let i = 0; i < expected.length; ++i) {
    signal += expected[i] * expected[i];
    noise += (expected[i] - samples[i]) ** 2;
  }
  assert.ok(signal > 0, 'the desktop track is silent there');
  return noise === 0 ? Infinity : 10 * Math.log10(signal / noise);
}

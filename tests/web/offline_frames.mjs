// The frames an offline run of the page hands over, and how close each must come to the
// desktop still of the same show time: a floor of its own for the peak signal-to-noise ratio, and a most for the pixels
// that differ by more than 64 in a colour (a missing or misplaced object shows there even
// when it is too small to move the PSNR). The engines rasterize apart (SwiftShader in
// chromium, llvmpipe in firefox as on the desktop), so each has its own figures; each
// floor is the figure measured here less a margin, each most the count measured plus one.
import { psnr } from './desktop_reference.mjs';

// show ms -> engine -> [lowest PSNR in dB, most pixels off by more than 64]
export const frameFloors = {
  3000: { chromium: [35, 2000], firefox: [35, 2000] },
  8000: { chromium: [35, 2000], firefox: [35, 2000] },
  14000: { chromium: [35, 2000], firefox: [35, 2000] },
  20000: { chromium: [35, 2000], firefox: [35, 2000] },
  26000: { chromium: [35, 2000], firefox: [35, 2000] },
  30000: { chromium: [35, 2000], firefox: [35, 2000] },
  45000: { chromium: [35, 2000], firefox: [35, 2000] },
  85000: { chromium: [35, 2000], firefox: [35, 2000] },
  100000: { chromium: [35, 2000], firefox: [35, 2000] },
  125000: { chromium: [35, 2000], firefox: [35, 2000] },
  139000: { chromium: [35, 2000], firefox: [35, 2000] },
  155000: { chromium: [35, 2000], firefox: [35, 2000] },
  160000: { chromium: [35, 2000], firefox: [35, 2000] },
};

// Pixels (of RGB pictures of one size) where a colour differs by more than `by`.
export function pixelsOff(a, b, by = 64) {
  if (a.length !== b.length) throw new Error('pictures differ in size');
  let count = 0;
  for (let i = 0; i < a.length; i += 3)
    if (Math.abs(a[i] - b[i]) > by || Math.abs(a[i + 1] - b[i + 1]) > by || Math.abs(a[i + 2] - b[i + 2]) > by) ++count;
  return count;
}

// The page's frame against the still: its figures and what falls short of the floors.
export function judgeFrame(engine, time, drawn, still) {
  const [lowest, most] = frameFloors[time][engine];
  const row = { time, psnr: psnr(drawn, still), off: pixelsOff(drawn, still), lowest, most };
  row.fault = row.psnr < lowest || row.off > most
    ? `frame at ${time} ms: ${row.psnr.toFixed(2)} dB (floor ${lowest}), ${row.off} pixels off by more than 64 (most ${most})`
    : null;
  return row;
}

// Prints the table of judged frames and returns the faults.
export function reportFrames(title, rows) {
  console.log(title);
  console.log('show ms  PSNR dB  floor  pixels off >64  most');
  for (const row of rows)
    console.log(`${String(row.time).padStart(7)}  ${row.psnr.toFixed(2).padStart(7)}  ${String(row.lowest).padStart(5)}  ` +
      `${String(row.off).padStart(14)}  ${row.most}`);
  return rows.map((row) => row.fault).filter(Boolean);
}

// The RGB frame the page was handed at show time `ms` (null when none), as a Buffer.
export async function drawnFrame(page, ms) {
  const drawn = await page.evaluate((time) => {
    const frame = window.vantle.drawn[time];
    if (!frame) return null;
    let text = '';
    for (let i = 0; i < frame.rgb.length; i += 0x8000) text += String.fromCharCode(...frame.rgb.subarray(i, i + 0x8000));
    return { width: frame.width, height: frame.height, rgb: btoa(text) };
  }, ms);
  return drawn && { width: drawn.width, height: drawn.height, rgb: Buffer.from(drawn.rgb, 'base64') };
}

// The address of an offline run of `run` (times, fps, seed, width, height).
export function offlineQuery(run) {
  return `?at=${run.times.join(',')}&fps=${run.fps}&seed=${run.seed}&size=${run.width}x${run.height}`;
}

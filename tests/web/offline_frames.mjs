// The frames an offline run of the page hands over, and how close each must come to the
// desktop still of the same show time: a floor of its own for the peak signal-to-noise ratio, and a most for the pixels
// that differ by more than 64 in a colour (a missing or misplaced object shows there even
// when it is too small to move the PSNR). The engines rasterize apart (SwiftShader in
// chromium, llvmpipe in firefox as on the desktop, and under ANGLE in WebKit), so each has
// its own figures. Each floor is the figure measured less 3 dB (60 at most); each most is the count measured and half
// as much again, plus 50, far below the 480 pixels of an object covering 0.1 % of an
// 800x600 picture. Frames depend on every requested time before them (each gets a frame of
// its own), so a run judged by these figures asks for a first part of these times.
import { psnr } from './desktop_reference.mjs';

// show ms -> engine -> [lowest PSNR in dB, most pixels off by more than 64]. Measured on
// this machine (chromium / firefox, dB and pixels): 3000 53.3 / identical, 0 / 0; 8000 53.0 /
// 84.9, 0 / 0; 14000 39.8 / 40.1, 170 / 175 (the sprites' flares); 20000 51.6 / 75.6, 0 / 0;
// 26000 45.2 / 64.9, 67 / 1; 30000 44.9 / 60.2, 78 / 4; 45000 44.1 / 59.5, 122 / 4; 85000
// 41.5 / 43.2, 20 / 2; 100000 54.3 / 61.9, 0 / 0; 125000 48.4 / 83.5, 27 / 0; 139000 49.9 /
// 63.5, 42 / 0; 155000 52.3 / identical, 0 / 0; 160000 50.3 / identical, 0 / 0.
// WebKit (ANGLE on llvmpipe), dB and pixels: 3000 identical, 0; 8000 61.2, 0; 14000 40.0,
// 175; 20000 60.3, 0; 26000 62.5, 1; 30000 59.2, 4; 45000 58.5, 4; 85000 43.2, 2; 100000
// 61.9, 0; 125000 72.0, 0; 139000 61.2, 0; 155000 82.8, 0; 160000 identical, 0.
export const frameFloors = {
  3000: { chromium: [50, 50], firefox: [60, 50], webkit: [60, 50] },
  8000: { chromium: [50, 50], firefox: [60, 50], webkit: [58, 50] },
  14000: { chromium: [36, 305], firefox: [37, 313], webkit: [37, 313] },
  20000: { chromium: [48, 50], firefox: [60, 50], webkit: [57, 50] },
  26000: { chromium: [42, 151], firefox: [60, 52], webkit: [59, 52] },
  30000: { chromium: [41, 167], firefox: [57, 56], webkit: [56, 56] },
  45000: { chromium: [41, 233], firefox: [56, 56], webkit: [55, 56] },
  85000: { chromium: [38, 80], firefox: [40, 53], webkit: [40, 53] },
  100000: { chromium: [51, 50], firefox: [58, 50], webkit: [58, 50] },
  125000: { chromium: [45, 91], firefox: [60, 50], webkit: [60, 50] },
  139000: { chromium: [46, 113], firefox: [60, 50], webkit: [58, 50] },
  155000: { chromium: [49, 50], firefox: [60, 50], webkit: [60, 50] },
  160000: { chromium: [47, 50], firefox: [60, 50], webkit: [60, 50] },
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

// The desktop build's answers for the page tests: vantle-capture stills at chosen show
// times, and the show's sound as a WAV file at a chosen sample rate. Run under Xvfb when no
// display is set.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { PNG } from 'pngjs';
import { desktopFolder } from './browser.mjs';

function runCapture(options) {
  const capture = [join(desktopFolder, 'vantle-capture'), ...options, '--quiet'];
  const command = process.env.DISPLAY ? capture : ['xvfb-run', '-a', '-s', '-screen 0 1280x1024x24', ...capture];
  const run = spawnSync(command[0], command.slice(1), {
    cwd: desktopFolder, encoding: 'utf8', timeout: 15 * 60 * 1000,
    env: { ...process.env, SDL_AUDIODRIVER: 'dummy', LIBGL_ALWAYS_SOFTWARE: '1' },
  });
  if (run.status !== 0) throw new Error(`vantle-capture failed (${run.status}): ${run.stderr}`);
}

export function captureDesktop(outFolder, { times, fps, seed, width, height }) {
  mkdirSync(outFolder, { recursive: true });
  runCapture(['--at', times.join(','), '--out', outFolder, '--fps', String(fps), '--seed', String(seed),
    '--size', `${width}x${height}`]);
  for (const time of times)
    if (!existsSync(join(outFolder, `${time}.png`))) throw new Error(`vantle-capture wrote no ${time}.png`);
}

// The show's sound track at `rate` into the WAV file `path`. Only the frames' times shape
// it (the music starts on the first frame at 3600 ms or later, which at 30 fps is that
// time exactly), so the frames are drawn small.
export function captureDesktopSound(path, rate) {
  runCapture(['--fps', '30', '--size', '160x120', '--audio', path, '--audio-rate', String(rate)]);
}

// RGB bytes, top row first, of a PNG still.
export function readStill(path) {
  const png = PNG.sync.read(readFileSync(path));
  const rgb = Buffer.alloc(png.width * png.height * 3);
  for (let i = 0, j = 0; i < png.data.length; i += 4, j += 3) {
    rgb[j] = png.data[i];
    rgb[j + 1] = png.data[i + 1];
    rgb[j + 2] = png.data[i + 2];
  }
  return { width: png.width, height: png.height, rgb };
}

// Interleaved 16-bit stereo samples of a PCM WAV file, and its sample rate.
export function readWav(path) {
  const bytes = readFileSync(path);
  let at = 12, rate = 0, samples = null;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString('ascii', at, at + 4);
    const size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') rate = bytes.readUInt32LE(at + 12);
    if (id === 'data') samples = new Int16Array(bytes.buffer.slice(bytes.byteOffset + at + 8, bytes.byteOffset + at + 8 + size));
    at += 8 + size + (size & 1);
  }
  if (!samples) throw new Error(`${path} has no data chunk`);
  return { rate, samples };
}

// Peak signal-to-noise ratio of two 8-bit pictures of the same size, in dB.
export function psnr(a, b) {
  if (a.length !== b.length) throw new Error('pictures differ in size');
  let sum = 0;
  for (let i = 0; i < a.length; ++i) {
    const d = a[i] - b[i];
    sum += d * d;
  }
  if (sum === 0) return Infinity;
  return 10 * Math.log10((255 * 255) / (sum / a.length));
}

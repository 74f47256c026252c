// Plays the live page again and again in each browser engine and says how each run went:
// whether the browser stopped answering (then its threads and stacks are written, as the
// tests write them), the sound blocks the output ran short of, and the worst offset
// between the picture and the sound heard. Not a test: a way to find what happens rarely.
//   node tools/web/soak.mjs [RUNS] [SECONDS]       (after bash tools/web.sh)
//   VANTLE_BROWSERS=firefox node tools/web/soak.mjs 20 40
//   VANTLE_SOAK_TRACE=1 ...   firefox: each Web Audio call the page makes is written to
//                             firefox's output as it starts and ends ("> name", "< name"),
//                             so the last call of a page that stopped answering shows
import { enginesWithWebKit as engines, launchShow, openBrowser, waitForShow } from '../../tests/web/browser.mjs';

const runs = Number(process.argv[2] || 10);
const seconds = Number(process.argv[3] || 40);

const trace = engine => engine === 'firefox' && process.env.VANTLE_SOAK_TRACE;

// In the page: every Web Audio method and getter the show's sound uses, wrapped to write
// its name to the browser's output before and after it runs.
function traceWebAudio() {
  const wrap = (prototype, name) => {
    const descriptor = Object.getOwnPropertyDescriptor(prototype, name);
    if (!descriptor) return;
    const say = (text) => dump(`${text} ${name}\n`);
    if (descriptor.get) {
      Object.defineProperty(prototype, name, { ...descriptor, get() { say('>'); const value = descriptor.get.call(this); say('<'); return value; } });
    } else if (typeof descriptor.value === 'function') {
      prototype[name] = function (...args) { say('>'); const value = descriptor.value.apply(this, args); say('<'); return value; };
    }
  };
  for (const name of ['outputLatency', 'getOutputTimestamp', 'resume', 'suspend', 'close']) wrap(AudioContext.prototype, name);
  for (const name of ['currentTime', 'baseLatency', 'sampleRate', 'state']) wrap(BaseAudioContext.prototype, name);
  wrap(MessagePort.prototype, 'postMessage');
}

async function playOnce(engine) {
  const browser = await openBrowser({ engine, ...(trace(engine) ? { extraPrefs: { 'browser.dom.window.dump.enabled': true }, dumpio: true } : {}) });
  const { page } = browser;
  const started = Date.now();
  try {
    if (trace(engine)) await page.evaluateOnNewDocument(traceWebAudio);
    await page.goto(browser.server.url);
    await launchShow(page, 0);
    await waitForShow(page, `window.vantle.elapsedMs > ${seconds * 1000} || window.vantle.phase !== 'running'`,
      seconds * 1000 + 120000, `show time ${seconds} s`);
    const report = await page.evaluate(() => {
      const { starved, offsets, silent } = window.vantleSound.state;
      const heard = offsets.filter(([showMs]) => showMs > 5000).map(([, offset]) => Math.abs(offset));
      return { phase: window.vantle.phase, elapsedMs: window.vantle.elapsedMs, starved: starved.length, silent,
        worstOffsetMs: heard.length ? Math.max(...heard) : null, frames: window.vantle.frames };
    });
    await page.keyboard.press('Escape');
    return { hung: false, ...report, wallSeconds: (Date.now() - started) / 1000, complaints: browser.complaints };
  } catch (error) {
    return { hung: /does not answer/.test(error.message), error: error.message.slice(0, 400),
      wallSeconds: (Date.now() - started) / 1000 };
  } finally {
    await browser.close();
  }
}

for (const engine of engines) {
  let hangs = 0, failures = 0, starvedRuns = 0, worst = 0;
  for (let run = 1; run <= runs; ++run) {
    const result = await playOnce(engine);
    if (result.hung) hangs += 1;
    else if (result.error) failures += 1;
    if (result.starved) starvedRuns += 1;
    if (result.worstOffsetMs !== null && result.worstOffsetMs !== undefined) worst = Math.max(worst, result.worstOffsetMs);
    console.log(`${engine} run ${run}: ${JSON.stringify(result)}`);
  }
  console.log(`${engine}: ${runs} runs of ${seconds} s: ${hangs} hung, ${failures} failed otherwise, ` +
              `${starvedRuns} ran short of sound blocks, worst offset ${worst.toFixed(1)} ms`);
}
process.exit(0);

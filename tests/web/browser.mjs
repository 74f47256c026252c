// Shared by the page tests and the browser benchmark: the built page served on
// 127.0.0.1 by the project's own server, one of Debian's three browser engines, and a
// record of everything the page complains about.
//   chromium: headless, software WebGL 2 (SwiftShader), a fake sound output of its own.
//   firefox:  firefox-esr over WebDriver BiDi, headed (it offers WebGL 2 only with a
//             display: an X server of its own when none is set), llvmpipe; its sound
//             goes to a PulseAudio server of its own with a null sink, or, with
//             `sound: false`, nowhere, as on a machine without a sound device.
//   webkit:   WebKitGTK's MiniBrowser over WebDriver classic (webkit.mjs), headed as
//             firefox, its WebGL through ANGLE on llvmpipe, its sound as firefox's.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from '../../tools/web/serve.mjs';
import { launchWebKit } from './webkit.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webFolder = process.env.VANTLE_WEB_DIR || join(root, 'build-web');
export const desktopFolder = process.env.VANTLE_BUILD_DIR || join(root, 'build');

// The engines a test runs in: VANTLE_BROWSERS=chromium (or firefox, webkit, or a list)
// narrows them. The tests written for puppeteer's page run in `engines`; those that also
// run in WebKit, in `enginesWithWebKit`.
const chosen = process.env.VANTLE_BROWSERS && process.env.VANTLE_BROWSERS.split(',').filter(Boolean);
const pick = (offered) => (chosen ? offered.filter((engine) => chosen.includes(engine)) : offered);
export const engines = pick(['chromium', 'firefox']);
export const enginesWithWebKit = pick(['chromium', 'firefox', 'webkit']);

// The closed network here refuses every outside connection, so everything that would
// call out (updates, sync, field trials) is off; puppeteer gives each launch a new, empty
// profile folder of its own and removes it afterwards.
const chromiumArgs = [
  '--headless', '--no-sandbox', '--disable-gpu', '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-features=MediaRouter,OptimizationHints,Translate',
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
];
const firefoxPrefs = {
  'app.update.enabled': false,
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.enabled': false,
  'network.captive-portal-service.enabled': false,
  'extensions.update.enabled': false,
};

// Starts `command` and waits for `ready(output so far)` to give a value, or fails.
function startProcess(command, args, options, ready, what) {
  return new Promise((resolveStart, failStart) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
    let output = '';
    const timer = setTimeout(() => { child.kill(); failStart(new Error(`${what} did not start: ${output}`)); }, 20000);
    const poll = setInterval(() => look(''), 50);
    const look = (chunk) => {
      output += chunk;
      const value = ready(output);
      if (value === undefined) return;
      clearTimeout(timer);
      clearInterval(poll);
      resolveStart({ child, value });
    };
    child.stdout.on('data', look);
    child.stderr.on('data', look);
    child.on('error', (error) => { clearTimeout(timer); clearInterval(poll); failStart(error); });
    child.on('exit', (code) => { clearTimeout(timer); clearInterval(poll); failStart(new Error(`${what} ended (${code}): ${output}`)); });
  });
}

function stopProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => { child.once('exit', done); child.kill('SIGTERM'); });
}

// An X server of its own on a free display number, for a headed browser.
async function startXServer() {
  const { child, value } = await startProcess('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    {}, (output) => { const match = /(?:^|\n)(\d+)\n/.exec(output); return match ? `:${match[1]}` : undefined; }, 'Xvfb');
  return { display: value, stop: () => stopProcess(child) };
}

// A PulseAudio server of its own in a fresh folder, its one sink a null sink (the sound
// goes nowhere, with a real device's clock); the browser reaches it by PULSE_SERVER.
export async function startSoundServer() {
  const folder = mkdtempSync(join(tmpdir(), 'vantle-pulse-'));
  const socket = join(folder, 'native');
  const { child } = await startProcess('pulseaudio', [
    '-n', '--daemonize=no', '--use-pid-file=no', '--exit-idle-time=-1', '--disable-shm=yes', '--log-target=stderr',
    '-L', 'module-null-sink sink_name=vantle', '-L', `module-native-protocol-unix auth-anonymous=1 socket=${socket}`,
  ], { env: { ...process.env, HOME: folder, PULSE_RUNTIME_PATH: folder, XDG_CONFIG_HOME: folder, DISPLAY: '' } },
  () => (existsSync(socket) ? true : undefined), 'pulseaudio');
  return {
    server: `unix:${socket}`,
    stop: async () => { await stopProcess(child); rmSync(folder, { recursive: true, force: true }); },
  };
}

// Frames not held to the display's rate: each takes what drawing and compositing it take.
const unthrottledChromiumArgs = ['--disable-gpu-vsync', '--disable-frame-rate-limit'];
const unthrottledFirefoxPrefs = { 'layout.frame_rate': 1000 };

async function launch(engine, { width, height, sound, unthrottled, headScripts, extraPrefs, dumpio }) {
  const helpers = [];
  const stopHelpers = async () => { for (const helper of helpers.reverse()) await helper.stop(); };
  try {
    if (engine === 'chromium') {
      const browser = await puppeteer.launch({
        browser: 'chrome', executablePath: process.env.VANTLE_CHROMIUM || '/usr/bin/chromium',
        args: unthrottled ? [...chromiumArgs, ...unthrottledChromiumArgs] : chromiumArgs,
        headless: true, defaultViewport: { width, height },
      });
      return { browser, stopHelpers };
    }
    if (engine !== 'firefox' && engine !== 'webkit') throw new Error(`no browser engine named ${engine}`);
    let display = process.env.DISPLAY;
    if (!display) {
      const x = await startXServer();
      helpers.push(x);
      display = x.display;
    }
    let pulse = '';
    if (sound) {
      const server = await startSoundServer();
      helpers.push(server);
      pulse = server.server;
    }
    if (engine === 'webkit') return { ...await launchWebKit({ display, pulse, headScripts, unthrottled }), stopHelpers };
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: process.env.VANTLE_FIREFOX || '/usr/bin/firefox-esr',
      headless: false, defaultViewport: { width, height },
      extraPrefsFirefox: { ...firefoxPrefs, ...(unthrottled ? unthrottledFirefoxPrefs : {}), ...extraPrefs },
      dumpio,
      // Without a server the sound library finds no device, as on a machine without one.
      env: { ...process.env, DISPLAY: display, PULSE_SERVER: pulse || 'unix:/nonexistent', MOZ_CRASHREPORTER_DISABLE: '1' },
    });
    return { browser, stopHelpers };
  } catch (error) {
    await stopHelpers();
    throw error;
  }
}

// The browser, the server and a page with its complaints recorded. `close` ends them all;
// `allComplaints()` adds what the page recorded itself (window.vantle.errors) to them.
//   engine  'chromium', 'firefox' or 'webkit'
//   sound   firefox, webkit: a sound server to play into (default); false: none
//   unthrottled  frames not held to the display's rate (the benchmark)
//   folder  what the server serves (default: the web build)
//   extraPrefs, dumpio  firefox: more preferences, and its output passed on to ours
export async function openBrowser({ engine = 'chromium', width = 800, height = 600, sound = true, unthrottled = false,
  folder = webFolder, extraPrefs = {}, dumpio = false } = {}) {
  const complaints = [];
  // WebKit's driver sees neither the page's requests nor its scripts' start: the server
  // reports the failed requests and puts the tests' scripts first into the pages.
  const headScripts = [];
  const server = await startServer(folder, 0, engine !== 'webkit' ? {} : {
    headScript: () => headScripts.join('\n'),
    onError: (status, path) => complaints.push(`HTTP ${status}: ${path}`),
  });
  let launched;
  try {
    launched = await launch(engine, { width, height, sound, unthrottled, headScripts, extraPrefs, dumpio });
  } catch (error) {
    await server.close();
    throw error;
  }
  const { browser, stopHelpers } = launched;
  const page = launched.page || (await browser.pages())[0] || await browser.newPage();
  await page.setViewport({ width, height });
  if (engine !== 'webkit') {
    page.on('console', (message) => {
      if (message.type() === 'error') complaints.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => complaints.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) => complaints.push(`request failed: ${request.url()} ${request.failure()?.errorText}`));
    page.on('response', (response) => {
      if (response.status() >= 400) complaints.push(`HTTP ${response.status()}: ${response.url()}`);
    });
  }
  return {
    engine, browser, page, server, complaints,
    allComplaints: async () => [...complaints, ...(await page.evaluate(() => (window.vantle && window.vantle.errors) || []))
      .map((error) => `the page's own record: ${error}`)],
    close: async () => {
      await browser.close().catch(() => {});
      await stopHelpers();
      await server.close();
    },
  };
}

// Waits until `test` (run in the page on window.vantle) holds, or fails after `ms`. It
// asks in rounds of at most a minute: a single protocol call may not outlast puppeteer's
// protocol timeout (3 minutes), and an offline run of the whole show takes longer.
export async function waitForShow(page, test, ms, what) {
  const deadline = Date.now() + ms;
  try {
    for (;;) {
      const round = Math.min(60000, deadline - Date.now());
      try {
        // The test runs inside a guard: asked on a document whose scripts have not run yet
        // (window.vantle not there), it answers false instead of throwing, since a throw
        // would reach the page as an unhandled rejection, which the loading page counts as
        // its own failure.
        const asked = typeof test === 'function' ? `(${test})()` : `(${test})`;
        await page.waitForFunction(`(() => { try { return ${asked}; } catch (e) { return false; } })()`,
                                   { timeout: round, polling: 100 });
        return;
      } catch (error) {
        if (error.name !== 'TimeoutError' || Date.now() >= deadline) throw error;
      }
    }
  } catch (error) {
    const state = await answerWithin(page.evaluate(() => JSON.stringify({ ...window.vantle, drawn: Object.keys(window.vantle.drawn), frameTimes: undefined })), 20000)
      .catch((reason) => null);
    if (state === null) {
      // The page does not answer at all: a browser that hangs. Its stacks say on what.
      const stacks = writeBrowserStacks(page.browser(), what);
      throw new Error(`${what}: not reached in ${ms} ms; the page does not answer (${error.message}); ` +
                      `the browser's threads and stacks are in ${stacks}`);
    }
    throw new Error(`${what}: not reached in ${ms} ms; the page reports ${state}`);
  }
}

// `promise`, or a rejection once `ms` have passed without an answer.
function answerWithin(promise, ms) {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`no answer in ${ms} ms`)), ms); });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// The process ids of `pid` and all its descendants.
function processTree(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch { /* the process ended meanwhile */ }
  }
  const tree = [];
  for (const queue = [pid]; queue.length;) {
    const next = queue.shift();
    tree.push(next);
    queue.push(...(children.get(next) || []));
  }
  return tree;
}

const readOr = (path, fallback = '?') => { try { return readFileSync(path, 'utf8').trim(); } catch { return fallback; } };

// Writes every process of a browser that stopped answering, each thread with its state,
// the kernel function it waits in and its processor time, then gdb's stacks of all
// threads, into a file beside the web build's objects; prints the thread lists (not the
// stacks) to stderr, so the test's output shows them; returns the file's path.
export function writeBrowserStacks(browser, what) {
  const pid = browser.process()?.pid;
  const lines = [`== ${what}: the browser stopped answering`];
  if (!pid) return 'nowhere (no browser process of ours)';
  const report = [];
  for (const id of processTree(pid)) {
    const command = readOr(`/proc/${id}/cmdline`).replace(/\0/g, ' ').slice(0, 160);
    lines.push(`process ${id}: ${command}`);
    let tasks = [];
    try { tasks = readdirSync(`/proc/${id}/task`); } catch { continue; }
    for (const task of tasks) {
      const stat = readOr(`/proc/${id}/task/${task}/stat`, '');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cpuTicks = Number(fields[11]) + Number(fields[12]);
      lines.push(`  thread ${task} ${readOr(`/proc/${id}/task/${task}/comm`)}: state ${fields[0]}, ` +
                 `waits in ${readOr(`/proc/${id}/task/${task}/wchan`)}, ${cpuTicks} ticks`);
    }
    const gdb = spawnSync('gdb', ['-p', String(id), '-batch', '-nx', '-ex', 'set pagination off',
      '-ex', 'thread apply all bt 30'], { encoding: 'utf8', timeout: 60000, maxBuffer: 64 << 20 });
    report.push(`==== process ${id}: ${command}\n${gdb.stdout || ''}${gdb.error ? `gdb: ${gdb.error.message}` : ''}`);
  }
  const folder = join(root, 'build-web-obj', 'hangs');
  mkdirSync(folder, { recursive: true });
  const file = join(folder, `${new Date().toISOString().replace(/[:.]/g, '-')}-${pid}.txt`);
  writeFileSync(file, `${lines.join('\n')}\n\n${report.join('\n')}`);
  process.stderr.write(`${lines.join('\n')}\n(stacks: ${file})\n`);
  return file;
}

// Ends a running show as a viewer does, with Escape, and waits for its end.
export async function endWithEscape(page) {
  await page.keyboard.press('Escape');
  await waitForShow(page, () => window.vantle.phase === 'ended', 30000, 'the end after Escape');
}

// What the tests ask of a form control, by selector.
export const isChecked = (page, selector) => page.$eval(selector, (control) => control.checked);
export const inputValue = (page, selector) => page.$eval(selector, (control) => control.value);
export const isVisible = (page, selector) =>
  page.$eval(selector, (element) => !element.hidden && element.getClientRects().length > 0);
// Ticks a checkbox (as a click does) unless it is ticked already.
export async function check(page, selector) {
  if (!(await isChecked(page, selector))) await page.click(selector);
}

// Answers the live page's setup form as a viewer would (windowed: a test browser has no
// screen to fill; the sound on) and waits until the show has drawn past `showMs`.
export async function launchShow(page, showMs) {
  await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
  await check(page, '[data-id="1009"]');
  await page.click('[data-id="1004"]');
  await waitForShow(page, `window.vantle.elapsedMs > ${showMs}`, 180000, `show time ${showMs} ms`);
}

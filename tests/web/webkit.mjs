// WebKitGTK, the engine of Safari, for the browser tests: Debian's MiniBrowser driven over
// WebDriver classic by WebKitWebDriver, headed on the X server given, its sound to the
// PulseAudio server given. It offers the few calls of a puppeteer page the tests make.
// WebDriver classic has no console or network channel and no script run before the page's
// own: the page keeps its own errors (page_errors.js), the test server reports error
// statuses and puts scripts into the pages it serves (serve.mjs).
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { createServer } from 'node:net';

const miniBrowser = process.env.VANTLE_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';
const keys = { Escape: '\uE00C', Enter: '\uE007' };
// A WebDriver call that takes longer than this means the browser stopped answering.
const answerMs = 150000;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function freePort() {
  return new Promise((done, failed) => {
    const probe = createServer();
    probe.once('error', failed);
    probe.listen(0, '127.0.0.1', () => { const { port } = probe.address(); probe.close(() => done(port)); });
  });
}

// Turns a function and its arguments, or an expression, into a WebDriver script.
const scriptOf = (test) => (typeof test === 'function' ? `return (${test}).apply(null, arguments);` : `return (${test});`);

function timeoutError(message) {
  const error = new Error(message);
  error.name = 'TimeoutError';
  return error;
}

// Starts the driver and a browser session; resolves to { browser, page }.
//   display, pulse    the X server and sound server (PULSE_SERVER) MiniBrowser uses
//   headScripts       the list whose sources the test server puts first into each page
//   unthrottled       frames not held to the display's rate
export async function launchWebKit({ display, pulse, headScripts, unthrottled }) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, DISPLAY: display, PULSE_SERVER: pulse || 'unix:/nonexistent' },
  });
  let output = '';
  driver.stdout.on('data', (chunk) => { output = (output + chunk).slice(-4000); });
  driver.stderr.on('data', (chunk) => { output = (output + chunk).slice(-4000); });
  const base = `http://127.0.0.1:${port}`;

  async function call(method, path, body) {
    let response;
    try {
      response = await fetch(base + path, {
        method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body),
        signal: AbortSignal.timeout(answerMs),
      });
    } catch (error) {
      if (error.name === 'TimeoutError') throw new Error(`WebKit did not answer ${method} ${path} in ${answerMs} ms`);
      throw error;
    }
    const answer = await response.json();
    if (response.status >= 400) {
      const { error, message } = answer.value || {};
      const failure = new Error(`WebKitWebDriver ${method} ${path}: ${error}: ${message}`);
      if (error === 'script timeout') failure.name = 'TimeoutError';
      throw failure;
    }
    return answer.value;
  }

  let session;
  const started = Date.now();
  for (;;) {
    try {
      session = await call('POST', '/session', { capabilities: { alwaysMatch: {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': {
          binary: miniBrowser,
          // Without the 60 Hz preference, frames follow as fast as they are drawn.
          args: ['--automation', ...(unthrottled ? ['--features=-PreferPageRenderingUpdatesNear60FPS'] : [])],
        },
      } } });
      break;
    } catch (error) {
      if (error.cause?.code !== 'ECONNREFUSED' || Date.now() - started > 20000 || driver.exitCode !== null) {
        driver.kill();
        throw new Error(`WebKitWebDriver did not start a session: ${error.message}\n${output}`);
      }
      await sleep(100);
    }
  }
  const at = `/session/${session.sessionId}`;
  await call('POST', `${at}/timeouts`, { script: answerMs - 10000 });

  const evaluate = (test, ...args) => call('POST', `${at}/execute/sync`, { script: scriptOf(test), args });
  const find = async (selector) => ({ [elementKey]: (await call('POST', `${at}/element`, { using: 'css selector', value: selector }))[elementKey] });

  const page = {
    browser: () => browser,
    goto: (url) => call('POST', `${at}/url`, { url }),
    title: () => call('GET', `${at}/title`),
    evaluate,
    // Scripts for the next pages served (the test server puts them first into each).
    evaluateOnNewDocument: async (source, ...args) => {
      headScripts.push(typeof source === 'function' ? `(${source}).apply(null, ${JSON.stringify(args)});` : source);
    },
    async waitForFunction(test, { timeout = 30000, polling = 100 } = {}) {
      const deadline = Date.now() + timeout;
      for (;;) {
        const value = await evaluate(test);
        if (value) return value;
        if (Date.now() >= deadline) throw timeoutError(`waiting failed: ${timeout} ms exceeded`);
        await sleep(polling);
      }
    },
    async $eval(selector, action, ...args) {
      return call('POST', `${at}/execute/sync`, { script: scriptOf(action), args: [await find(selector), ...args] });
    },
    // WebDriver's element click: a real click, which counts as the viewer's gesture.
    async click(selector) {
      const element = await find(selector);
      await call('POST', `${at}/element/${element[elementKey]}/click`, {});
    },
    keyboard: {
      press: (key) => call('POST', `${at}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions: [
        { type: 'keyDown', value: keys[key] || key }, { type: 'keyUp', value: keys[key] || key }] }] }),
    },
    // Sizes the window so that the page gets `width` x `height`.
    async setViewport({ width, height }) {
      for (let tries = 0; tries < 3; ++tries) {
        const [inner, outer] = await Promise.all([evaluate(() => [innerWidth, innerHeight]), call('GET', `${at}/window/rect`)]);
        if (inner[0] === width && inner[1] === height) return;
        await call('POST', `${at}/window/rect`, { width: outer.width + width - inner[0], height: outer.height + height - inner[1] });
      }
    },
    async screenshot({ path }) {
      writeFileSync(path, Buffer.from(await call('GET', `${at}/screenshot`), 'base64'));
    },
  };
  const browser = {
    process: () => driver,
    async close() {
      await call('DELETE', at).catch(() => {});
      if (driver.exitCode === null && driver.signalCode === null)
        await new Promise((done) => { driver.once('exit', done); driver.kill('SIGTERM'); });
    },
  };
  return { browser, page };
}

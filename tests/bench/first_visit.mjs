// A first visit to the page in chromium, on a link emulated at 10 Mbit/s each way with
// 40 ms round trips, served by the project's server (the build's brotli forms, which
// chromium takes): what the visit downloads by part, as sent (the service worker's own
// requests included) and as the same files' gzip forms would weigh; and how long the viewer
// waits: from the address entered to the setup form on screen, and from Launch to the
// show's first frame. Prints figures; fails nothing.
//   node tests/bench/first_visit.mjs [ROUNDS]     (default 3; each round a new browser)
import { existsSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { launchShow, openBrowser, waitForShow, webFolder } from '../web/browser.mjs';

const rounds = Number(process.argv[2] || 3);
const link = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
const megabytes = (bytes) => (bytes / 1e6).toFixed(3);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The part of the download a file belongs to.
function part(url) {
  const name = new URL(url).pathname.split('/').pop();
  if (name === 'vantle.data') return 'data';
  if (name === 'vantle.wasm') return 'wasm';
  return 'rest';
}

// Every request of the page and of the workers it starts, by id, with the bytes each
// took on the wire (headers and compressed body).
async function recordTraffic(browser, page) {
  const sent = new Map();
  const watch = async (session) => {
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', link);
    session.on('Network.responseReceived', ({ requestId, response }) => {
      sent.set(requestId, { url: response.url, bytes: 0, fromCache: response.fromDiskCache || response.fromServiceWorker });
    });
    session.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
      if (sent.has(requestId)) sent.get(requestId).bytes = encodedDataLength;
    });
  };
  await watch(await page.createCDPSession());
  // The service worker downloads from a target of its own.
  browser.on('targetcreated', async (target) => {
    if (target.type() !== 'service_worker') return;
    try {
      await watch(await target.createCDPSession());
    } catch { /* ended before it could be watched */ }
  });
  return sent;
}

// The size of the build's gzip form of the file at `url`, if it has one.
function gzipSize(url) {
  const path = join(webFolder, decodeURIComponent(new URL(url).pathname).replace(/\/$/, '/index.html'));
  return existsSync(`${path}.gz`) ? statSync(`${path}.gz`).size : null;
}

const results = [];
for (let round = 1; round <= rounds; round++) {
  const browser = await openBrowser({ engine: 'chromium' });
  try {
    const { page } = browser;
    const sent = await recordTraffic(browser.browser, page);
    // The form is on screen at the first animation frame that finds it shown.
    await page.evaluateOnNewDocument(() => {
      const look = () => {
        const form = document.getElementById('setup');
        if (form && !form.hidden) window.formShownAt = performance.now();
        else requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    await page.goto(browser.server.url, { waitUntil: 'domcontentloaded' });
    await waitForShow(page, () => window.formShownAt !== undefined, 120000, 'the setup form');
    const formMs = await page.evaluate(() => window.formShownAt);
    await page.evaluate(() => {
      document.querySelector('[data-id="1004"]').addEventListener('click', () => { window.launchedAt = performance.now(); },
        { capture: true });
      const progress = window.Module.vantleProgress;
      window.Module.vantleProgress = (...args) => {
        if (window.firstFrameAt === undefined) window.firstFrameAt = performance.now();
        progress(...args);
      };
    });
    await launchShow(page, 0);
    const firstFrameMs = await page.evaluate(() => window.firstFrameAt - window.launchedAt);
    // What the service worker fetches once the program has started belongs to the visit.
    await new Promise((done) => setTimeout(done, 3000));
    const parts = { data: 0, wasm: 0, rest: 0 };
    const gzipped = { data: 0, wasm: 0, rest: 0 };
    for (const request of sent.values()) {
      if (request.fromCache) continue;
      parts[part(request.url)] += request.bytes;
      gzipped[part(request.url)] += gzipSize(request.url) ?? request.bytes;
    }
    results.push({ parts, gzipped, formMs, firstFrameMs });
    console.log(`round ${round}: as sent: data ${megabytes(parts.data)} MB, wasm ${megabytes(parts.wasm)} MB, ` +
                `rest ${megabytes(parts.rest)} MB; form on screen ${(formMs / 1000).toFixed(2)} s, ` +
                `first frame ${(firstFrameMs / 1000).toFixed(2)} s after Launch`);
    await waitForShow(page, () => window.vantle.frames > 0, 60000, 'a frame');
  } finally {
    await browser.close();
  }
}
const all = (key) => results.map((result) => result[key]);
const download = (kind) => {
  const of = (key) => megabytes(median(results.map((result) => (key ? result[kind][key]
    : result[kind].data + result[kind].wasm + result[kind].rest))));
  return `${of()} MB (data ${of('data')}, wasm ${of('wasm')}, rest ${of('rest')})`;
};
console.log(`first visit at 10 Mbit/s, 40 ms round trips, chromium, median of ${rounds}:`);
console.log(`  downloaded, as sent   ${download('parts')}`);
console.log(`  the same, gzipped     ${download('gzipped')}`);
console.log(`  form on screen        ${(median(all('formMs')) / 1000).toFixed(2)} s after the address`);
console.log(`  first frame           ${(median(all('firstFrameMs')) / 1000).toFixed(2)} s after Launch`);

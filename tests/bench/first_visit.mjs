// A first visit to the page in chromium, on a link emulated at 10 Mbit/s each way with
// 40 ms round trips, served by the project's server (gzip where the browser takes it):
// what the visit downloads, file by file as sent (the service worker's own requests
// included), and how long the viewer waits: from the address entered to the setup form
// on screen, and from Launch to the show's first frame. Prints figures; fails nothing.
//   node tests/bench/first_visit.mjs [ROUNDS]     (default 3; each round a new browser)
import { launchShow, openBrowser, waitForShow } from '../web/browser.mjs';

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
    for (const request of sent.values()) if (!request.fromCache) parts[part(request.url)] += request.bytes;
    results.push({ parts, formMs, firstFrameMs });
    console.log(`round ${round}: data ${megabytes(parts.data)} MB, wasm ${megabytes(parts.wasm)} MB, ` +
                `rest ${megabytes(parts.rest)} MB; form on screen ${(formMs / 1000).toFixed(2)} s, ` +
                `first frame ${(firstFrameMs / 1000).toFixed(2)} s after Launch`);
    await waitForShow(page, () => window.vantle.frames > 0, 60000, 'a frame');
  } finally {
    await browser.close();
  }
}
const all = (key) => results.map((result) => result[key]);
const whole = median(results.map(({ parts }) => parts.data + parts.wasm + parts.rest));
console.log(`first visit at 10 Mbit/s, 40 ms round trips, chromium, median of ${rounds}:`);
console.log(`  downloaded   ${megabytes(whole)} MB gzipped (data ${megabytes(median(results.map((r) => r.parts.data)))}, ` +
            `wasm ${megabytes(median(results.map((r) => r.parts.wasm)))}, rest ${megabytes(median(results.map((r) => r.parts.rest)))})`);
console.log(`  form on screen        ${(median(all('formMs')) / 1000).toFixed(2)} s after the address`);
console.log(`  first frame           ${(median(all('firstFrameMs')) / 1000).toFixed(2)} s after Launch`);

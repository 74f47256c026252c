// Loading the page: the status line counts the program's and the data's download up in
// percent; a file the server refuses, or anything else that goes wrong while loading,
// ends on a message that names it, with a button that tries again, which then loads the
// show. Screenshots go to build/web-screens/ for a look by eye.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { desktopFolder, engines, isVisible, openBrowser, waitForShow } from './browser.mjs';

const screens = join(desktopFolder, 'web-screens');
mkdirSync(screens, { recursive: true });

// Every text the status line shows, from the page's start.
function recordStatus(page) {
  return page.evaluateOnNewDocument(() => {
    window.statusSeen = [];
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      const note = () => window.statusSeen.push(status.textContent);
      note();
      new MutationObserver(note).observe(status, { childList: true, characterData: true, subtree: true });
    });
  });
}

// What goes wrong, what the message names, and what the browser complains of.
const failures = [
  { what: 'the data refused', refuse: 'vantle.data', says: 'vantle.data: the server answered 503', complains: /vantle\.data|503/ },
  { what: 'the program refused', refuse: 'vantle.wasm', says: 'vantle.wasm: the server answered 503', complains: /vantle\.wasm|503/ },
  { what: 'the program\'s script refused', refuse: 'vantle.js', says: 'vantle.js: it could not be loaded', complains: /vantle\.js|503/ },
  { what: 'a promise rejected while loading', says: 'a rejection while loading', complains: /a rejection while loading/,
    prepare: () => document.addEventListener('DOMContentLoaded', () => {
      if (!sessionStorage.getItem('rejected')) {
        sessionStorage.setItem('rejected', '1');
        Promise.reject(new Error('a rejection while loading'));
      }
    }) },
];

for (const engine of engines) test(`loading counts up, and a failure says what with a retry (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  const { page, server } = browser;
  try {
    await recordStatus(page);
    for (const failure of failures) {
      if (failure.prepare) await page.evaluateOnNewDocument(failure.prepare);
      if (failure.refuse) server.refusing.add(failure.refuse);
      browser.complaints.length = 0;
      await page.goto(server.url);
      await waitForShow(page, () => window.vantle.phase === 'failed', 60000, `the failure with ${failure.what}`);
      const message = await page.$eval('.message p', (words) => words.textContent);
      assert.ok(message.startsWith('The show could not be loaded') && message.includes(failure.says),
        `${failure.what}: the page says "${message}"`);
      assert.equal(await page.$eval('.message button', (button) => button.textContent), 'Try again');
      assert.equal(await isVisible(page, '.message button'), true);
      if (failure.refuse === 'vantle.data') await page.screenshot({ path: join(screens, `loading-failed-${engine}.png`) });
      // Nothing else is complained of.
      for (const complaint of browser.complaints) assert.match(complaint, failure.complains, failure.what);

      server.refusing.clear();
      await page.evaluate(() => { window.statusSeen = []; });
      await page.click('.message button');
      await waitForShow(page, () => window.vantle.phase === 'setup', 120000, `the form after trying again (${failure.what})`);
      assert.equal(await page.$('.message'), null);
    }
    // A load as it comes: the figures count up to the start. From 127.0.0.1 chromium can take
    // the whole download in one progress event, so there it comes at 4 MiB/s.
    browser.complaints.length = 0;
    if (engine === 'chromium') await page.emulateNetworkConditions({ download: 4 << 20, upload: 4 << 20, latency: 5 });
    await page.goto(server.url);
    await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the form');
    const seen = await page.evaluate(() => window.statusSeen);
    const figures = seen.map((text) => /^Downloading the show: (\d+) %$/.exec(text)).filter(Boolean).map((match) => Number(match[1]));
    console.log(`${engine}: the status line said ${seen.length} things, ${figures.length} of them figures: ` +
                `${figures.slice(0, 3).join(', ')} ... ${figures.slice(-3).join(', ')}; then "${seen.filter((text) => !/%/.test(text)).slice(-2).join('", "')}"`);
    assert.ok(figures.length >= 2, `too few figures: ${JSON.stringify(seen)}`);
    assert.deepEqual(figures, [...figures].sort((a, b) => a - b), 'the figures go back');
    assert.ok(figures.every((figure) => figure >= 0 && figure < 100));
    assert.ok(seen.includes('Starting the show…'), JSON.stringify(seen));
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// A screenshot of the figure for a look: the data comes slowly (chromium's network throttling).
test('the loading figure as a slow connection shows it (chromium)', async () => {
  const browser = await openBrowser({ engine: 'chromium', width: 360, height: 640 });
  const { page, server } = browser;
  try {
    await page.emulateNetworkConditions({ download: 512 * 1024, upload: 512 * 1024, latency: 20 });
    await page.goto(server.url);
    await waitForShow(page, () => /\d+ %/.test(document.getElementById('status').textContent) &&
      Number(/(\d+) %/.exec(document.getElementById('status').textContent)[1]) >= 20, 60000, 'a figure of 20 % or more');
    await page.screenshot({ path: join(screens, 'loading-360x640-chromium.png') });
    await page.emulateNetworkConditions(null);
    await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the form');
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

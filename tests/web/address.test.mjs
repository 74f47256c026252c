// An address the show cannot use is refused on the page: the viewer reads why, the run
// ends with exit status 2 (as the capture tool's wrong options do) and nothing is drawn.
// The full table of bad addresses is tests/shell/offline_options.cpp; these rows show that
// each kind of refusal reaches the page, and the largest good values work in WebAssembly.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { engines, openBrowser, waitForShow } from './browser.mjs';

const badAddresses = [
  ['?at=3000&size=800x600abc', 'size wants WIDTHxHEIGHT between 16 and 8192'],
  ['?at=3000&seed=-1', 'seed wants a whole number from 0 to 4294967295, not "-1"'],
  ['?at=166501', 'past the end of the show'],
  ['?fps=30', 'no at given'],
  ['?at=1,2,3&size=8192x8192', 'at takes at most 2 different show times'],
  ['?at=3000&at=4000', 'at is given twice'],
];

for (const engine of engines) test(`bad addresses are refused on the page (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  const { page } = browser;
  try {
    for (const [query, reason] of badAddresses) {
      await page.goto(browser.server.url + query);
      await waitForShow(page, () => window.vantle.exitCode !== null, 120000, `the refusal of ${query}`);
      const state = await page.evaluate(() => ({
        phase: window.vantle.phase, exitCode: window.vantle.exitCode, frames: window.vantle.frames,
        message: document.querySelector('.message')?.textContent ?? '',
        status: document.getElementById('status').textContent,
      }));
      assert.equal(state.phase, 'failed', query);
      assert.equal(state.exitCode, 2, query);
      assert.equal(state.frames, 0, query);
      assert.ok(state.message.includes(reason), `${query}: the page says "${state.message}"`);
      assert.equal(state.status, '', `${query}: the status line says "${state.status}"`);
    }
    // The largest values are taken (the readers count in 64 bits, also in WebAssembly).
    await page.goto(`${browser.server.url}?at=0&seed=4294967295&size=16x16&fps=1000`);
    await waitForShow(page, () => window.vantle.exitCode !== null, 120000, 'an offline run of the largest values');
    assert.deepEqual(await page.evaluate(() => [window.vantle.exitCode, Object.keys(window.vantle.drawn)]), [0, ['0']]);
    // The program says why on the console too, as a warning, never as an error.
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// An address the show cannot use is refused on the page: the viewer reads why, the run
// ends with exit status 2 (as the capture tool's wrong options do) and nothing is drawn.
// The full table of bad addresses is tests/shell/offline_options.cpp; these rows show that
// each kind of refusal reaches the page, and the largest good values work in WebAssembly.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { engines, openBrowser, waitForShow } from './browser.mjs';

// The address is the link's writer's text: the page names the parameter and what it takes,
// and never shows that text again.
const badAddresses = [
  ['?at=3000&size=Call+0800+now', 'size wants WIDTHxHEIGHT between 16 and 4096'],
  ['?at=3000&size=8192x8192', 'size wants WIDTHxHEIGHT between 16 and 4096'],
  ['?at=3000&seed=Call-0800', 'seed wants a whole number from 0 to 4294967295'],
  ['?at=166501', 'past the end of the show'],
  ['?fps=30', 'no at given'],
  ['?at=1,2,3,4,5,6&size=4096x4096', 'at takes at most 5 different show times'],
  ['?at=3000&at=4000', 'at is given twice'],
  ['?at=3000&Call+0800=now', 'no other parameter'],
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
      assert.ok(!/Call|0800|"/.test(state.message), `${query}: the page repeats the address: "${state.message}"`);
      assert.equal(state.status, '', `${query}: the status line says "${state.status}"`);
    }
    // The largest values are taken (the readers count in 64 bits, also in WebAssembly).
    await page.goto(`${browser.server.url}?at=0&seed=4294967295&size=4096x4096&fps=1000`);
    await waitForShow(page, () => window.vantle.exitCode !== null, 120000, 'an offline run of the largest values');
    assert.deepEqual(await page.evaluate(() => [window.vantle.exitCode, Object.keys(window.vantle.drawn),
      window.vantle.drawn[0]?.rgb.length]), [0, ['0'], 4096 * 4096 * 3]);
    // The program says why on the console too, as a warning, never as an error.
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

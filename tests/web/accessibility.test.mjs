// The page for every viewer: axe-core (npm) finds no serious or critical fault on the
// setup form (at 800x600 and on a phone upright), over a message box and on the running
// show, in each engine; and a message box's keyboard: the focus on its first button and
// kept there, Tab round its buttons, Enter pressing the focused one, Escape the one that
// cancels (OK where it is alone; a Yes/No box has none).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { check, enginesWithWebKit, openBrowser, waitForShow } from './browser.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// axe-core's serious and critical findings on the page as it stands, as "rule: nodes" lines.
async function axeFaults(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate((source) => { (0, eval)(source); }, axeSource);
  const found = await page.evaluate(async () => {
    const results = await window.axe.run(document, { resultTypes: ['violations'] });
    return results.violations.filter(({ impact }) => impact === 'serious' || impact === 'critical')
      .map(({ id, impact, nodes }) => `${id} (${impact}): ${nodes.map((node) => node.target.join(' ')).join(', ')}`);
  });
  return found;
}

const openBox = (page, yesNo) => page.evaluate((both) => {
  window.boxAnswer = undefined;
  window.Module.vantleMessageBox('The text of the box.', 'Info', both).then((answer) => { window.boxAnswer = answer; });
}, yesNo);

for (const engine of enginesWithWebKit) test(`axe-core finds no serious or critical fault: the form, a box, the show (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  const { page } = browser;
  try {
    await page.goto(browser.server.url);
    await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
    assert.deepEqual(await axeFaults(page), [], 'the form at 800x600');
    await openBox(page, true);
    assert.deepEqual(await axeFaults(page), [], 'a Yes/No box over the form');
    await page.click('#box-buttons button');
    await waitForShow(page, () => window.boxAnswer === true, 10000, 'the box answered');
    await check(page, '[data-id="1009"]');
    await page.click('[data-id="1004"]');
    await waitForShow(page, () => window.vantle.elapsedMs > 500, 180000, 'the show');
    assert.deepEqual(await axeFaults(page), [], 'the running show');
    if (engine !== 'webkit') {
      await page.setViewport({ width: 360, height: 640 });
      await page.reload();
      await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form on a phone');
      assert.deepEqual(await axeFaults(page), [], 'the form at 360x640');
    }
    assert.deepEqual(await browser.allComplaints(), []);
  } finally {
    await browser.close();
  }
});

// Each case: the box's kind, the keys pressed once it is up, and the answer they give
// (undefined: the box is still up).
const boxCases = [
  { name: 'Enter on an OK box', yesNo: false, keys: ['Enter'], answer: true },
  { name: 'Escape on an OK box', yesNo: false, keys: ['Escape'], answer: true },
  { name: 'Enter on Yes', yesNo: true, keys: ['Enter'], answer: true },
  { name: 'Tab to No, Enter', yesNo: true, keys: ['Tab', 'Enter'], answer: false },
  { name: 'Tab twice goes round to Yes', yesNo: true, keys: ['Tab', 'Tab', 'Enter'], answer: true },
  { name: 'Escape on a Yes/No box does nothing', yesNo: true, keys: ['Escape'], answer: undefined },
];

for (const engine of enginesWithWebKit) test(`a message box answers its keys and keeps the focus (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  const { page } = browser;
  try {
    await page.goto(browser.server.url);
    await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
    for (const { name, yesNo, keys, answer } of boxCases) {
      await openBox(page, yesNo);
      assert.equal(await page.evaluate(() => document.activeElement.textContent), yesNo ? 'Yes' : 'OK', `${name}: the focus`);
      for (const key of keys) await page.keyboard.press(key);
      await new Promise((done) => setTimeout(done, 200));
      const state = await page.evaluate(() => ({ answer: window.boxAnswer ?? 'none', up: !document.getElementById('box').hidden }));
      assert.deepEqual(state, { answer: answer ?? 'none', up: answer === undefined }, name);
      // The focus moved elsewhere (as a click there moves it) comes back to the box. Not in
      // firefox: on an X server without a window manager its window never has the system
      // focus, and without it the page gets no focus events.
      if (answer === undefined && engine !== 'firefox') {
        await page.evaluate(() => document.getElementById('canvas').focus());
        assert.equal(await page.evaluate(() => document.getElementById('box').contains(document.activeElement)), true,
          `${name}: the focus left the box`);
      }
      if (answer === undefined) await page.click('#box-buttons button');
      assert.equal(await page.evaluate(() => window.vantle.phase), 'setup', `${name}: the keys reached the form`);
    }
    assert.deepEqual(await browser.allComplaints(), []);
  } finally {
    await browser.close();
  }
});

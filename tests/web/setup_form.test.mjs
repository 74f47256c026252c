// The page's setup form as the desktop's setup dialog: its controls in the template's order
// with the template's texts, kinds and places (read from resources/setup_dialog.ui, the
// dialog units of each control); Quit, Escape and the close box; Enter in the Gamma box;
// leaving fullscreen ends the show (chromium); a box and the form inside fullscreen, and a
// Launch after a box; and a phone held either way without the Fullscreen API (chromium's
// mobile emulation with touch): the form fits without sideways scrolling and works by tap,
// the picture stays 4:3 with bars, and the control in the corner ends the show once it is
// seen. Screenshots go to build/web-screens/ for a look by eye.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { check, desktopFolder, endWithEscape, engines, isVisible, openBrowser, root, waitForShow } from './browser.mjs';

const screens = join(desktopFolder, 'web-screens');
mkdirSync(screens, { recursive: true });

// The dialog template's controls in order: kind, id (null for none), text, rectangle in
// dialog units, and whether its text stands left of its button.
function templateControls() {
  const ui = readFileSync(join(root, 'resources/setup_dialog.ui'), 'utf8');
  const kinds = { GtkRadioButton: 'radio', GtkCheckButton: 'check', GtkEntry: 'edit', GtkButton: 'push' };
  const controls = [];
  const child = /<!--[^>]*?(\d+), (\d+), (\d+) x (\d+) units -->\s*<child>\s*<object class="(\w+)"(?: id="control-(\d+)")?>([\s\S]*?)<\/child>/g;
  for (const [, x, y, w, h, gtkClass, id, body] of ui.matchAll(child)) {
    const label = /<property name="label">([^<]*)<\/property>/.exec(body);
    const kind = kinds[gtkClass] || (label ? 'group' : 'picture');
    controls.push({ kind, id: id || null, text: label ? label[1] : '', rect: [x, y, w, h].map(Number),
      leftText: body.includes('"left-text"') });
  }
  return controls;
}

// The same of the page's form, with each rectangle measured in dialog units of the form.
function pageControls(page) {
  return page.evaluate(() => {
    const client = document.querySelector('#setup .client');
    const box = client.getBoundingClientRect();
    const ux = box.width / 228, uy = box.height / 162;
    return [...client.querySelectorAll('.control')].map((element) => {
      const kind = ['radio', 'check', 'edit', 'push', 'group', 'picture'].find((name) => element.classList.contains(name));
      const idHolder = element.dataset.id ? element : kind !== 'group' && element.querySelector('[data-id]');
      const rect = element.getBoundingClientRect();
      const input = kind !== 'group' && element.querySelector('input');
      const text = element.querySelector(kind === 'group' ? 'legend' : 'span');
      return {
        kind, id: idHolder ? idHolder.dataset.id : null,
        text: kind === 'edit' ? '' : (kind === 'group' ? text : element).textContent.trim(),
        rect: [(rect.left - box.left) / ux, (rect.top - box.top) / uy, rect.width / ux, rect.height / uy],
        leftText: !!(input && text && text.getBoundingClientRect().right <= input.getBoundingClientRect().left),
      };
    });
  });
}

async function openForm(engine, options = {}) {
  const browser = await openBrowser({ engine, ...options });
  await browser.page.goto(browser.server.url);
  await waitForShow(browser.page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
  return browser;
}

for (const engine of engines) test(`the form is the dialog's template (${engine})`, async () => {
  const browser = await openForm(engine);
  const { page } = browser;
  try {
    const template = templateControls();
    assert.equal(template.length, 15, 'the template as read from setup_dialog.ui');
    // Each group box holds the controls it frames: the page has them in the template's
    // order but with each group just before its controls.
    const key = ({ kind, id, text }) => `${kind} ${id} ${text}`;
    const placed = await pageControls(page);
    const form = template.map((control) => placed.find((candidate) => key(candidate) === key(control)) || {});
    const summary = (controls) => controls.map(({ kind, id, text, leftText }) => ({ kind, id, text, leftText }));
    assert.deepEqual(summary(form), summary(template));
    const tabStops = (controls) => controls.filter(({ kind }) => kind !== 'group' && kind !== 'picture').map(key);
    assert.deepEqual(tabStops(placed), tabStops(template));
    assert.equal(placed.length, template.length);
    for (let i = 0; i < template.length; ++i)
      form[i].rect.forEach((value, at) => assert.ok(Math.abs(value - template[i].rect[at]) < 0.75,
        `${template[i].text || template[i].kind}: ${form[i].rect.map((v) => v.toFixed(2))} against ${template[i].rect}`));
    assert.equal(await page.$eval('#setup-caption', (caption) => caption.textContent), 'Brackwater Tessel 1.2');
    // The focus starts on the first tab stop, the Gamma box; Enter there launches nothing.
    assert.equal(await page.evaluate(() => document.activeElement.dataset.id), '1026');
    await page.keyboard.press('Enter');
    await new Promise((done) => setTimeout(done, 500));
    assert.equal(await page.evaluate(() => window.vantle.phase), 'setup');
    await page.screenshot({ path: join(screens, `form-800x600-${engine}.png`) });
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// Each way out of the form ends the page before any window: exit status 0, no frame.
for (const engine of engines) test(`Quit, Escape and the close box end the page without a show (${engine})`, async () => {
  const browser = await openForm(engine);
  const { page } = browser;
  const ways = {
    Quit: () => page.click('[data-id="1005"]'),
    Escape: () => page.keyboard.press('Escape'),
    'the close box': () => page.click('#setup .close-box'),
  };
  try {
    let first = true;
    for (const [way, act] of Object.entries(ways)) {
      if (!first) {
        await page.reload();
        await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form again');
      }
      first = false;
      await check(page, '[data-id="1009"]');
      await act();
      await waitForShow(page, () => window.vantle.phase === 'ended', 30000, `the end after ${way}`);
      const state = await page.evaluate(() => ({ exitCode: window.vantle.exitCode, frames: window.vantle.frames,
        form: !document.getElementById('setup').hidden }));
      assert.deepEqual(state, { exitCode: 0, frames: 0, form: false }, way);
    }
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// In fullscreen the browser keeps Escape to leave fullscreen: leaving it is the viewer's
// Escape and ends the show. In chromium only: firefox on an X server without a window
// manager never has the focus, and refuses fullscreen to an unfocused page.
test('leaving fullscreen ends the show (chromium)', async () => {
  const browser = await openForm('chromium');
  const { page } = browser;
  try {
    await page.click('[data-id="1004"]');
    await waitForShow(page, () => window.vantle.elapsedMs > 500 && document.fullscreenElement === document.documentElement,
      120000, 'the show in fullscreen');
    await page.evaluate(() => document.exitFullscreen());
    await waitForShow(page, () => window.vantle.phase === 'ended', 30000, 'the end after leaving fullscreen');
    assert.equal(await page.evaluate(() => window.vantle.exitCode), 0);
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// Whether `selector` is seen: shown, inside the fullscreen element where there is one, and
// on top at its middle.
function seen(page, selector) {
  return page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    const screen = document.fullscreenElement;
    return !element.hidden && box.width > 0 && (!screen || screen.contains(element)) && !!top && element.contains(top);
  });
}

// The show's window cannot be made (WebGL 2 refused when the show asks for it, as a
// browser that has switched it off does): its box comes up over everything, inside
// fullscreen; the form comes back after it, the control that ends the show does not; the
// viewer leaving fullscreen over the box ends nothing; and the next Launch, with WebGL 2
// there again, plays a fresh show. Firefox here refuses fullscreen to its unfocused page:
// there the same runs in the window.
for (const engine of engines) test(`a box and the form show inside fullscreen, and a Launch after a box plays a fresh show (${engine})`, async () => {
  const browser = await openBrowser({ engine });
  const { page } = browser;
  const fullscreen = engine === 'chromium';
  try {
    await page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' && window.refuseWebGL2 ? null : getContext.call(this, kind, ...rest);
      };
    });
    await page.goto(browser.server.url);
    await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
    await page.evaluate(() => { window.refuseWebGL2 = true; });
    const boxAfterLaunch = async (what) => {
      await page.click('[data-id="1004"]');
      await waitForShow(page, () => !document.getElementById('box').hidden, 60000, what);
      if (fullscreen)
        await waitForShow(page, () => document.fullscreenElement === document.documentElement, 10000, `${what} in fullscreen`);
      assert.equal(await seen(page, '#box'), true, `${what} is not seen`);
      assert.equal(await page.$eval('#box-text', (text) => text.textContent), "Can't create GL Rendering Context.");
      assert.equal(await isVisible(page, '#end-show'), false, `${what}: the control that ends the show is there`);
    };
    await boxAfterLaunch('the box');
    await page.screenshot({ path: join(screens, `box-fullscreen-${engine}.png`) });
    await page.click('#box-buttons button');
    await waitForShow(page, () => window.vantle.phase === 'setup', 30000, 'the form after the box');
    assert.equal(await seen(page, '#setup'), true, 'the form after the box is not seen');
    assert.equal(await isVisible(page, '#end-show'), false, 'the control that ends the show stays over the form');
    if (fullscreen) assert.equal(await page.evaluate(() => document.fullscreenElement === document.documentElement), true);

    await boxAfterLaunch('the second box');
    if (fullscreen) {
      await page.evaluate(() => document.exitFullscreen());  // as the browser does on Escape
      await waitForShow(page, () => !document.fullscreenElement, 10000, 'fullscreen left over the box');
    }
    await page.click('#box-buttons button');
    await waitForShow(page, () => window.vantle.phase === 'setup', 30000, 'the form after the second box');
    await page.evaluate(() => { window.refuseWebGL2 = false; });
    await check(page, '[data-id="1009"]');
    await page.click('[data-id="1004"]');
    await waitForShow(page, () => window.vantle.elapsedMs > 3000, 180000, 'the show after the boxes');
    assert.equal(await page.evaluate(() => window.vantle.phase), 'running');
    await endWithEscape(page);
    assert.equal(await page.evaluate(() => window.vantle.exitCode), 0);
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

// A phone held upright and then sideways, as an iPhone is: no Fullscreen API for a page,
// so with fullscreen chosen (the form's default) the page fills the browser's viewport.
// The form fits, taps work, the picture keeps 4:3 with bars and plays, and the corner
// control ends the show: the tap that shows it does not, the next one does.
for (const [width, height] of [[360, 640], [640, 360]]) test(`a phone at ${width}x${height} plays the show by tap (chromium)`, async () => {
  const browser = await openBrowser({ engine: 'chromium', width, height });
  const { page } = browser;
  try {
    await page.setViewport({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await page.evaluateOnNewDocument(() => {
      delete Element.prototype.requestFullscreen;
      delete Element.prototype.webkitRequestFullscreen;
      delete Document.prototype.exitFullscreen;
      delete Document.prototype.webkitExitFullscreen;
      Object.defineProperty(Document.prototype, 'fullscreenElement', { get: () => undefined });
    });
    await page.goto(browser.server.url);
    await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
    const fit = await page.evaluate(() => {
      const form = document.getElementById('setup').getBoundingClientRect();
      return { scrollWidth: document.documentElement.scrollWidth, innerWidth, innerHeight,
        form: [form.left, form.top, form.right, form.bottom] };
    });
    assert.ok(fit.scrollWidth <= fit.innerWidth, `sideways scrolling: ${JSON.stringify(fit)}`);
    assert.ok(fit.form[0] >= 0 && fit.form[1] >= 0 && fit.form[2] <= fit.innerWidth && fit.form[3] <= fit.innerHeight,
      `the form leaves the screen: ${JSON.stringify(fit)}`);
    await page.screenshot({ path: join(screens, `form-${width}x${height}-phone.png`) });
    // A tap on a mode's text chooses it; the focus stays off the Gamma box (no keyboard).
    await page.tap('[data-id="1001"]');
    assert.equal(await page.$eval('[data-id="1001"]', (radio) => radio.checked), true);
    assert.notEqual(await page.evaluate(() => document.activeElement?.dataset.id), '1026');
    await page.tap('[data-id="1004"]');
    await waitForShow(page, () => window.vantle.elapsedMs > 1500, 180000, 'the show');
    const canvas = await page.$eval('#canvas', (element) => {
      const box = element.getBoundingClientRect();
      return [box.left, box.top, box.width, box.height];
    });
    assert.ok(Math.abs(canvas[2] / canvas[3] - 4 / 3) < 0.01, `the picture is not 4:3: ${canvas}`);
    assert.ok(Math.abs(canvas[2] - Math.min(width, (height * 4) / 3)) < 1, `the picture does not fill its side: ${canvas}`);
    const stage = await page.$eval('#stage', (element) => {
      const box = element.getBoundingClientRect();
      return [box.width, box.height];
    });
    assert.deepEqual(stage, [width, height], 'the page does not fill the viewport');
    await page.screenshot({ path: join(screens, `show-${width}x${height}-phone.png`) });
    // The control has faded out: a tap where it stands shows it and ends nothing.
    await waitForShow(page, () => document.getElementById('end-show').classList.contains('idle'), 10000, 'the end control faded');
    await page.tap('#end-show');
    await waitForShow(page, () => getComputedStyle(document.getElementById('end-show')).opacity > 0.9, 5000,
      'the end control on a tap');
    const shown = await page.evaluate(() => window.vantle.elapsedMs);
    await waitForShow(page, `window.vantle.elapsedMs > ${shown + 300}`, 30000, 'the show going on after the tap');
    assert.equal(await page.evaluate(() => window.vantle.phase), 'running', 'the tap that showed the control ended the show');
    await page.tap('#end-show');
    await waitForShow(page, () => window.vantle.phase === 'ended', 30000, 'the end after the end control');
    assert.equal(await page.evaluate(() => window.vantle.exitCode), 0);
    assert.deepEqual(browser.complaints, []);
  } finally {
    await browser.close();
  }
});

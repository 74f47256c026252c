// The page installable and playable without a network: the manifest and icons a browser
// installs it by (chromium's own verdict), and the service worker: a first visit plays and
// leaves the build's files in a cache named by its version; with the server stopped the
// next visit plays from that cache; after a new build (a copy of the page with a changed
// index.html and the worker's list and version made anew, as the build makes them) the
// next visit shows the new page, the new build's cache replaces the old one, and the show
// plays from it with the server stopped again.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { startServer } from '../../tools/web/serve.mjs';
import { check, enginesWithWebKit, openBrowser, waitForShow, webFolder } from './browser.mjs';

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const workerSource = (folder) => readFileSync(join(folder, 'service_worker.js'), 'utf8');
const versionOf = (folder) => /^const version = '([0-9a-f]+)';$/m.exec(workerSource(folder))[1];

// A new build in `folder`: index.html carries `marker`, the worker lists its new hash
// and the version made from the list anew. Returns the new version.
function rebuild(folder, marker) {
  const index = join(folder, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', `<head>\n<meta name="test-build" content="${marker}">`));
  let source = workerSource(folder);
  const files = JSON.parse(/^const files = (\{.*\});$/m.exec(source)[1]);
  files['index.html'] = sha256(readFileSync(index));
  const version = sha256(JSON.stringify(files)).slice(0, 16);
  source = source.replace(/^const version = '.*';$/m, `const version = '${version}';`)
    .replace(/^const files = .*;$/m, `const files = ${JSON.stringify(files)};`);
  writeFileSync(join(folder, 'service_worker.js'), source);
  return version;
}

// Stops a server at once, its open connections too, as a host that goes away.
async function stop(served) {
  served.server.closeAllConnections();
  await served.close();
}

// Opens the page, launches the show and waits until it has played a second; returns the
// page's build marker (null for the built page).
async function playOnce(page, url) {
  await page.goto(url);
  await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
  await check(page, '[data-id="1009"]');
  await page.click('[data-id="1004"]');
  await waitForShow(page, () => window.vantle.elapsedMs > 1000, 180000, 'a second of the show');
  return page.evaluate(() => document.querySelector('meta[name="test-build"]')?.content ?? null);
}

// The page's caches, once the worker of `version` has taken the page over (and so has
// filled its own cache and removed the others).
async function cachesOnceKept(page, version) {
  await waitForShow(page, `navigator.serviceWorker.controller !== null &&
    caches.keys().then((names) => names.includes('vantle-${version}') && names.length === 1)`, 60000,
    `the worker of build ${version} alone`);
  return page.evaluate(async () => {
    const kept = {};
    for (const name of await caches.keys()) {
      const requests = await (await caches.open(name)).keys();
      kept[name] = requests.map((request) => new URL(request.url).pathname.slice(1)).sort();
    }
    return kept;
  });
}

test('the page can be installed: manifest and icons (chromium)', async () => {
  const browser = await openBrowser({ engine: 'chromium' });
  const { page } = browser;
  try {
    await page.goto(browser.server.url);
    await waitForShow(page, () => window.vantle.phase === 'setup', 120000, 'the setup form');
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { errors } = await session.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(readFileSync(join(webFolder, 'manifest.webmanifest'), 'utf8'));
    assert.deepEqual([manifest.display, manifest.orientation], ['fullscreen', 'landscape']);
    assert.deepEqual(await browser.allComplaints(), []);
  } finally {
    await browser.close();
  }
});

for (const engine of enginesWithWebKit) test(`the show plays again without the server, and a new build replaces the old (${engine})`, async () => {
  const folder = mkdtempSync(join(tmpdir(), 'vantle-web-offline-'));
  cpSync(webFolder, folder, { recursive: true });
  const browser = await openBrowser({ engine, folder });
  const { page } = browser;
  const port = Number(new URL(browser.server.url).port);
  let served = browser.server;
  try {
    const first = versionOf(folder);
    assert.equal(await playOnce(page, browser.server.url), null);
    const kept = await cachesOnceKept(page, first);
    assert.deepEqual(Object.keys(kept), [`vantle-${first}`]);
    assert.ok(['index.html', 'vantle.data', 'vantle.wasm', 'vantle.js', 'page.js'].every((name) => kept[`vantle-${first}`].includes(name)),
      `the cache lacks files: ${kept[`vantle-${first}`]}`);

    await stop(served);
    assert.equal(await playOnce(page, browser.server.url), null, 'the cached page without the server');

    const second = rebuild(folder, 'second');
    served = await startServer(folder, port);
    assert.equal(await playOnce(page, browser.server.url), 'second', 'the new build on the next visit');
    assert.deepEqual(Object.keys(await cachesOnceKept(page, second)), [`vantle-${second}`]);

    await stop(served);
    assert.equal(await playOnce(page, browser.server.url), 'second', 'the new build without the server');
    assert.deepEqual(await browser.allComplaints(), []);
  } finally {
    await browser.close();
    if (served !== browser.server) await stop(served).catch(() => {});
    rmSync(folder, { recursive: true, force: true });
  }
});

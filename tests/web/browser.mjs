// Shared by the page tests and the browser benchmark: the built page served on
// 127.0.0.1 by the project's own server, Debian's chromium driven headless with its
// software WebGL 2 (SwiftShader), and a record of everything the page complains about.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../tools/web/serve.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webFolder = process.env.VANTLE_WEB_DIR || join(root, 'build-web');
export const desktopFolder = process.env.VANTLE_BUILD_DIR || join(root, 'build');

// The closed network here refuses every outside connection, so everything that would
// call out (updates, sync, field trials) is off; playwright gives each launch a new, empty
// profile folder of its own and removes it afterwards.
const chromiumArgs = [
  '--headless', '--no-sandbox', '--disable-gpu', '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-features=MediaRouter,OptimizationHints,Translate',
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
];

// The browser, the server and a page with its complaints recorded. `close` ends them all.
export async function openBrowser({ width = 800, height = 600 } = {}) {
  const server = await startServer(webFolder, 0);
  const browser = await chromium.launch({
    executablePath: process.env.VANTLE_CHROMIUM || '/usr/bin/chromium',
    args: chromiumArgs,
    headless: true,
  }).catch(async (error) => {
    await server.close();
    throw error;
  });
  const context = await browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  const complaints = [];
  page.on('console', (message) => {
    if (message.type() === 'error') complaints.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => complaints.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => complaints.push(`request failed: ${request.url()} ${request.failure()?.errorText}`));
  page.on('response', (response) => {
    if (response.status() >= 400) complaints.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  return {
    page, server, complaints,
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

// Waits until `test` (run in the page on window.vantle) holds, or fails after `ms`.
export async function waitForShow(page, test, ms, what) {
  try {
    await page.waitForFunction(test, undefined, { timeout: ms, polling: 100 });
  } catch (error) {
    const state = await page.evaluate(() => JSON.stringify({ ...window.vantle, drawn: Object.keys(window.vantle.drawn), frameTimes: undefined }));
    throw new Error(`${what}: not reached in ${ms} ms; the page reports ${state}`);
  }
}

// Keeps the page's own files for playing without a network: one cache per build, named by
// the build's version, holding each file the build lists with its SHA-256 (both written
// into this file by the build). Installing takes the files from the browser's HTTP cache
// where the page has just downloaded them (so a first visit downloads nothing twice) and
// checks each against its hash, downloading anew what does not match. A new build is a
// new worker: it takes over at once and removes the older builds' caches.
// Requests go to the network first, so a visit on line always gets the build the server
// has; the cache answers only when no answer comes (no connection, no server): a server
// that answers with an error is heard, as without the worker. Only GET requests for files
// of the page's own origin and folder are touched.
'use strict';

const version = '';
const files = {};
const cacheName = `vantle-${version}`;
const scope = new URL(self.registration.scope);

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The build's file `name` as a response whose body has the build's hash, or an error.
async function fetchChecked(name) {
  const url = new URL(name, scope);
  for (const mode of ['force-cache', 'no-cache']) {
    const response = await fetch(url, { cache: mode });
    if (!response.ok) continue;
    const body = await response.arrayBuffer();
    if (await sha256(body) !== files[name]) continue;
    return new Response(body, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
  }
  throw new Error(`${name} on the server is not the one of build ${version}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    for (const name of Object.keys(files)) await cache.put(new URL(name, scope), await fetchChecked(name));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith('vantle-') && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The cached file for `request`: the page itself for any address of the folder's page
// (its query and fragment carry options), else the file of the same path.
async function cached(request) {
  const cache = await caches.open(cacheName);
  if (request.mode === 'navigate') return cache.match(new URL('index.html', scope));
  return cache.match(request, { ignoreSearch: true });
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  event.respondWith((async () => {
    try {
      return await fetch(request);
    } catch (e) {
      const kept = await cached(request);
      if (kept) return kept;
      throw e;
    }
  })());
});

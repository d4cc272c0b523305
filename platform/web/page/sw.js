// The offline worker: every file of this version of the game is cached when
// the worker installs, and served from the cache first, so the game starts
// and plays without a network after its first load. The cache's name carries
// the version (a hash of every file, written when the site is assembled), so
// an update installs a new cache and removes the old ones.
//
// An update never mixes two versions: the files are fetched past the HTTP cache
// (which may still hold the previous version's for a day), the wasm and the
// data are checked against the digests of the bossfall.js they go with, and a
// mismatch fails the install (the worker before it goes on serving its own
// version whole; the browser tries again later). A new worker waits until no
// page of the old version runs (no skipWaiting, no claim): a running page is
// never switched under it, and the next start plays the new version.
'use strict';

const CACHE = 'bossfall-__VERSION__';
const FILES = __FILES__;
const BUILD = __BUILD__; // the digests that bossfall.js names (tools/web_site.py)

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchFresh(url) {
  const response = await fetch(new Request(url, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const responses = await Promise.all(FILES.map(fetchFresh));
      const named = { wasm: 'bossfall.wasm', data: 'bossfall.data', sound: 'sound.wasm' };
      for (const [kind, digest] of Object.entries(BUILD)) {
        const at = FILES.indexOf(named[kind]);
        const got = await sha256(await responses[at].clone().arrayBuffer());
        if (got !== digest) throw new Error(`bossfall.${kind} is not of this version (an update under way?)`);
      }
      const cache = await caches.open(CACHE);
      await Promise.all(FILES.map((url, i) => cache.put(url, responses[i])));
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('bossfall-') && n !== CACHE).map((n) => caches.delete(n)))),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page asks past every cache (cache: 'reload') when what it got did not match.
  if (request.cache === 'reload') return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then(
        (hit) =>
          hit ||
          fetch(request).then((response) => {
            if (response.ok) cache.put(request, response.clone());
            return response;
          }),
      ),
    ),
  );
});

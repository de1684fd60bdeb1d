// The page's service worker: the game starts and plays offline once it has been loaded.
// StampWeb.cmake fills in the build and its files; a new build is a new worker script, so
// the browser installs it on the next visit.
// - Install: the build's files go into the cache "swell-<build>" (the versioned game files
//   come from the browser's HTTP cache when the page has just loaded them).
// - Activate: caches of other builds are deleted; this worker takes over open pages.
// - The page (a navigation): from the network first, so a new build is picked up on the next
//   load; offline, or with no answer in a few seconds, from the cache.
// - Files under v/<build>/: this build's from its cache, else the network; another build's
//   (a page newer than this worker) straight from the network, not held up by this worker.
//   Their addresses name their build, so a page only ever gets its own build's files.
// - Other files of the page (manifest, icons): cache first.
const BUILD = '@SWELL_BUILD@';
const CACHE = `swell-${BUILD}`;
const FILES = [@SWELL_FILES@];
const NETWORK_WAIT_MS = 4000;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('swell-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

function pageFromNetwork(request) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no answer')), NETWORK_WAIT_MS);
    fetch(request).then((response) => {
      clearTimeout(timer);
      if (response.ok) resolve(response); else reject(new Error(`HTTP ${response.status}`));
    }, (e) => { clearTimeout(timer); reject(e); });
  });
}

async function page(request) {
  try {
    return await pageFromNetwork(request);
  } catch (e) {
    const cached = await caches.match('index.html', { cacheName: CACHE });
    if (cached) return cached;
    throw e;
  }
}

async function cacheFirst(request, ownCache) {
  const cached = await caches.match(request, ownCache ? { cacheName: CACHE, ignoreSearch: true } : { ignoreSearch: true });
  if (cached) return cached;
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const path = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  if (request.mode === 'navigate') event.respondWith(page(request));
  else if (path.startsWith(`v/${BUILD}/`)) event.respondWith(cacheFirst(request, true));
  else if (path.startsWith('v/')) return;   // another build's page: straight to the network
  else if (path !== 'sw.js') event.respondWith(cacheFirst(request, true));
});

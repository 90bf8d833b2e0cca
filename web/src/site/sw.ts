// Keeps the whole site for use offline: every file of the build is fetched into a cache when the
// worker installs, and each request is answered from it first. A new build names a new cache.
declare const SITE_FILES: string[];
declare const SITE_VERSION: string;

const worker = self as unknown as ServiceWorkerGlobalScope;
const cacheName = `kivora-${SITE_VERSION}`;

worker.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(SITE_FILES)).then(() => worker.skipWaiting()));
});

worker.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('kivora-') && name !== cacheName).map((name) => caches.delete(name))))
      .then(() => worker.clients.claim()),
  );
});

worker.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // A page asked for with a query (a shared link) is the same file as without it.
  event.respondWith(
    caches.match(event.request, { ignoreSearch: true }).then((kept) => kept ?? fetch(event.request)),
  );
});

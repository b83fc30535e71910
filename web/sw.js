// The game offline: this worker keeps the files of one version of the game (the list and the
// version are filled in by web/pack.mjs) and serves the page from them. A new version is a new
// worker: it fetches its files beside the old ones while the old game plays, and takes over at
// the next start, once no page of the old version is open; the save, in the browser's storage,
// is not touched.
const version = '@VERSION@';
const files = @FILES@;
const cacheName = `ashwalker-${version}`;

self.addEventListener('install', (event) => {
  // Through the browser's cache: files it has already (the first visit just fetched them) come
  // back as a short "not modified".
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('ashwalker-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // Every page of the game is the one page, whatever its query.
    const hit = await cache.match(request.mode === 'navigate' ? 'ashwalker.html' : request, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});

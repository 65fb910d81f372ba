// Keeps the game's own files so it plays with no network after the first visit. Network first: a visit online
// always gets the newest build (and keeps it); offline, the kept copy answers. Other addresses (the ad server)
// are left alone and simply fail or time out.
const kCache = 'frosting-files';
const kFiles = ['./', 'index.html', 'frosting.js', 'frosting.wasm', 'frosting.data', 'favicon.svg', 'message.svg',
                'turn.svg', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(kCache).then((c) => c.addAll(kFiles.map((f) => new Request(f, { cache: 'reload' }))))
        .catch(() => undefined).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(fetch(request, { cache: 'no-cache' }).then((response) => {
        if (response.ok) {
            const copy = response.clone();
            caches.open(kCache).then((c) => c.put(request, copy));
        }
        return response;
    }).catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});

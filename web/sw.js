// Keeps the game's own files so it plays with no network after the first visit, and so nothing unchanged is
// downloaded twice. The big files come by addresses that carry their version (?v=...): the kept copy of such an
// address is the file, for good. The page itself puts the copies it downloaded before this worker answered for it.
// Everything else (the page, its pictures, the manifest) is small: asked again each time, so a server that has not
// changed it answers 304 with no body, and kept for when the network is gone. Other addresses (the ad server) are
// left alone and simply fail or time out.
const kCache = 'frosting-files';
// kept at install for a visit offline; the page has just loaded them, so they come from the browser's own cache
const kPage = ['./', 'favicon.svg', 'message.svg', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(kCache).then((c) => c.addAll(kPage)).catch(() => undefined)
        .then(() => self.skipWaiting()));
});

// Copies from before the files carried versions are of no further use, nor the one package of every file the game
// had before it came in parts (no later version replaces it).
function stale(url) {
    const u = new URL(url);
    return /\/frosting\.data$/.test(u.pathname) ||
           (/\/frosting(\.js|\.wasm|-[a-z]+\.pack)$/.test(u.pathname) && !u.searchParams.has('v'));
}
self.addEventListener('activate', (event) => event.waitUntil(caches.open(kCache).then((c) => c.keys().then((keys) =>
    Promise.all(keys.filter((k) => stale(k.url)).map((k) => c.delete(k)))))
    .catch(() => undefined).then(() => self.clients.claim())));

// A new version of a file replaces the one kept before it.
function keepVersion(c, request, response) {
    const url = new URL(request.url);
    return c.put(request, response).then(() => c.keys()).then((keys) => Promise.all(keys.filter((k) => {
        const u = new URL(k.url);
        return u.pathname === url.pathname && u.search !== url.search;
    }).map((k) => c.delete(k))));
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== self.location.origin) return;
    if (url.searchParams.has('v')) {
        event.respondWith(caches.open(kCache).then((c) => c.match(request, { ignoreVary: true }).then((kept) => kept || fetch(request).then(
            (response) => {
                if (response.ok) event.waitUntil(keepVersion(c, request, response.clone()).catch(() => undefined));
                return response;
            }))));
        return;
    }
    event.respondWith(fetch(request, { cache: 'no-cache' }).then((response) => {
        if (response.ok) {
            const copy = response.clone();
            event.waitUntil(caches.open(kCache).then((c) => c.put(request, copy)).catch(() => undefined));
        }
        return response;
    }).catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});

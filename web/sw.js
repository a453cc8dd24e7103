// The page's service worker: keeps one build's files in a cache named after the build, so
// the game starts with no network once it has been opened, and a new build served replaces
// the old one whole. scripts/web-pack fills in the version and the files.
'use strict';
const VERSION = '{{VERSION}}';
const FILES = ['{{FILES}}'];
const CACHE = 'railleap-' + VERSION;

self.addEventListener('install', (event) => {
  // A versioned address (?v=, the file's hash) is this build's file wherever it comes from,
  // so what the page has just downloaded is taken from the browser's cache. The others are
  // checked with the server, not taken on trust: they must be this build's.
  const request = (f) => new Request(f, { cache: f.includes('?v=') ? 'default' : 'no-cache' });
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map(request)))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('railleap-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's own query (?benchmark=N) does not make another page; a file's version does
  // make another file.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === 'navigate' }))
    .then((hit) => hit || fetch(request)));
});

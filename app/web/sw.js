// Gillblade's service worker: keeps this build's files so the game starts without a
// network. scripts/web-pack.mjs writes this build's version and its hashed file names
// into it; a new build is a new worker.
//
// Installing fetches every file into a cache of this version (the hashed files come
// from the browser's HTTP cache when the page just loaded them: they never change).
// The page, the program and its data are then answered from that cache only, so a
// start needs no network and an old page never mixes with a new program. A new worker
// waits until the page asks it to take over (the page offers "Restart" once it sees
// one waiting); then it deletes every older cache.
"use strict";
const VERSION = "/*GILLBLADE-VERSION*/";
const FILES = /*GILLBLADE-FILES*/[];
const CACHE = `gillblade-${VERSION}`;
const PAGE = "index.html";

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll([PAGE, ...FILES])));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith("gillblade-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "gillblade-take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope);
  const path = url.pathname.slice(scope.pathname.length);
  // The page, whatever its query (?args=...), is this build's page.
  const key = request.mode === "navigate" && (path === "" || path === PAGE) ? PAGE
            : FILES.includes(path) ? path : null;
  if (!key) return;  // anything else (a remote configuration, ...) is the network's
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(key);
    if (hit) return hit;
    // Evicted (storage pressure): fetch it again and keep it.
    const response = await fetch(request);
    if (response.ok) await cache.put(key, response.clone());
    return response;
  })());
});

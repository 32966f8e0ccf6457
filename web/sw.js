// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Zarno without a network after its first visit: every file the page needs, kept in a cache of
// this build's own. The build writes its key in, made of the files themselves, and the page asks
// for its script and module by addresses that carry the key. The page itself comes from the
// network where there is one, so that the visit after a new build runs it: its new addresses
// are not in the old cache and come from the network too, and never mix with the old build's
// files. Without a network, the kept page asks for the kept files. A new build's worker fills
// its own cache whole, takes over once no page of the old build is open, and the old cache goes.
"use strict";

const BUILD = "@ZARNO_BUILD@";
const CACHE = "zarno-" + BUILD;
const FILES = ["./", "qtloader.js?build=" + BUILD, "zarno.js?build=" + BUILD,
               "zarno.wasm?build=" + BUILD, "manifest.webmanifest", "de.zarno.Zarno.png",
               "icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png"];

self.addEventListener("install", event => {
  // As the network has them now: the browser's cache, which may hold the build before, only
  // where the host says its copy is still the one (the page has just loaded most of them).
  event.waitUntil(caches.open(CACHE).then(
    cache => cache.addAll(FILES.map(file => new Request(file, {cache: "no-cache"})))));
});

self.addEventListener("activate", event => {
  event.waitUntil(caches.keys().then(keys => Promise.all(
    keys.filter(key => key.startsWith("zarno-") && key !== CACHE).map(key => caches.delete(key)))));
});

self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin)
    return;
  if (request.mode === "navigate") {
    const page = new URL("./", location).pathname, path = new URL(request.url).pathname;
    if (path === page || path === page + "index.html") {
      event.respondWith(fetch(request).catch(
        () => caches.open(CACHE).then(cache => cache.match("./"))
          .then(found => found || Response.error())));
      return;
    }
  }
  // This build's file where it is one; anything else (the licences, the source) as the
  // network has it.
  event.respondWith(caches.open(CACHE).then(cache => cache.match(request))
    .then(found => found || fetch(request)));
});

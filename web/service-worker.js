"use strict";
// Zentrove offline: keeps the files of one build -- the page, the program and
// the data packs the page has used -- so that a later visit plays without the
// network. The build step writes this build's files and their SHA-256 below
// (cmake/web-service-worker.cmake); a new build is a new worker with a cache
// of its own, filled before it takes over, and the old cache is deleted then.
// A file whose bytes are not this build's (the server holds a newer build) is
// never served or kept: the page sees a failed download, as it does offline,
// so a page never runs with a mix of two builds.
var BUILD = "@ZT_BUILD@";
var FILES = @ZT_FILES@;  // path relative to this worker -> SHA-256 in hex
var CACHE = "zentrove-" + BUILD;
// Downloaded at install: what every visit needs. The data packs are added
// as the page uses them.
var CORE = ["index.html", "zentrove.js", "zentrove.wasm", "data-packs.json", "manifest.webmanifest"];

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), function (b) { return b.toString(16).padStart(2, "0"); }).join("");
}

// The file's response from the network when its bytes are this build's.
function fetchOfThisBuild(name) {
  return fetch(name, {cache: "no-cache"}).then(function (response) {
    if (!response.ok) throw new Error(name + ": HTTP " + response.status);
    return response.arrayBuffer().then(function (bytes) {
      return crypto.subtle.digest("SHA-256", bytes).then(function (digest) {
        if (hex(digest) !== FILES[name]) throw new Error(name + " belongs to another build");
        return new Response(bytes, {headers: response.headers});
      });
    });
  });
}

function keep(cache, name) {
  return cache.match(name).then(function (hit) {
    return hit || fetchOfThisBuild(name).then(function (response) {
      return cache.put(name, response.clone()).then(function () { return response; });
    });
  });
}

// The name of a file of this build that a request asks for, or null.
function fileOf(request) {
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope);
  if (request.method !== "GET" || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  var name = url.pathname.substring(scope.pathname.length) || "index.html";
  return FILES[name] ? name : null;
}

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(CORE.map(function (name) { return keep(cache, name); }));
  }));
});

// A new worker waits until the pages of the old build have closed (their
// requests stay with the old worker, which refuses this build's files), then
// drops the old cache; on a first visit it takes the open page at once, so
// that the packs the page fetches from then on are kept.
self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.startsWith("zentrove-") && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  var name = fileOf(event.request);
  if (!name) return;  // not ours: the network's answer as it is
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return keep(cache, name);
  }).catch(function (error) {
    return new Response("", {status: 503, statusText: String(error.message || error)});
  }));
});

// The page names the data packs it downloaded before this worker took over.
self.addEventListener("message", function (event) {
  var names = (event.data && event.data.keep) || [];
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(names.filter(function (name) { return FILES[name]; }).map(function (name) {
      return keep(cache, name).catch(function (error) { console.warn("Zentrove offline: " + error.message); });
    }));
  }));
});

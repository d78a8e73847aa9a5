// Keeps one build of the game for offline play. Every file of the build goes into one cache
// named after the build, each checked against its digest first: tavrin.js holds the offsets into
// tavrin.data, so a cache, and the page it serves, never mixes files of two builds.
// scripts/web-offline writes the two lines below into the copy of this file that ships.
const BUILD = 'unbuilt';
const FILES = [];

const SCOPE = self.registration.scope;
// Caches are shared by the whole origin: another folder may hold another copy of the game.
const FAMILY = `tavrin ${SCOPE} `;
const CACHE = FAMILY + BUILD;

const hex = (buffer) =>
  [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, '0')).join('');

// The file as this build has it, or null when the server gives anything else.
async function fetchChecked(path, digest, cache) {
  let response;
  try {
    response = await fetch(new URL(path, SCOPE), { cache });
  } catch {
    return null;
  }
  if (!response.ok) return null;
  const body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== digest) return null;
  return new Response(body, {
    headers: {
      'Content-Type': response.headers.get('Content-Type') ?? 'application/octet-stream',
      'Content-Length': String(body.byteLength),
    },
  });
}

async function fill() {
  // The HTTP cache may hold an older copy: then ask the server itself.
  const responses = await Promise.all(FILES.map(async ([path, digest]) => {
    const response = await fetchChecked(path, digest, 'default') ??
      await fetchChecked(path, digest, 'reload');
    if (!response) throw new Error(`${path} is not the file of build ${BUILD}`);
    return [path, response];
  }));
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(responses.map(([path, response]) => cache.put(new URL(path, SCOPE), response)));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

// A new build takes over as soon as it is kept whole: pages that run the old one hold all its
// files already, and a page still loading starts again (boot.js).
self.addEventListener('install', (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith(FAMILY) && name !== CACHE)
      .map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE)) return;
  event.respondWith((async () => {
    const url = new URL(request.url);
    url.search = '';
    url.hash = '';
    if (url.pathname.endsWith('/')) url.pathname += 'index.html';
    const cached = await (await caches.open(CACHE)).match(url);
    return cached ?? fetch(request);
  })());
});

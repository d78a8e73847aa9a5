// Keeps one build of the game for offline play. Every file of the build goes into one cache
// named after the build, each checked against its digest first: tavrin.js holds the offsets into
// tavrin.data, so a cache, and the page it serves, never mixes files of two builds.
// ports/web/offline.sh writes the two lines below into the copy of this file that ships.
const BUILD = 'unbuilt';
const FILES = [];

const SCOPE = self.registration.scope;
// Caches are shared by the whole origin: another folder may hold another copy of the game.
const FAMILY = `tavrin ${SCOPE} `;
const CACHE = FAMILY + BUILD;

// Every address of the build: its files, and each folder's own address for its index.html.
const ADDRESSES = FILES.flatMap(([path]) =>
  path === 'index.html' || path.endsWith('/index.html') ? [path, path.slice(0, -10)] : [path]);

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
      // Cross-origin isolated, whatever the host sends: only then do Firefox and Safari give the
      // page a clock finer than a millisecond, which the game's pacing needs.
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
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
  // A folder's address is kept beside its index.html, so that both find the page offline. The
  // copies are taken before any is stored: storing one reads its body.
  const byPath = new Map(responses);
  const entries = ADDRESSES.map((address) =>
    [address, byPath.get(address) ?? byPath.get(address + 'index.html').clone()]);
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(entries.map(([address, response]) =>
      cache.put(new URL(address, SCOPE), response)));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

// The build's addresses, exactly, go straight to its cache: a visit from the offline copy then
// never waits for this worker to start, a good part of such a visit on a slow phone. Any other
// request, and every request in a browser without routes, still meets the fetch handler below.
function addRoutes(event) {
  if (!event.addRoutes || typeof URLPattern !== 'function') return Promise.resolve();
  const exactly = (text) => text.replace(/[\\*+?(){}:]/g, '\\$&');
  const routes = ADDRESSES.map((address) => {
    const url = new URL(address, SCOPE);
    return {
      condition: {
        urlPattern: new URLPattern({
          protocol: exactly(url.protocol.slice(0, -1)),
          hostname: exactly(url.hostname),
          port: url.port,
          pathname: exactly(url.pathname),
          search: '',
        }),
        requestMethod: 'GET',
      },
      source: { cacheName: CACHE },
    };
  });
  // Without them the worker serves the same files itself, a little later.
  return event.addRoutes(routes).catch(() => {});
}

// A new build takes over as soon as it is kept whole: pages that run the old one hold all its
// files already, and a page still loading starts again (offline.js).
self.addEventListener('install', (event) => {
  event.waitUntil(Promise.all([fill(), addRoutes(event)]).then(() => self.skipWaiting()));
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
    const cached = await (await caches.open(CACHE)).match(url);
    return cached ?? fetch(request);
  })());
});

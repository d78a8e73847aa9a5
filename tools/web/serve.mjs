// Serves a web build on the loopback, as any static file server would, for the browser tests and
// benchmarks. DIST is the build ports/web/build.sh makes, or TAVRIN_WEB_DIST.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

export const DIST = process.env.TAVRIN_WEB_DIST ??
  fileURLToPath(new URL('../../dist/web/', import.meta.url));

// Scripts every page served must run before its own, for a driver that cannot run them itself
// (webkit.mjs): written into the head of each HTML file, while the set holds any.
export const pageScripts = new Set();

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` (DIST unless given) on 127.0.0.1 only, on a port the system picks. What it
// serves can change under the same address (`root`), it can stop and start again on the same
// port (the origin, and so the service worker, stays), it can gzip as real servers do, and a file
// can be made to answer 404, be cut off half-way, get no answer at all or be held back until
// `release(name)`: `faults` maps a file name to 404, 'cut', 'refuse' or 'hold'. `bytesPerSecond`, if set, slows every answer down to that.
// `requests` lists the paths asked for. `isolated`: the headers that make the page cross-origin
// isolated, as docs/web.md asks of a host; false plays a host that sends none, where only the
// visits from the offline copy are isolated.
export async function serve({ root = DIST, gzip = false, bytesPerSecond = 0, isolated = true } = {}) {
  const sockets = new Set();
  const state = { root, faults: {}, requests: [], bytesPerSecond };
  const held = new Map();  // file name -> the answers held back
  // Compressed once per file and content, as a real server's cache would: compressing the
  // program again for each request would be timed as network.
  const compressed = new Map();
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    state.requests.push(path);
    const name = path.replace(/^\//, '');
    if (state.faults[name] === 'hold') {
      await new Promise((resolve) => held.set(name, [...held.get(name) ?? [], resolve]));
    }
    const file = join(state.root, path.endsWith('/') ? join(path, 'index.html') : path);
    let body;
    try {
      body = await readFile(file);
    } catch {
      body = null;
    }
    const fault = state.faults[name];
    if (fault === 'refuse') {
      // No answer at all, as when the network is down.
      req.socket.destroy();
      return;
    }
    if (!body || fault === 404) {
      res.writeHead(404);
      res.end();
      return;
    }
    if (pageScripts.size && extname(file) === '.html') {
      const scripts = [...pageScripts].map((source) => `<script>${source}</script>`).join('');
      body = Buffer.from(body.toString('utf8').replace('<head>', `<head>${scripts}`));
    }
    const headers = { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' };
    if (isolated) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    if (gzip && !/\.png$/.test(file)) {
      const key = `${file}\0${body.length}\0${body.subarray(0, 64).toString('hex')}`;
      if (!compressed.has(key)) compressed.set(key, gzipSync(body, { level: 9 }));
      body = compressed.get(key);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    if (fault === 'cut') {
      // Half the promised bytes, then the connection drops.
      res.write(body.subarray(0, body.length >> 1), () => res.destroy());
      return;
    }
    if (state.bytesPerSecond) {
      // A slow network: a tenth of a second's worth of bytes at a time.
      const chunk = Math.max(1, Math.round(state.bytesPerSecond / 10));
      for (let at = 0; at < body.length && !res.destroyed; at += chunk) {
        await new Promise((resolve) => res.write(body.subarray(at, at + chunk), () => setTimeout(resolve, 100)));
      }
      res.end();
      return;
    }
    res.end(body);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  const listen = (port) => new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => { server.off('error', reject); resolve(); });
  });
  await listen(0);
  const port = server.address().port;
  return Object.assign(state, {
    url: `http://127.0.0.1:${port}/`,
    // Gone for good until start(): open connections are cut too, so nothing is served at all.
    stop: () => new Promise((resolve) => {
      server.close(() => resolve());
      for (const socket of sockets) socket.destroy();
    }),
    start: () => listen(port),
    // Lifts a 'hold': the answers held back, and those to come, go out as usual.
    release: (name) => {
      delete state.faults[name];
      for (const resolve of held.get(name) ?? []) resolve();
      held.delete(name);
    },
  });
}

// What the browser test and the first-frame benchmark share: a static server on the loopback,
// Debian's Chromium through playwright-core, and pixels decoded from screenshots.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import pngjs from 'pngjs';

const { PNG } = pngjs;

export const GREEN = [0, 127, 14];
export const WIDTH = 1080;
export const HEIGHT = 740;

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves one folder on 127.0.0.1 only, on a port the system picks.
export async function serve(root) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = join(root, path.endsWith('/') ? join(path, 'index.html') : path);
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// A browser step that does not finish in time fails with its name, instead of hanging the run.
// TAVRIN_TIMEOUT_SCALE stretches every such limit on a slow machine.
export const scale = Number(process.env.TAVRIN_TIMEOUT_SCALE ?? 1) || 1;
export function within(ms, what, promise) {
  ms *= scale;
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms: ${what}`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// `extraArgs` go after the usual switches (a benchmark's choice of compositing).
export async function launch(extraArgs = []) {
  return within(60000, 'starting Chromium', chromium.launch({
    executablePath: process.env.TAVRIN_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // Software WebGL: this machine has no GPU, and without these Chromium may blocklist WebGL.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...extraArgs],
  }));
}

// A screenshot's pixels as packed RGB, whatever PNG layout the browser chose.
export function decodePng(buffer) {
  const { width, height, data } = PNG.sync.read(buffer);
  const pixels = Buffer.alloc(width * height * 3);
  for (let i = 0, o = 0; i < data.length; i += 4, o += 3) {
    pixels[o] = data[i];
    pixels[o + 1] = data[i + 1];
    pixels[o + 2] = data[i + 2];
  }
  return { width, height, pixels };
}

export class Shot {
  constructor(image) {
    this.image = image;
  }

  at(x, y) {
    const i = (y * this.image.width + x) * 3;
    return [...this.image.pixels.subarray(i, i + 3)];
  }

  isGreen(x, y) {
    return this.at(x, y).every((v, i) => v === GREEN[i]);
  }

  // The raw pixels of a rectangle, as a string that compares equal for equal pictures.
  region(x, y, w, h) {
    const rows = [];
    for (let row = y; row < y + h; row++) {
      const start = (row * this.image.width + x) * 3;
      rows.push(this.image.pixels.toString('base64', start, start + w * 3));
    }
    return rows.join('|');
  }

  // The smallest box around everything that is not background in a rectangle, and its pixels.
  ink(x, y, w, h) {
    let left = Infinity;
    let top = Infinity;
    let right = -1;
    let bottom = -1;
    for (let row = y; row < y + h; row++) {
      for (let col = x; col < x + w; col++) {
        if (!this.isGreen(col, row)) {
          left = Math.min(left, col);
          right = Math.max(right, col);
          top = Math.min(top, row);
          bottom = Math.max(bottom, row);
        }
      }
    }
    if (right < 0) return { width: 0, height: 0, pixels: '' };
    const width = right - left + 1;
    const height = bottom - top + 1;
    return { width, height, pixels: this.region(left, top, width, height) };
  }
}

// The game's canvas as pixels, one pixel per game pixel.
export class Game {
  constructor(page) {
    this.page = page;
  }

  async locate() {
    const box = await within(10000, 'finding the canvas',
      this.page.locator('#canvas').boundingBox({ timeout: 10000 }));
    this.left = Math.round(box.x);
    this.top = Math.round(box.y);
  }

  async shot() {
    const png = await this.page.screenshot({
      clip: { x: this.left, y: this.top, width: WIDTH, height: HEIGHT },
      timeout: 15000 * scale,
    });
    return new Shot(decodePng(png));
  }

  // Takes screenshots until one satisfies the test; a frame can take long on a busy machine.
  async waitFor(what, test, ms = 30000) {
    ms *= scale;
    const deadline = Date.now() + ms;
    let last;
    while (Date.now() < deadline) {
      last = await this.shot();
      if (test(last)) return last;
      await new Promise((resolve) => setTimeout(resolve, 40));
    }
    throw new Error(`not seen within ${ms} ms: ${what}`);
  }

  async move(x, y) {
    await within(10000, `moving to (${x}, ${y})`, this.page.mouse.move(this.left + x, this.top + y));
  }

  // Presses a button and holds it until its effect shows, so no poll can miss the press.
  async press(button, x, y, what, seen) {
    await this.move(x, y);
    await within(10000, `pressing ${button}`, this.page.mouse.down({ button }));
    try {
      return await this.waitFor(what, seen);
    } finally {
      await within(10000, `releasing ${button}`, this.page.mouse.up({ button }));
    }
  }

  async key(key, what, seen) {
    await within(10000, `pressing ${key}`, this.page.keyboard.down(key));
    try {
      return await this.waitFor(what, seen);
    } finally {
      await within(10000, `releasing ${key}`, this.page.keyboard.up(key));
    }
  }
}

// The title screen as every window test knows it (tests/support/play_lib.sh asks the same): green
// above and below the three buttons, and the four vignettes. One turning vignette is edge-on for
// a moment only, so waiting for all four costs a frame at most.
export function isTitleScreen(shot) {
  if (!shot.isGreen(540, 200) || !shot.isGreen(540, 700)) return false;
  if ([292, 420, 548].some((y) => shot.isGreen(540, y))) return false;
  return [[128, 128], [952, 128], [128, 612], [952, 612]].every(([x, y]) => !shot.isGreen(x, y));
}

// The game's canvas at whatever size the page gives it: pixels read from its drawing buffer (one
// per game pixel, exact at any scale), game coordinates mapped onto its CSS box, and taps.
export class CanvasGame extends Game {
  // Before the page loads: WebGL keeps each frame's buffer, so that it can be read back, and the
  // frames drawn are counted, so that a test can wait for some to pass.
  static async prepare(page) {
    await within(10000, 'installing the canvas probe', page.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, attributes, ...rest) {
        const keep = /webgl/.test(kind) ? { ...attributes, preserveDrawingBuffer: true } : attributes;
        return original.call(this, kind, keep, ...rest);
      };
      window.framesDrawn = 0;
      const clear = WebGLRenderingContext.prototype.clear;
      WebGLRenderingContext.prototype.clear = function (...args) {
        window.framesDrawn++;
        return clear.apply(this, args);
      };
    }));
  }

  async locate() {
    this.box = await within(10000, 'finding the canvas',
      this.page.locator('#canvas').boundingBox({ timeout: 10000 }));
    this.left = this.box.x;
    this.top = this.box.y;
  }

  async shot() {
    const url = await within(15000, 'reading the canvas', this.page.evaluate(() =>
      document.getElementById('canvas').toDataURL('image/png')));
    return new Shot(decodePng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64')));
  }

  // Where game pixel (x, y) lies on the page, in CSS pixels.
  at(x, y) {
    return {
      x: this.box.x + (x + 0.5) * this.box.width / WIDTH,
      y: this.box.y + (y + 0.5) * this.box.height / HEIGHT,
    };
  }

  async move(x, y) {
    const p = this.at(x, y);
    await within(10000, `moving to (${x}, ${y})`, this.page.mouse.move(p.x, p.y));
  }

  // A tap at game pixel (x, y): with no hold, its start and end are sent back to back, as a
  // quick finger's arrive; otherwise the finger stays down that many milliseconds.
  async tap(x, y, holdMs = 0) {
    const p = this.at(x, y);
    if (holdMs === 0) {
      await within(10000, `tapping (${x}, ${y})`, this.page.touchscreen.tap(p.x, p.y));
      return;
    }
    this.cdp ??= await this.page.context().newCDPSession(this.page);
    const point = { x: p.x, y: p.y, id: 1 };
    await within(10000, 'touch start', this.cdp.send('Input.dispatchTouchEvent',
      { type: 'touchStart', touchPoints: [point] }));
    await new Promise((resolve) => setTimeout(resolve, holdMs));
    await within(10000, 'touch end', this.cdp.send('Input.dispatchTouchEvent',
      { type: 'touchEnd', touchPoints: [] }));
  }

  // Waits until the game has drawn this many more frames.
  async waitFrames(count) {
    const start = await this.page.evaluate(() => window.framesDrawn);
    await within(30000, `${count} frames`, this.page.waitForFunction(
      (target) => window.framesDrawn >= target, start + count, { timeout: 30000, polling: 20 }));
  }
}

// A server for the offline and failure tests: its folder can change under the same address, it
// can stop and start again on the same port (the origin, and so the service worker, stays), it
// can gzip as real servers do, and a file can be made to answer 404 or be cut off half-way:
// `faults` maps a file name to 404 or 'cut'. `requests` lists the paths asked for.
export async function serveFolder(root, { gzip = false } = {}) {
  const sockets = new Set();
  const state = { root, faults: {}, requests: [] };
  // Compressed once per file and content, as a real server's cache would: compressing 1 MB again
  // for each request would be timed as network.
  const compressed = new Map();
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    state.requests.push(path);
    const name = path.replace(/^\//, '');
    const file = join(state.root, path.endsWith('/') ? join(path, 'index.html') : path);
    let body;
    try {
      body = await readFile(file);
    } catch {
      body = null;
    }
    const fault = state.faults[name];
    if (!body || fault === 404) {
      res.writeHead(404);
      res.end();
      return;
    }
    const headers = { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' };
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
  });
}

// Chromium with a profile of its own in `dir`, as a player's is: unlike launch()'s private
// contexts, it can install web apps.
export async function launchProfile(dir, options = {}) {
  return within(60000, 'starting Chromium with a profile', chromium.launchPersistentContext(dir, {
    executablePath: process.env.TAVRIN_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    ...options,
  }));
}

// What the browser test and the first-frame benchmark share: a static server on the loopback,
// Debian's Chromium through playwright-core, and pixels decoded from screenshots.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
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

export async function launch() {
  return within(60000, 'starting Chromium', chromium.launch({
    executablePath: process.env.TAVRIN_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // Software WebGL: this machine has no GPU, and without these Chromium may blocklist WebGL.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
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

// The title screen as every window test knows it (tests/e2e/play_lib.sh asks the same): green
// above and below the three buttons, and the four vignettes. One turning vignette is edge-on for
// a moment only, so waiting for all four costs a frame at most.
export function isTitleScreen(shot) {
  if (!shot.isGreen(540, 200) || !shot.isGreen(540, 700)) return false;
  if ([292, 420, 548].some((y) => shot.isGreen(540, y))) return false;
  return [[128, 128], [952, 128], [128, 612], [952, 612]].every(([x, y]) => !shot.isGreen(x, y));
}

// Pixels read off the browser: a PNG (screenshot or canvas) decoded to packed RGB, and questions
// about it in game pixels, the board's colour being every screen's background.
import pngjs from 'pngjs';
import { facts } from './facts.mjs';

const { PNG } = pngjs;
const [RED, GREEN, BLUE] = facts.boardRgb;

// A PNG's pixels as packed RGB, whatever layout the browser chose.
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

  isBackground(x, y) {
    const i = (y * this.image.width + x) * 3;
    const p = this.image.pixels;
    return p[i] === RED && p[i + 1] === GREEN && p[i + 2] === BLUE;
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
        if (!this.isBackground(col, row)) {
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

// The title screen's pacing as the page draws it, for the tests and benchmarks: each frame's
// vignette widths, read from the quads SDL uploads to WebGL (a vignette step changes one width by
// one pixel), the frames drawn (WebGL clears) and the frames that showed them (animation frames
// after a draw), into window.pacing.
import { VIGNETTES } from './screens.mjs';

export function installPacingProbe(page) {
  return page.addInitScript((VIGNETTES) => {
    window.pacing = { drawn: [], shown: [], widths: [] };
    // SDL uploads each frame's quads in one piece: 6 vertices of 20 bytes, x and y first.
    const upload = WebGLRenderingContext.prototype.bufferSubData;
    WebGLRenderingContext.prototype.bufferSubData = function (target, offset, data, ...rest) {
      if (offset === 0 && data && data.byteLength >= 120) {
        const f = new Float32Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength - (data.byteLength % 4)));
        const sizes = [0, 0, 0, 0];
        for (let q = 0; q + 30 <= f.length; q += 30) {
          let left = Infinity;
          let right = -Infinity;
          let top = Infinity;
          let bottom = -Infinity;
          for (let v = 0; v < 6; v++) {
            left = Math.min(left, f[q + 5 * v]);
            right = Math.max(right, f[q + 5 * v]);
            top = Math.min(top, f[q + 5 * v + 1]);
            bottom = Math.max(bottom, f[q + 5 * v + 1]);
          }
          VIGNETTES.forEach(([x, y], i) => {
            if (Math.abs((left + right) / 2 - x) <= 1 && Math.abs((top + bottom) / 2 - y) <= 1 && bottom - top > 40) {
              sizes[i] = right - left;
            }
          });
        }
        window.pacing.widths.push({ time: performance.now(), sizes });
      }
      return upload.call(this, target, offset, data, ...rest);
    };
    let drawsSeen = 0;
    const clear = WebGLRenderingContext.prototype.clear;
    WebGLRenderingContext.prototype.clear = function (...args) {
      window.pacing.drawn.push(performance.now());
      return clear.apply(this, args);
    };
    // The browser's frames are watched until pacing.still() and again from pacing.watch(): an
    // animation frame asked for costs the page's thread its share, which a busy share on a
    // screen that draws nothing must leave out.
    let watching = true;
    const frame = (time) => {
      if (window.pacing.drawn.length !== drawsSeen) {
        drawsSeen = window.pacing.drawn.length;
        window.pacing.shown.push(time);
      }
      if (watching) requestAnimationFrame(frame);
    };
    window.pacing.still = () => { watching = false; };
    window.pacing.watch = () => {
      if (!watching) requestAnimationFrame(frame);
      watching = true;
    };
    requestAnimationFrame(frame);
  }, VIGNETTES);
}

// How many vignette steps the frames showed: each frame's widths against the frame before.
export function stepsShown(widths) {
  let steps = 0;
  for (let i = 1; i < widths.length; i++) {
    steps += widths[i].sizes.reduce((sum, w, v) => sum + Math.abs(w - widths[i - 1].sizes[v]), 0);
  }
  return steps;
}

// Before the page loads: the page's question about less motion answered here instead of by the
// system, and changed by window.setLessMotion(bool), with the page's listeners told, as the
// system's setting would.
export function installMotionSwitch(page, less = false) {
  return page.addInitScript((less) => {
    const query = '(prefers-reduced-motion: reduce)';
    const listeners = [];
    const fake = {
      media: query,
      matches: less,
      addEventListener: (type, listener) => listeners.push(listener),
      removeEventListener: () => {},
      addListener: (listener) => listeners.push(listener),
      removeListener: () => {},
    };
    const matchMedia = window.matchMedia.bind(window);
    window.matchMedia = (text) => (text === query ? fake : matchMedia(text));
    window.setLessMotion = (value) => {
      fake.matches = value;
      listeners.forEach((listener) => listener({ matches: value, media: query }));
    };
  }, less);
}

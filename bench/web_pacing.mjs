// How much of a core the browser build keeps busy, and whether its pacing holds, against a
// baseline whose loops hand the thread back only when SDL presents a frame, side by side in one
// run. A figure, not a test (bench/README.md): scripts/bench-web builds both, then runs
//   node bench/web_pacing.mjs NEW_DIST BASELINE_DIST [SECONDS] [ROUNDS]
// For each build: the main thread's busy share (CDP Performance.getMetrics, TaskDuration over
// Timestamp, in thread ticks) on the title screen and on an idle easy board; the frames the game
// drew (WebGL clears) and the frames that showed them (animation frames after a draw); and the
// vignettes' step period, from the widths the frames draw them at (the quads SDL uploads to
// WebGL): a step changes one vignette's width by one pixel, and a turn is TURN_STEPS of them.
import { fileURLToPath } from 'node:url';
import { launch } from '../tools/web/browser.mjs';
import { Game } from '../tools/web/drive.mjs';
import {
  EASY_BUTTON, HEIGHT, ONE_TO_ONE, VIGNETTES, WIDTH, isEasyBoard, isTitleScreen,
} from '../tools/web/screens.mjs';
import { serve } from '../tools/web/serve.mjs';
import { sleep, within } from '../tools/web/within.mjs';

const here = (path) => fileURLToPath(new URL(path, import.meta.url));
const builds = [
  { name: 'this build', dist: process.argv[2] ?? here('../dist/web/') },
  { name: 'baseline', dist: process.argv[3] ?? here('../dist/web-baseline/') },
];
const seconds = Number(process.argv[4] ?? 10);
const rounds = Number(process.argv[5] ?? 2);
const viewport = ONE_TO_ONE;
// The vignettes' design: a step every 10 ms, 128 steps a turn.
const STEP_MS = 10;
const TURN_STEPS = 128;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
const gaps = (times) => times.slice(1).map((t, i) => t - times[i]);

async function busyShare(cdp, ms) {
  const read = async () => Object.fromEntries(
    (await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const before = await read();
  await sleep(ms);
  const now = await read();
  return (now.TaskDuration - before.TaskDuration) / (now.Timestamp - before.Timestamp);
}

// Frames drawn and frames shown during ms, from the page's own probe.
async function framePeriods(page, ms) {
  await page.evaluate(() => { window.pacing.drawn = []; window.pacing.shown = []; });
  await sleep(ms);
  const { drawn, shown } = await page.evaluate(() => window.pacing);
  return { drawn: gaps(drawn), shown: gaps(shown) };
}

// The vignette steps the frames showed during ms: each frame's widths come from the page's probe.
async function stepPeriod(page, ms) {
  await page.evaluate(() => { window.pacing.widths = []; });
  await sleep(ms);
  const widths = await page.evaluate(() => window.pacing.widths);
  let steps = 0;
  for (let i = 1; i < widths.length; i++) {
    steps += widths[i].sizes.reduce((sum, w, v) => sum + Math.abs(w - widths[i - 1].sizes[v]), 0);
  }
  const span = widths.at(-1).time - widths[0].time;
  return { step: span / steps, steps, frames: widths.length };
}

async function measure(browser, server) {
  const context = await within(30000, 'new context', browser.newContext({ viewport }));
  const page = await within(30000, 'new page', context.newPage());
  await page.addInitScript((VIGNETTES) => {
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
    const frame = (time) => {
      if (window.pacing.drawn.length !== drawsSeen) {
        drawsSeen = window.pacing.drawn.length;
        window.pacing.shown.push(time);
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, VIGNETTES);
  try {
    const game = new Game(page);
    await within(60000, 'navigation', page.goto(server.url, { timeout: 60000 }));
    await game.locate();
    const box = await page.locator('#canvas').boundingBox();
    if (Math.round(box.width) !== WIDTH || Math.round(box.height) !== HEIGHT) {
      throw new Error(`canvas ${box.width} x ${box.height}, not one pixel per game pixel`);
    }
    await game.waitFor('the title screen', isTitleScreen, 120000);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
    await sleep(1000);
    const titleShare = await busyShare(cdp, seconds * 1000);
    const titleFrames = await framePeriods(page, 3000);
    const steps = await stepPeriod(page, seconds * 1000);
    await game.press('left', ...EASY_BUTTON, 'the easy board', isEasyBoard);
    await sleep(1000);
    const boardShare = await busyShare(cdp, seconds * 1000);
    const boardFrames = await framePeriods(page, 3000);
    return { titleShare, boardShare, steps, titleFrames, boardFrames };
  } finally {
    await context.close();
  }
}

const results = Object.fromEntries(builds.map((b) => [b.name, []]));
const browser = await launch();
try {
  for (let round = 0; round < rounds; round++) {
    // Alternated, so that a busy moment of the machine weighs on both alike.
    for (const build of round % 2 ? [...builds].reverse() : builds) {
      const server = await serve({ root: build.dist });
      try {
        results[build.name].push(await measure(browser, server));
      } finally {
        await server.stop();
      }
    }
  }
} finally {
  await browser.close();
}

const row = (label, pick, digits = 2) => {
  const cells = builds.map((b) => mean(results[b.name].map(pick)).toFixed(digits).padStart(12));
  console.log(`  ${label.padEnd(46)}${cells.join('')}`);
};
console.log(`${rounds} rounds of ${seconds} s per screen, viewport ${viewport.width} x ${viewport.height}`);
console.log(`  ${''.padEnd(46)}${builds.map((b) => b.name.padStart(12)).join('')}`);
row('main thread busy share, title screen', (r) => r.titleShare, 3);
row('main thread busy share, idle easy board', (r) => r.boardShare, 3);
row(`vignette step period, ms (${STEP_MS} by design)`, (r) => r.steps.step);
row(`one round of four turns, ms (${STEP_MS * 4 * TURN_STEPS} by design)`,
  (r) => r.steps.step * 4 * TURN_STEPS, 0);
row('title frames drawn, median period, ms', (r) => median(r.titleFrames.drawn));
row('title frames drawn, mean period, ms', (r) => mean(r.titleFrames.drawn));
row('title frames shown, median period, ms', (r) => median(r.titleFrames.shown));
row('board frames drawn, median period, ms', (r) => median(r.boardFrames.drawn));
row('board frames drawn, mean period, ms', (r) => mean(r.boardFrames.drawn));
row('board frames shown, median period, ms', (r) => median(r.boardFrames.shown));
row('vignette steps counted', (r) => r.steps.steps, 0);

// How much of a core the browser build keeps busy, and whether its pacing holds, in each browser
// engine, against a baseline whose loops hand the thread back only when SDL presents a frame,
// side by side in one run. A figure, not a test (bench/README.md): scripts/bench-web builds both,
// then runs
//   node bench/web_pacing.mjs NEW_DIST BASELINE_DIST [SECONDS] [ROUNDS] [ENGINES]
// ENGINES: comma-separated, of tools/web/browser.mjs's (all three by default).
// For each engine and build: the main thread's busy share on the title screen, on the title screen
// with its vignettes held still (the page asking for less motion) and on an idle easy board, the
// probe's own animation frames left out, read two ways: in Chromium from CDP (Performance.getMetrics, TaskDuration over
// Timestamp, in thread ticks), and in every engine from /proc, as the CPU time of the main thread
// of the busiest content process the benchmark started (a proxy: it counts the thread's own work
// in the kernel too); the frames the game drew (WebGL clears) and the frames that showed them
// (animation frames after a draw); and the vignettes' step period, from the widths the frames draw
// them at (the quads SDL uploads to WebGL): a step changes one vignette's width by one pixel, and
// a turn is TURN_STEPS of them; and the frames drawn while a game is played, each change kept
// in the page's storage, beside the same play with the storage writing nothing. The baseline's
// column is named TAVRIN_BASELINE_NAME (another build of the game, to compare with).
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { engineNames, launch } from '../tools/web/browser.mjs';
import { mainThreadShare } from '../tools/web/busy.mjs';
import { Game } from '../tools/web/drive.mjs';
import {
  EASY_BUTTON, HEIGHT, ONE_TO_ONE, WIDTH, isEasyBoard, isTitleScreen,
} from '../tools/web/screens.mjs';
import { installMotionSwitch, installPacingProbe, stepsShown } from '../tools/web/pacing.mjs';
import { serve } from '../tools/web/serve.mjs';
import { sleep, within } from '../tools/web/within.mjs';

const here = (path) => fileURLToPath(new URL(path, import.meta.url));
const builds = [
  { name: 'this build', dist: process.argv[2] ?? here('../dist/web/') },
  { name: process.env.TAVRIN_BASELINE_NAME ?? 'baseline', dist: process.argv[3] ?? here('../dist/web-baseline/') },
];
const seconds = Number(process.argv[4] ?? 10);
const rounds = Number(process.argv[5] ?? 2);
const engines = (process.argv[6] ?? engineNames.join(',')).split(',');
const viewport = ONE_TO_ONE;
// The vignettes' design: a step every 10 ms, 128 steps a turn; a frame every 16 ms.
const STEP_MS = 10;
const FRAME_MS = 16;
const TURN_STEPS = 128;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
const gaps = (times) => times.slice(1).map((t, i) => t - times[i]);

// The busy share of the busiest content process's main thread during ms; with CDP, Chromium's
// own count of the same thread's tasks too.
async function busyShare(page, engine, cdp, ms) {
  const read = async () => Object.fromEntries(
    (await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  // The probe's own animation frames left out: a screen that draws nothing asks for none.
  await page.evaluate(() => window.pacing.still());
  const before = cdp ? await read() : null;
  const proc = await mainThreadShare(engine, ms);
  const now = cdp ? await read() : null;
  await page.evaluate(() => window.pacing.watch());
  if (!cdp) return { proc, cdp: NaN };
  return { proc, cdp: (now.TaskDuration - before.TaskDuration) / (now.Timestamp - before.Timestamp) };
}

// Frames drawn and frames shown during ms, from the page's own probe.
async function framePeriods(page, ms) {
  await page.evaluate(() => { window.pacing.drawn = []; window.pacing.shown = []; });
  await sleep(ms);
  const { drawn, shown } = await page.evaluate(() => window.pacing);
  return { drawn: gaps(drawn), shown: gaps(shown), count: drawn.length };
}

// The vignette steps the frames showed during ms: each frame's widths come from the page's probe.
async function stepPeriod(page, ms) {
  await page.evaluate(() => { window.pacing.widths = []; });
  await sleep(ms);
  const widths = await page.evaluate(() => window.pacing.widths);
  const steps = stepsShown(widths);
  const span = widths.at(-1).time - widths[0].time;
  return { step: span / steps, steps, frames: widths.length };
}

// Frames drawn while a game is played, as fast as a quick player goes (a card turned, or two
// turned back, every quarter of a second): each change keeps the game in the page's storage.
// With `keeping` false the page's storage writes nothing (the game still composes each text):
// the same play beside it shows what the writes cost. The writes asked for are counted.
const PLAY_PACE_MS = 250;
async function playedFramePeriods(page, game, ms, keeping) {
  await page.evaluate((keeping) => {
    window.pacing.drawn = [];
    window.keptWrites = 0;
    window.realSetItem ??= Storage.prototype.setItem;
    Storage.prototype.setItem = function (...args) {
      window.keptWrites++;
      return keeping ? window.realSetItem.apply(this, args) : undefined;
    };
  }, keeping);
  // Each press's time, read on the page just before it is sent.
  const mark = () => page.evaluate(() => window.pacing.presses.push(performance.now()));
  await page.evaluate(() => { window.pacing.presses = []; });
  const click = async (place) => {
    await game.move(96 + 68 * (place % 14), 96 + 68 * Math.floor(place / 14));
    await mark();
    await page.mouse.down();
    await page.mouse.up();
  };
  const started = Date.now();
  const deadline = started + ms;
  let actions = 0;
  const paced = async (action) => {
    await action();
    actions++;
    await sleep(Math.max(0, started + actions * PLAY_PACE_MS - Date.now()));
  };
  for (let place = 0; Date.now() < deadline; place = (place + 2) % 42) {
    await paced(() => click(place));
    await paced(() => click(place + 1));
    await paced(async () => {
      await mark();
      await page.keyboard.down('Space');
      await page.keyboard.up('Space');
    });
  }
  const { drawn, presses, writes } = await page.evaluate(() => (
    { drawn: window.pacing.drawn, presses: window.pacing.presses, writes: window.keptWrites }));
  // A build that draws only what changes draws a change's frames (a second card, its verdict a
  // turn later) one period apart, then none until the next action.
  const change = gaps(drawn).filter((gap) => gap < PLAY_PACE_MS / 2);
  // Every press changes the board: from each to the first frame drawn after it.
  const latency = presses.map((t) => (drawn.find((d) => d > t) ?? NaN) - t).filter(Number.isFinite);
  return { drawn: change, latency, count: drawn.length, writes, seconds: (Date.now() - started) / 1000 };
}

async function measure(engine, browser, server) {
  const context = await within(30000, 'new context', browser.newContext({ viewport }));
  const page = await within(30000, 'new page', context.newPage());
  await within(10000, 'installing the pacing probe', installPacingProbe(page));
  await within(10000, 'installing the motion switch', installMotionSwitch(page));
  try {
    const game = new Game(page);
    await within(60000, 'navigation', page.goto(server.url, { timeout: 60000 }));
    await game.locate();
    const box = await page.locator('#canvas').boundingBox();
    if (Math.round(box.width) !== WIDTH || Math.round(box.height) !== HEIGHT) {
      throw new Error(`canvas ${box.width} x ${box.height}, not one pixel per game pixel`);
    }
    await game.waitFor('the title screen', isTitleScreen, 120000);
    const cdp = engine === 'chromium' ? await context.newCDPSession(page) : null;
    await cdp?.send('Performance.enable', { timeDomain: 'threadTicks' });
    await sleep(1000);
    const titleShare = await busyShare(page, engine, cdp, seconds * 1000);
    const titleFrames = await framePeriods(page, 3000);
    const steps = await stepPeriod(page, seconds * 1000);
    await page.evaluate(() => window.setLessMotion(true));
    await sleep(1000);
    const stillShare = await busyShare(page, engine, cdp, seconds * 1000);
    const stillFrames = await framePeriods(page, 3000);
    await page.evaluate(() => window.setLessMotion(false));
    await game.press('left', ...EASY_BUTTON, 'the easy board', isEasyBoard);
    await sleep(1000);
    const boardShare = await busyShare(page, engine, cdp, seconds * 1000);
    const boardFrames = await framePeriods(page, 3000);
    const playedFrames = await playedFramePeriods(page, game, seconds * 1000, true);
    const unkeptFrames = await playedFramePeriods(page, game, seconds * 1000, false);
    return {
      titleShare, stillShare, boardShare, steps, titleFrames, stillFrames, boardFrames, playedFrames, unkeptFrames,
    };
  } finally {
    await context.close();
  }
}

const columns = engines.flatMap((engine) => builds.map((build) => ({ engine, build, results: [] })));
for (const engine of engines) {
  const browser = await launch([], engine);
  try {
    for (let round = 0; round < rounds; round++) {
      // Alternated, so that a busy moment of the machine weighs on both alike.
      for (const build of round % 2 ? [...builds].reverse() : builds) {
        const server = await serve({ root: build.dist });
        try {
          columns.find((c) => c.engine === engine && c.build === build).results
            .push(await measure(engine, browser, server));
        } finally {
          await server.stop();
        }
      }
    }
  } finally {
    await browser.close();
  }
}

const row = (label, pick, digits = 2) => {
  const cells = columns.map(({ results }) => mean(results.map(pick)).toFixed(digits).padStart(12));
  console.log(`  ${label.padEnd(50)}${cells.join('')}`);
};
const within5 = (value, design) => Math.abs(value / design - 1) <= 0.05;
console.log(`${rounds} rounds of ${seconds} s per screen, viewport ${viewport.width} x ${viewport.height}, load ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')}`);
console.log(`  ${''.padEnd(50)}${columns.map((c) => c.engine.padStart(12)).join('')}`);
console.log(`  ${''.padEnd(50)}${columns.map((c) => c.build.name.padStart(12)).join('')}`);
row('main thread busy, title screen, /proc', (r) => r.titleShare.proc, 3);
row('main thread busy, title screen held still, /proc', (r) => r.stillShare.proc, 3);
row('main thread busy, idle easy board, /proc', (r) => r.boardShare.proc, 3);
row('main thread busy, title screen, CDP', (r) => r.titleShare.cdp, 3);
row('main thread busy, title screen held still, CDP', (r) => r.stillShare.cdp, 3);
row('main thread busy, idle easy board, CDP', (r) => r.boardShare.cdp, 3);
row(`vignette step period, ms (${STEP_MS} by design)`, (r) => r.steps.step);
row(`one round of four turns, ms (${STEP_MS * 4 * TURN_STEPS} by design)`,
  (r) => r.steps.step * 4 * TURN_STEPS, 0);
row(`title frames drawn, median period, ms (${FRAME_MS})`, (r) => median(r.titleFrames.drawn));
row('title frames drawn, mean period, ms', (r) => mean(r.titleFrames.drawn));
row('title frames shown, median period, ms', (r) => median(r.titleFrames.shown));
row('still title frames drawn in 3 s', (r) => r.stillFrames.count, 1);
row('idle board frames drawn in 3 s', (r) => r.boardFrames.count, 1);
row('played board frames drawn a second', (r) => r.playedFrames.count / r.playedFrames.seconds, 1);
row('played: a press to its frame, median, ms', (r) => median(r.playedFrames.latency));
row('played: a press to its frame, 90th percentile, ms', (r) => [...r.playedFrames.latency].sort((a, b) => a - b)[Math.floor(r.playedFrames.latency.length * 0.9)]);
row('played: one change\'s frames, mean period, ms', (r) => mean(r.playedFrames.drawn));
row('played, storage writing nothing, a press to its frame, median', (r) => median(r.unkeptFrames.latency));
row('played board: games kept (storage writes) a second', (r) => r.playedFrames.writes / r.playedFrames.seconds, 1);
row('vignette steps counted', (r) => r.steps.steps, 0);
for (const { engine, build, results } of columns) {
  if (build !== builds[0]) continue;
  const step = mean(results.map((r) => r.steps.step));
  const frame = mean(results.map((r) => mean(r.titleFrames.drawn)));
  const played = mean(results.map((r) => mean(r.playedFrames.drawn)));
  const unkept = mean(results.map((r) => median(r.unkeptFrames.latency)));
  const kept = mean(results.map((r) => median(r.playedFrames.latency)));
  console.log(`${engine}: steps ${within5(step, STEP_MS) ? 'within' : 'NOT within'} 5% of ${STEP_MS} ms, ` +
    `frames ${within5(frame, FRAME_MS) ? 'within' : 'NOT within'} 5% of ${FRAME_MS} ms, ` +
    `a change's frames of a game played with every change kept ${played.toFixed(2)} ms apart, ` +
    `a press drawn ${kept.toFixed(1)} ms after it (median), ${unkept.toFixed(1)} ms with storage writing nothing`);
}

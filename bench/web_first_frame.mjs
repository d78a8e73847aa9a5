// Time from navigation to the title screen's first frame in headless Chromium, for the README.
// A figure, not a test: run ports/web/build.sh first, then
//   node bench/web_first_frame.mjs [RUNS]
// Each run opens a fresh page (empty cache). The first frame is timed in the page, from the start
// of navigation to the first WebGL draw (SDL draws only in its first present, the title screen's);
// screenshots then confirm that the title screen is what was drawn.
import { fileURLToPath } from 'node:url';
// Uses the browser test's helpers and its playwright-core (npm ci in tests/web).
import { Game, isTitleScreen, launch, serve, within } from '../tests/web/support.mjs';

const runs = Number(process.argv[2] ?? 5);
const dist = fileURLToPath(new URL('../dist/web/', import.meta.url));
const server = await serve(dist);
const browser = await launch();
const times = [];
try {
  for (let run = 0; run < runs; run++) {
    // One CSS pixel per game pixel: the page fits the canvas to the window's height.
    const context = await within(30000, 'new context', browser.newContext({ viewport: { width: 1400, height: 740 } }));
    const page = await within(30000, 'new page', context.newPage());
    await within(10000, 'draw probe', page.addInitScript(() => {
      const draw = WebGLRenderingContext.prototype.drawArrays;
      WebGLRenderingContext.prototype.drawArrays = function (...args) {
        window.firstDraw ??= performance.now();
        return draw.apply(this, args);
      };
    }));
    const game = new Game(page);
    await within(60000, 'navigation', page.goto(server.url, { timeout: 60000 }));
    await game.locate();
    await game.waitFor('the title screen', isTitleScreen, 120000);
    times.push(await within(10000, 'reading the time', page.evaluate(() => window.firstDraw)));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`first title frame after navigation, ${runs} runs: ` +
  `median ${median.toFixed(0)} ms, min ${times[0].toFixed(0)} ms, max ${times.at(-1).toFixed(0)} ms`);

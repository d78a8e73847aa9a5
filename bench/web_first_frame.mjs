// Time from navigation to the title screen's first frame in headless Chromium. A figure, not a
// test (bench/README.md): run ports/web/build.sh and npm ci first, then
//   node bench/web_first_frame.mjs [RUNS]        (TAVRIN_WEB_DIST: another build than dist/web)
// Each run opens a fresh page (empty cache). The first frame is timed in the page, from the start
// of navigation to the first WebGL draw (SDL draws only in its first present, the title screen's);
// screenshots then confirm that the title screen is what was drawn.
import { launch } from '../tools/web/browser.mjs';
import { Game } from '../tools/web/drive.mjs';
import { ONE_TO_ONE, isTitleScreen } from '../tools/web/screens.mjs';
import { serve } from '../tools/web/serve.mjs';
import { within } from '../tools/web/within.mjs';

const runs = Number(process.argv[2] ?? 5);
const server = await serve();
const browser = await launch();
const times = [];
try {
  for (let run = 0; run < runs; run++) {
    const context = await within(30000, 'new context', browser.newContext({ viewport: ONE_TO_ONE }));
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
  await server.stop();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`first title frame after navigation, ${runs} runs: ` +
  `median ${median.toFixed(0)} ms, min ${times[0].toFixed(0)} ms, max ${times.at(-1).toFixed(0)} ms`);

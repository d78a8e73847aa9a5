// Time from navigation to the first frame, in the engine TAVRIN_BROWSER names (Chromium by
// default): a new visit's title screen, and beside it in the same run a visit that brings back a
// kept game of 63 pairs (the most faces to load), each visit in turn. A figure, not a test
// (bench/README.md): run ports/web/build.sh and npm ci first, then
//   node bench/web_first_frame.mjs [RUNS]        (TAVRIN_WEB_DIST: another build than dist/web)
// Each run opens a fresh page (empty cache). The first frame is timed in the page, from the start
// of navigation to the first WebGL draw (SDL draws only in its first present); screenshots then
// confirm that the screen drawn is the one expected.
import { engineName, launch } from '../tools/web/browser.mjs';
import { Game } from '../tools/web/drive.mjs';
import { ONE_TO_ONE, cardGone, isTitleScreen } from '../tools/web/screens.mjs';
import { serve } from '../tools/web/serve.mjs';
import { within } from '../tools/web/within.mjs';

const runs = Number(process.argv[2] ?? 5);
// 63 pairs in falling order, one card up, as the page keeps a game.
const faces = Array.from({ length: 126 }, (_, place) => 62 - Math.floor(place / 2));
const kept = JSON.stringify({
  format: 1, pairs: 63, draws: 0, state: 1, first: 0, second: 126, message: 4, faces,
  removed: faces.map(() => 0),
});
const isHardBoard = (s) => !cardGone(s, 0) && !cardGone(s, 125) && !isTitleScreen(s);

const server = await serve();
const browser = await launch();
const times = { title: [], kept: [] };
try {
  for (let run = 0; run < 2 * runs; run++) {
    const kind = run % 2 ? 'kept' : 'title';
    const context = await within(30000, 'new context', browser.newContext({ viewport: ONE_TO_ONE }));
    const page = await within(30000, 'new page', context.newPage());
    await within(10000, 'draw probe', page.addInitScript(([text]) => {
      if (text && !sessionStorage.getItem('kept once')) {
        localStorage.setItem('tavrin game /', text);
        sessionStorage.setItem('kept once', '1');
      }
      const draw = WebGLRenderingContext.prototype.drawArrays;
      WebGLRenderingContext.prototype.drawArrays = function (...args) {
        window.firstDraw ??= performance.now();
        return draw.apply(this, args);
      };
    }, [kind === 'kept' ? kept : '']));
    const game = new Game(page);
    await within(60000, 'navigation', page.goto(server.url, { timeout: 60000 }));
    await game.locate();
    await game.waitFor(kind === 'kept' ? 'the kept board' : 'the title screen',
      kind === 'kept' ? isHardBoard : isTitleScreen, 120000);
    times[kind].push(await within(10000, 'reading the time', page.evaluate(() => window.firstDraw)));
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
for (const [kind, what] of [['title', 'title screen'], ['kept', 'kept 63-pair board']]) {
  const sorted = [...times[kind]].sort((a, b) => a - b);
  console.log(`${engineName}: first ${what} frame after navigation, ${runs} runs: median ` +
    `${median(sorted).toFixed(0)} ms, min ${sorted[0].toFixed(0)} ms, max ${sorted.at(-1).toFixed(0)} ms`);
}
console.log(`${engineName}: ratio kept board / title screen, medians: ` +
  `${(median(times.kept) / median(times.title)).toFixed(3)}`);

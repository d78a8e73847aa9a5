// Time from navigation to the first frame, in the engine TAVRIN_BROWSER names (Chromium by
// default): a new visit's title screen, and beside it in the same run visits that bring back a
// kept game of 21 pairs and of 63 (the most faces), one card up, and of 21 pairs with a miss up
// and its verdict (the most a kept board's first frame draws), each kind of visit in turn. A
// figure, not a test (bench/README.md): run ports/web/build.sh and npm ci first, then
//   node bench/web_first_frame.mjs [RUNS]        (TAVRIN_WEB_DIST: another build than dist/web)
// Each run opens a fresh page (empty cache). The first frame is timed in the page, from the start
// of navigation to the first WebGL draw (SDL draws only in its first present), and from the
// program's start (the page's tavrin-running mark), which leaves out the download and the
// compilation that every kind shares; screenshots then confirm that the screen drawn is the one
// expected.
import { engineName, launch } from '../tools/web/browser.mjs';
import { Game } from '../tools/web/drive.mjs';
import { ONE_TO_ONE, cardGone, isTitleScreen } from '../tools/web/screens.mjs';
import { serve } from '../tools/web/serve.mjs';
import { within } from '../tools/web/within.mjs';

const runs = Number(process.argv[2] ?? 5);
// A game of the given pairs in falling order, one card up or a miss up, as the page keeps it.
function keptGame(pairs, miss = false) {
  const faces = Array.from({ length: 2 * pairs }, (_, place) => pairs - 1 - Math.floor(place / 2));
  const turn = miss ? { draws: 1, state: 2, first: 0, second: 2, message: 0 }
    : { draws: 0, state: 1, first: 0, second: 2 * pairs, message: 4 };
  return JSON.stringify({ format: 1, pairs, ...turn, faces, removed: faces.map(() => 0) });
}
const kinds = [
  { name: 'title screen', kept: '', seen: isTitleScreen },
  { name: 'kept 21-pair board', kept: keptGame(21), seen: (s) => !cardGone(s, 41) && cardGone(s, 42) },
  { name: 'kept 63-pair board', kept: keptGame(63), seen: (s) => !cardGone(s, 0) && !cardGone(s, 125) && !isTitleScreen(s) },
  // The verdict's lines lie under the board's three rows.
  { name: 'kept 21-pair board with a miss', kept: keptGame(21, true), seen: (s) => !cardGone(s, 41) && !isTitleScreen(s) },
];

const server = await serve();
const browser = await launch();
const times = kinds.map(() => []);
const fromStart = kinds.map(() => []);
try {
  for (let run = 0; run < kinds.length * runs; run++) {
    const index = run % kinds.length;
    const kind = kinds[index];
    const context = await within(30000, 'new context', browser.newContext({ viewport: ONE_TO_ONE }));
    const page = await within(30000, 'new page', context.newPage());
    // Every visit writes the page's storage before the page runs, a kept game or another key, so
    // that a first write's cost (Firefox opens the site's storage then) falls on each alike.
    await within(10000, 'draw probe', page.addInitScript(([text]) => {
      if (!sessionStorage.getItem('kept once')) {
        localStorage.setItem(text ? 'tavrin game /' : 'tavrin bench', text || 'nothing');
        sessionStorage.setItem('kept once', '1');
      }
      const draw = WebGLRenderingContext.prototype.drawArrays;
      WebGLRenderingContext.prototype.drawArrays = function (...args) {
        window.firstDraw ??= performance.now();
        return draw.apply(this, args);
      };
    }, [kind.kept]));
    const game = new Game(page);
    await within(60000, 'navigation', page.goto(server.url, { timeout: 60000 }));
    await game.locate();
    await game.waitFor(`the ${kind.name}`, kind.seen, 120000);
    await within(10000, 'the probe\'s time', page.waitForFunction(() => typeof window.firstDraw === 'number', null, { timeout: 10000 }));
    const [draw, running] = await within(10000, 'reading the time', page.evaluate(() =>
      [window.firstDraw, performance.getEntriesByName('tavrin-running')[0].startTime]));
    times[index].push(draw);
    fromStart[index].push(draw - running);
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const report = (what, all, digits) => kinds.forEach((kind, index) => {
  const sorted = [...all[index]].sort((a, b) => a - b);
  console.log(`${engineName}: first ${kind.name} frame ${what}, ${runs} runs: median ` +
    `${median(sorted).toFixed(digits)} ms, min ${sorted[0].toFixed(digits)} ms, max ${sorted.at(-1).toFixed(digits)} ms` +
    (index ? `; ratio to the title screen's, medians: ${(median(sorted) / median(all[0])).toFixed(3)}` : ''));
});
report('after navigation', times, 0);
report('after the program\'s start', fromStart, 1);

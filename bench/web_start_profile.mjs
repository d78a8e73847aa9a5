// Where the main thread's time goes from navigation to the title screen's first frame, by
// function, in Chromium with its processor slowed 4 times as Lighthouse's mobile profile does:
// the sampling profiler's self time of each function, grouped into the page's scripts, the
// program's start-up and each of its library parts. A figure, not a test (bench/README.md).
// The program's functions have names only in a build linked with them:
//   emcmake cmake -S . -B build/web-profile -DCMAKE_BUILD_TYPE=MinSizeRel \
//     -DCMAKE_PREFIX_PATH=$(scripts/build-libs web) -DCMAKE_FIND_ROOT_PATH=$(scripts/build-libs web) \
//     -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs && cmake --build build/web-profile
//   cp -r dist/web /tmp/profiled && cp build/web-profile/tavrin.{js,wasm,data} /tmp/profiled/
//   node bench/web_start_profile.mjs /tmp/profiled [RUNS]
import { launch } from '../tools/web/browser.mjs';
import { Game } from '../tools/web/drive.mjs';
import { ONE_TO_ONE, isTitleScreen } from '../tools/web/screens.mjs';
import { serve } from '../tools/web/serve.mjs';
import { within } from '../tools/web/within.mjs';

const dist = process.argv[2];
const runs = Number(process.argv[3] ?? 3);
if (!dist) throw new Error('usage: node bench/web_start_profile.mjs DIST [RUNS]');

// The part of the program or the page a function belongs to, by its name and its script.
function partOf({ functionName: name, url }) {
  if (url.endsWith('.wasm')) {
    if (/^(FT_|ft_|tt_|TT_|cff_|ps_|af_|sfnt|Load_Glyph|T1_|t1_|pfr_|TTF_|open_face)/.test(name)) return 'the program: FreeType and SDL_ttf';
    if (/^(stbi|IMG_)/.test(name)) return 'the program: PNG decoding (SDL_image)';
    if (/^(GLES2_|SDL_)/.test(name)) return 'the program: SDL (renderer, window, events)';
    if (/^(__|emscripten|dlmalloc|memcpy|memset|malloc|free|sbrk)/.test(name)) return 'the program: C library and allocation';
    return 'the program: the game\'s own code';
  }
  if (name === '(program)') return 'the browser\'s own work (no script)';
  if (name === '(garbage collector)') return 'garbage collection';
  if (name === '(idle)') return 'idle';
  if (url === '') return `built-ins called from scripts (${name})`;
  const file = url.split('/').pop();
  if (file === 'tavrin.js') return /^_emscripten_gl|^_gl/.test(name) ? 'tavrin.js: WebGL calls' : 'tavrin.js: the rest';
  return file;
}

const totals = new Map();
const functions = new Map();
let wall = 0;
const server = await serve({ root: dist, gzip: true });
const browser = await launch();
try {
  for (let run = 0; run < runs; run++) {
    const context = await browser.newContext({ viewport: ONE_TO_ONE });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
    const started = Date.now();
    await within(120000, 'navigation', page.goto(server.url, { timeout: 120000 }));
    const game = new Game(page);
    await game.locate();
    await game.waitFor('the title screen', isTitleScreen, 120000);
    wall += Date.now() - started;
    const { profile } = await cdp.send('Profiler.stop');
    const byId = new Map(profile.nodes.map((node) => [node.id, node]));
    const gaps = profile.timeDeltas;
    profile.samples.forEach((id, i) => {
      const node = byId.get(id);
      const us = gaps[i + 1] ?? 0;
      const part = partOf(node.callFrame);
      totals.set(part, (totals.get(part) ?? 0) + us);
      const fn = `${node.callFrame.functionName || '(anonymous)'} ${node.callFrame.url.split('/').pop()}`;
      functions.set(fn, (functions.get(fn) ?? 0) + us);
    });
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
const ms = (us) => (us / 1000 / runs).toFixed(0).padStart(7);
console.log(`Chromium, processor 4 times slower, ${runs} runs, mean of each: navigation to the title screen seen in ${(wall / runs).toFixed(0)} ms`);
console.log('  self time by part, ms:');
for (const [part, us] of [...totals].sort((a, b) => b[1] - a[1]).filter(([part]) => part !== 'idle').slice(0, 16)) {
  console.log(`    ${ms(us)}  ${part}`);
}
console.log('  the 20 busiest functions, self time, ms:');
for (const [fn, us] of [...functions].sort((a, b) => b[1] - a[1]).filter(([fn]) => !fn.startsWith('(idle)')).slice(0, 20)) {
  console.log(`    ${ms(us)}  ${fn}`);
}

// First visit against repeat visit (from the offline copy), over an emulated mobile network:
// 9 Mbit/s down, 40 ms latency, the files gzipped as a real server sends them, since a loopback
// server alone would hide the download. A figure, not a test (bench/README.md): run
// ports/web/build.sh and npm ci first, then
//   node bench/web_repeat_visit.mjs [RUNS] [--swiftshader-compositing] [--slow-4g]
// (--slow-4g: Lighthouse's mobile profile instead, 1.6 Mbit/s and 150 ms, the processor slowed 4
// times; its own figures leave the canvas out, which is no candidate for its largest paint)
// (TAVRIN_WEB_DIST: another build than dist/web). Each run is a fresh profile: a first visit,
// then, once the service worker holds the build, a second visit in a new tab. The time runs from
// the start of navigation to the page's first WebGL draw (SDL draws only in its first present,
// the title screen's); screenshots then confirm that the title screen is what was drawn. Bytes
// are those that crossed the network. Between the visits the service worker is stopped, as it is
// when a player comes back later.
//
// The page is composited in software, as Chromium itself does on a machine without a GPU. The
// browser tests' switches (--swiftshader-compositing here) composite it on SwiftShader instead,
// the emulated GPU the game's WebGL uses: each frame of the page then costs that device far more
// than a real GPU's, and the program's first WebGL calls wait behind them.
import { launch } from '../tools/web/browser.mjs';
import { Game } from '../tools/web/drive.mjs';
import { ONE_TO_ONE, isTitleScreen } from '../tools/web/screens.mjs';
import { serve } from '../tools/web/serve.mjs';
import { within } from '../tools/web/within.mjs';

const options = process.argv.slice(2);
const runs = Number(options.find((option) => /^\d+$/.test(option)) ?? 5);
const swiftshaderCompositing = options.includes('--swiftshader-compositing');
const slow4g = options.includes('--slow-4g');
const network = slow4g
  ? { offline: false, latency: 150, downloadThroughput: 1638.4e3 / 8, uploadThroughput: 675e3 / 8 }
  : { offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };

async function visit(context, server) {
  const page = await within(30000, 'new page', context.newPage());
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', network);
  if (slow4g) await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  let bytes = 0;
  cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  await within(10000, 'draw probe', page.addInitScript(() => {
    const draw = WebGLRenderingContext.prototype.drawArrays;
    WebGLRenderingContext.prototype.drawArrays = function (...args) {
      if (window.firstDraw === undefined) {
        window.firstDraw = performance.now();
        console.debug('tavrin-first-draw');
      }
      return draw.apply(this, args);
    };
  }));
  const game = new Game(page);
  // Screenshots only once the program has drawn: each one makes the GPU process draw and read
  // back the page, and the program's first calls to WebGL would wait behind them. The page says
  // when, rather than being asked every few hundredths: each question is a task on its main
  // thread, which a repeat visit keeps busy from start to frame.
  const drawn = page.waitForEvent('console',
    { predicate: (message) => message.text() === 'tavrin-first-draw', timeout: 120000 });
  await within(60000, 'navigation', page.goto(server.url, { timeout: 60000 }));
  await within(120000, 'the first draw', drawn);
  await game.locate();
  await game.waitFor('the title screen', isTitleScreen, 120000);
  const [ms, scripts, compiled, files, running] = await within(10000, 'reading the times', page.evaluate(() => [
    window.firstDraw,
    ...['tavrin-boot', 'tavrin-wasm-compiled', 'tavrin-files', 'tavrin-running']
      .map((name) => performance.getEntriesByName(name)[0]?.startTime),
  ]));
  return { page, ms, scripts, compiled, files, running, bytes };
}

const server = await serve({ gzip: true });
const browser = await launch(swiftshaderCompositing ? [] : ['--disable-gpu-compositing']);
const first = [];
const repeat = [];
let firstBytes = 0;
let repeatBytes = 0;
try {
  for (let run = 0; run < runs; run++) {
    const context = await within(30000, 'new context', browser.newContext({ viewport: ONE_TO_ONE }));
    const one = await visit(context, server);
    await within(120000, 'the offline copy', one.page.evaluate(async () => {
      for (;;) {
        const registration = await navigator.serviceWorker.getRegistration();
        if (navigator.serviceWorker.controller && registration?.active?.state === 'activated') return;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }));
    const cdp = await within(10000, 'a CDP session', context.newCDPSession(one.page));
    await within(10000, 'enabling the worker domain', cdp.send('ServiceWorker.enable'));
    await within(10000, 'stopping the worker', cdp.send('ServiceWorker.stopAllWorkers'));
    await one.page.close();
    const two = await visit(context, server);
    first.push(one.ms);
    repeat.push(two.ms);
    for (const [label, v] of [['first', one], ['repeat', two]]) {
      console.log(`  run ${run + 1} ${label}: page's scripts run ${v.scripts.toFixed(0)} ms, ` +
        `program compiled ${v.compiled.toFixed(0)} ms, ` +
        `files ${v.files.toFixed(0)} ms, program running ` +
        `${v.running.toFixed(0)} ms, first frame ${v.ms.toFixed(0)} ms`);
    }
    firstBytes = one.bytes;
    repeatBytes = two.bytes;
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `${Math.min(...values).toFixed(0)} to ${Math.max(...values).toFixed(0)} ms`;
const ratio = median(repeat) / median(first);
console.log(`first title frame after navigation, ${runs} runs at ` +
  `${slow4g ? '1.6 Mbit/s and 150 ms, the processor slowed 4 times' : '9 Mbit/s and 40 ms'}, page ` +
  `composited ${swiftshaderCompositing ? 'on SwiftShader' : 'in software'}:`);
console.log(`  first visit   median ${median(first).toFixed(0)} ms (${range(first)}), ` +
  `${(firstBytes / 1024).toFixed(0)} KiB over the network before the frame`);
console.log(`  repeat visit  median ${median(repeat).toFixed(0)} ms (${range(repeat)}), ` +
  `${(repeatBytes / 1024).toFixed(0)} KiB over the network`);
console.log(`  repeat / first: ${ratio.toFixed(2)} (${ratio <= 0.5 ? 'at most' : 'MORE than'} half)`);

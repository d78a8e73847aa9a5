// A phone's first visit as Lighthouse's mobile profile sees it (simulated slow 4G, a processor 4
// times slower), on the build served as a host would serve it (gzip, the isolation headers of
// docs/web.md), beside a baseline page of the same files that does nothing but download them:
// what the network alone costs. Several runs of each, alternated; the medians of each metric,
// then where the main thread's blocking time goes in the build's median run, from Lighthouse's
// own audits and from the run's performance trace. A figure, not a test (bench/README.md).
//   npm ci --prefix bench/lighthouse   (Lighthouse, kept apart from the tests' modules)
//   node bench/web_lighthouse.mjs [RUNS] [DIST] [OTHER_DIST]
// CHROME_PATH names the browser (Debian's chromium by default). TAVRIN_LIGHTHOUSE_WARM=1 runs
// every audit in one browser already running, its GPU process started by a page that drew with
// WebGL, as a player's browser is when a link opens in it; by default each audit has a browser of
// its own, freshly started, whose first WebGL context waits for its GPU process to start.
import { execFile, spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { serve } from '../tools/web/serve.mjs';

const here = (path) => fileURLToPath(new URL(path, import.meta.url));
const runs = Number(process.argv[2] ?? 5);
const dist = process.argv[3] ?? process.env.TAVRIN_WEB_DIST ?? here('../dist/web/');
// Another build of the game, measured in the same run (TAVRIN_OTHER_NAME names it).
const other = process.argv[4];
const lighthouse = here('lighthouse/node_modules/lighthouse/cli/index.js');
const chrome = process.env.CHROME_PATH ?? '/usr/bin/chromium';
// As root, Chromium starts only without its sandbox; software WebGL, as the tests have it.
const chromeFlags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];

// The baseline: the same files, and a page with the same texts that fetches the five the game
// needs at once, and runs none of them.
function baselineOf(folder) {
  const root = mkdtempSync(join(tmpdir(), 'tavrin-lighthouse-baseline-'));
  cpSync(folder, root, { recursive: true });
  rmSync(join(root, 'sw.js'));
  const page = readFileSync(join(folder, 'index.html'), 'utf8')
    .replace(/<script[^>]*src="boot\.js"[^>]*><\/script>/,
      '<script>["boot.js", "tavrin.js", "tavrin.wasm", "tavrin.data", "tavrin-game.data"].forEach(function (file) {' +
      ' fetch(file).then(function (answer) { return answer.arrayBuffer(); }); });</script>');
  if (!page.includes('"tavrin.wasm"')) throw new Error('index.html no longer loads boot.js');
  writeFileSync(join(root, 'index.html'), page);
  return root;
}

const run = promisify(execFile);

// The browser of TAVRIN_LIGHTHOUSE_WARM: its DevTools port once a WebGL page has drawn in it.
async function warmBrowser(profile) {
  const browser = spawn(chrome, [...chromeFlags, '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  { stdio: ['ignore', 'ignore', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let said = '';
    browser.stderr.on('data', (chunk) => {
      said += chunk;
      const found = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(said);
      if (found) resolve(Number(found[1]));
    });
    browser.on('exit', () => reject(new Error(`the browser ended: ${said}`)));
  });
  const page = 'data:text/html,<canvas></canvas><script>var gl=document.querySelector("canvas")' +
    '.getContext("webgl");gl.clearColor(0,1,0,1);gl.clear(gl.COLOR_BUFFER_BIT);' +
    'document.title=gl.getParameter(gl.VERSION)?"drawn":"no"</script>';
  const tab = await (await fetch(`http://127.0.0.1:${port}/json/new?${encodeURIComponent(page)}`, { method: 'PUT' })).json();
  for (let waited = 0; ; waited += 100) {
    const tabs = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    if (tabs.some((t) => t.id === tab.id && t.title === 'drawn')) break;
    if (waited > 60000) throw new Error('the WebGL page never drew');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return { port, stop: () => browser.kill() };
}
const warm = process.env.TAVRIN_LIGHTHOUSE_WARM === '1'
  ? await warmBrowser(mkdtempSync(join(tmpdir(), 'tavrin-lighthouse-browser-'))) : null;

// Lighthouse now and then loses the start of its trace (NO_NAVSTART): that run is made again.
async function audit(url, out) {
  for (let attempt = 1; ; attempt++) {
    try {
      await run(process.execPath, [lighthouse, url, '--quiet', '--output=json', `--output-path=${out}.json`,
        '--save-assets', '--only-categories=performance,accessibility,best-practices',
        ...(warm ? [`--port=${warm.port}`] : [`--chrome-flags=${chromeFlags.join(' ')}`])],
      { env: { ...process.env, CHROME_PATH: chrome }, maxBuffer: 1 << 26 });
      return JSON.parse(readFileSync(`${out}.json`, 'utf8'));
    } catch (error) {
      if (attempt === 3 || !/NO_NAVSTART|NO_FCP|PROTOCOL_TIMEOUT/.test(String(error.stderr))) throw error;
      process.stderr.write(`run again: ${String(error.stderr).trim()}\n`);
    }
  }
}

const metrics = {
  'performance score': (r) => r.categories.performance.score,
  'accessibility score': (r) => r.categories.accessibility.score,
  'best practices score': (r) => r.categories['best-practices'].score,
  'first contentful paint, s': (r) => r.audits['first-contentful-paint'].numericValue / 1000,
  'largest contentful paint, s': (r) => r.audits['largest-contentful-paint'].numericValue / 1000,
  'speed index, s': (r) => r.audits['speed-index'].numericValue / 1000,
  'total blocking time, ms': (r) => r.audits['total-blocking-time'].numericValue,
  'time to interactive, s': (r) => r.audits.interactive.numericValue / 1000,
  'JavaScript execution time, s': (r) => r.audits['bootup-time'].numericValue / 1000,
  'main thread work, s': (r) => r.audits['mainthread-work-breakdown'].numericValue / 1000,
  'bytes sent, KiB': (r) => r.audits['total-byte-weight'].numericValue / 1024,
};
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The trace's top-level tasks of the page's main thread that block (over 50 ms once slowed 4
// times: 12.5 ms here), each with the events inside it that took most of it, by self time.
function blockingTasks(tracePath) {
  const { traceEvents } = JSON.parse(readFileSync(tracePath, 'utf8'));
  const names = traceEvents.filter((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain');
  const main = new Set(names.map((e) => `${e.pid}:${e.tid}`));
  const complete = traceEvents.filter((e) => e.ph === 'X' && main.has(`${e.pid}:${e.tid}`) && e.dur > 0)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const tasks = [];
  const stack = [];
  for (const event of complete) {
    while (stack.length && stack.at(-1).ts + stack.at(-1).dur <= event.ts) stack.pop();
    const node = { ...event, self: event.dur, children: [] };
    if (stack.length) {
      stack.at(-1).self -= event.dur;
      stack.at(-1).children.push(node);
    } else if (event.name === 'RunTask' || event.name === 'ThreadControllerImpl::RunTask') {
      tasks.push(node);
    }
    if (stack.length || tasks.at(-1) === node) stack.push(node);
  }
  const start = Math.min(...traceEvents.filter((e) => e.name === 'navigationStart' || e.name === 'TracingStartedInBrowser').map((e) => e.ts));
  return tasks.filter((t) => t.dur >= 12500).map((task) => {
    const self = new Map();
    const visit = (node) => {
      const label = node.name === 'FunctionCall' || node.name === 'EvaluateScript'
        ? `${node.name} ${(node.args?.data?.url ?? '').split('/').pop() || node.args?.data?.functionName || ''}`.trim()
        : node.name;
      self.set(label, (self.get(label) ?? 0) + Math.max(0, node.self));
      node.children.forEach(visit);
    };
    task.children.forEach(visit);
    const top = [...self].sort((a, b) => b[1] - a[1]).slice(0, 4)
      .map(([name, us]) => `${name} ${(us / 1000).toFixed(1)}`).join(', ');
    return `at ${((task.ts - start) / 1000).toFixed(0)} ms, ${(task.dur / 1000).toFixed(1)} ms: ${top}`;
  });
}

const scratch = mkdtempSync(join(tmpdir(), 'tavrin-lighthouse-'));
const baseline = baselineOf(dist);
const pages = [{ name: 'the game', root: dist, reports: [] },
  ...(other ? [{ name: process.env.TAVRIN_OTHER_NAME ?? 'other build', root: other, reports: [] }] : []),
  { name: 'baseline', root: baseline, reports: [] }];
try {
  for (let round = 0; round < runs; round++) {
    for (const page of round % 2 ? [...pages].reverse() : pages) {
      const server = await serve({ root: page.root, gzip: true });
      try {
        const out = join(scratch, `${page.name.replace(/ /g, '-')}-${round}`);
        page.reports.push({ out, report: await audit(server.url, out) });
        process.stderr.write(`${page.name}, run ${round + 1} of ${runs}\n`);
      } finally {
        await server.stop();
      }
    }
  }
  const load = readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
  const version = pages[0].reports[0].report.lighthouseVersion;
  console.log(`Lighthouse ${version}, mobile profile, ${runs} runs of each page, medians, ` +
    `${warm ? 'one browser already running' : 'a fresh browser each'}; load ${load}`);
  console.log(`  ${''.padEnd(34)}${pages.map((p) => p.name.padStart(12)).join('')}`);
  for (const [label, pick] of Object.entries(metrics)) {
    const cells = pages.map((p) => median(p.reports.map(({ report }) => pick(report))));
    console.log(`  ${label.padEnd(34)}${cells.map((v) => v.toFixed(label.endsWith('score') ? 2 : label.endsWith('ms') || label.endsWith('KiB') ? 0 : 2).padStart(12)).join('')}`);
  }
  // Each build's run of median blocking time.
  for (const build of pages.slice(0, -1)) {
    const game = build.reports;
    const byBlocking = [...game].sort((a, b) => a.report.audits['total-blocking-time'].numericValue -
      b.report.audits['total-blocking-time'].numericValue);
    const { out, report } = byBlocking[Math.floor(byBlocking.length / 2)];
    console.log(`\n${build.name}, the median run (blocking ${report.audits['total-blocking-time'].numericValue.toFixed(0)} ms):`);
    // What the simulation puts in front of the largest paint: every request that had ended
    // before it was observed.
    const observed = report.audits.metrics.details.items[0];
    console.log(`  observed here, unthrottled: first contentful paint at ${observed.observedFirstContentfulPaint} ms, ` +
      `largest at ${observed.observedLargestContentfulPaint} ms; the requests (ms, start to end):`);
    for (const item of report.audits['network-requests'].details.items) {
      const name = String(item.url).replace(/^[a-z]+:\/\/[^/]+\//, '') || '(the page)';
      console.log(`    ${name.padEnd(32)}${item.networkRequestTime.toFixed(0).padStart(6)}${item.networkEndTime.toFixed(0).padStart(6)}`);
    }
    console.log('  main thread work by kind (simulated, ms):');
    for (const item of report.audits['mainthread-work-breakdown'].details.items) {
      console.log(`    ${item.groupLabel.padEnd(32)}${item.duration.toFixed(0).padStart(8)}`);
    }
    console.log('  JavaScript by file (simulated, ms: total, evaluation, compiling):');
    for (const item of report.audits['bootup-time'].details.items) {
      console.log(`    ${String(item.url).split('/').pop().padEnd(32)}${item.total.toFixed(0).padStart(8)}${item.scripting.toFixed(0).padStart(8)}${item.scriptParseCompile.toFixed(0).padStart(8)}`);
    }
    console.log('  long tasks (simulated, ms):');
    for (const item of report.audits['long-tasks'].details?.items ?? []) {
      console.log(`    at ${item.startTime.toFixed(0).padStart(6)}, ${item.duration.toFixed(0).padStart(6)}: ${String(item.url).split('/').pop()}`);
    }
    const trace = readdirSync(scratch).find((f) => f.startsWith(out.split('/').pop()) && f.endsWith('.trace.json'));
    if (trace) {
      console.log('  the trace\'s blocking tasks as observed here, unthrottled (ms), and their largest parts by self time:');
      blockingTasks(join(scratch, trace)).forEach((line) => console.log(`    ${line}`));
    }
  }
} finally {
  warm?.stop();
  rmSync(baseline, { recursive: true, force: true });
  if (!process.env.TAVRIN_KEEP_TRACES) rmSync(scratch, { recursive: true, force: true });
  else console.log(`reports and traces kept in ${scratch}`);
}

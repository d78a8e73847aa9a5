// The browser build as an installed app: its manifest and icons, play with the server gone, one
// build's offline copy replacing another's, the title screen answering before the game's package
// has come, and every loading failure told in French with a way out. Set TAVRIN_SHOTS_DIR to keep
// a screenshot of each failure message.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { engineName, launch, launchProfile } from '../../tools/web/browser.mjs';
import { Game } from '../../tools/web/drive.mjs';
import { facts } from '../../tools/web/facts.mjs';
import {
  EASY_BUTTON, EASY_PAIRS, ONE_TO_ONE, cardCentre, cardGone, cardPixels, isEasyBoard, isTitleScreen,
} from '../../tools/web/screens.mjs';
import { DIST as dist, serve } from '../../tools/web/serve.mjs';
import { within } from '../../tools/web/within.mjs';

const repo = fileURLToPath(new URL('../../', import.meta.url));
const shots = process.env.TAVRIN_SHOTS_DIR;
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
// The game's package: the faces and the replay button, downloaded after the title screen's files.
const CARDS = 'tavrin-game.data';
const seal = (folder) => execFileSync(join(repo, 'ports/web/offline.sh'), [folder], { encoding: 'utf8' }).trim();
// SDL's preferences path, in the page's own file system, and the two lines every start writes.
const LOG_FILE = `/libsdl/${facts.organisation}/${facts.name}/gameLogs.txt`;
const START_LINES = 'SDL2 was properly initialized\nSDL2 TTF was properly initialized\n';
// The log as the program leaves it: written out as it ends, by Escape.
async function logAtTheEnd(page) {
  await within(10000, 'pressing Escape', page.keyboard.down('Escape'));
  await within(60000, 'the end message', page.locator('#end').waitFor({ state: 'visible', timeout: 60000 }));
  await within(10000, 'releasing Escape', page.keyboard.up('Escape'));
  return within(10000, 'reading the log', page.evaluate((path) =>
    Module.FS.readFile(path, { encoding: 'utf8' }), LOG_FILE));
}

let browser;
const scratch = mkdtempSync(join(tmpdir(), 'tavrin-offline-'));

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

async function newPage(init) {
  const context = await within(30000, 'new context', browser.newContext({ viewport: ONE_TO_ONE }));
  const page = await within(30000, 'new page', context.newPage());
  if (init) await within(10000, 'init script', page.addInitScript(init));
  return { context, page, game: new Game(page) };
}

async function titleScreen(page, game, what) {
  await within(30000, 'the canvas', page.locator('#canvas').waitFor({ timeout: 30000 }));
  await game.locate();
  return game.waitFor(what, isTitleScreen, 90000);
}

// The status line once it holds a failure, with the label of its button if any.
async function failure(page, ms = 30000) {
  const alert = page.locator('#status[role="alert"]');
  await within(ms + 1000, 'a failure message', alert.waitFor({ state: 'visible', timeout: ms }));
  const text = await alert.innerText();
  const buttons = await alert.locator('button').allInnerTexts();
  return { text, button: buttons[0] ?? null, alert };
}

async function keepShot(page, name) {
  if (shots) await page.screenshot({ path: join(shots, `${name}.png`) });
}

// The size of a PNG, from its header.
function pngSize(file) {
  const bytes = readFileSync(file);
  assert.equal(bytes.toString('latin1', 12, 16), 'IHDR', `${file} is a PNG`);
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// Asks the page until `question` (which may be async) answers something true.
async function until(page, what, question, arg, ms = 60000) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    const answer = await within(ms, what, page.evaluate(question, arg));
    if (answer) return answer;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error(`not seen within ${ms} ms: ${what}`);
}

// Waits until a service worker controls the page and its cache holds the build.
async function offlineReady(page) {
  await until(page, 'the service worker in control', async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length > 5;
  });
}

// A few draws on the easy board: each shows its two cards, then the space bar turns them back.
async function playDraws(game, draws) {
  const back = cardPixels(await game.press('left', ...EASY_BUTTON, 'the easy board', isEasyBoard), 0);
  for (let draw = 0; draw < draws; draw++) {
    const [first, second] = [2 * draw, 2 * draw + 1];
    for (const p of [first, second]) {
      await game.press('left', ...cardCentre(p), `card ${p} turned`, (s) => cardPixels(s, p) !== back);
    }
    await game.key('Space', `draw ${draw + 1} turned back`, (s) => [first, second].every((p) =>
      cardGone(s, p) || cardPixels(s, p) === back));
  }
}

describe('installable', () => {
  const manifest = JSON.parse(readFileSync(join(dist, 'manifest.webmanifest'), 'utf8'));

  test('the manifest names the game in French and opens it landscape on the board\'s colour', () => {
    assert.equal(manifest.lang, 'fr');
    assert.equal(manifest.name, facts.windowTitle);
    assert.equal(manifest.short_name, facts.name);
    assert.match(manifest.description, /paires/);
    assert.equal(manifest.start_url, './');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
    assert.equal(manifest.orientation, 'landscape');
    assert.equal(manifest.background_color, facts.boardHex);
    assert.equal(manifest.theme_color, facts.boardHex);
    assert.match(readFileSync(join(dist, 'index.html'), 'utf8'),
      /<link rel="manifest" href="manifest.webmanifest">/);
  });

  test('the icons are 192 and 512 pixels, one maskable, each as large as it says', () => {
    const seen = manifest.icons.map((icon) => {
      assert.equal(pngSize(join(dist, icon.src)), icon.sizes, icon.src);
      return `${icon.sizes} ${icon.purpose ?? 'any'}`;
    });
    assert.deepEqual(seen.sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
  });

  test('Chromium finds nothing that stops installing it', { timeout: 180000, skip: engineName !== 'chromium' && 'a Chromium question' }, async () => {
    const server = await serve();
    // A private window cannot install anything: this needs a profile.
    const context = await launchProfile(join(scratch, 'profile'), { viewport: ONE_TO_ONE });
    const page = context.pages()[0] ?? await context.newPage();
    const game = new Game(page);
    try {
      await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
      await titleScreen(page, game, 'the title screen');
      await offlineReady(page);
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await within(30000, 'asking Chromium',
        cdp.send('Page.getInstallabilityErrors'));
      assert.deepEqual(installabilityErrors, []);
    } finally {
      await context.close();
      await server.stop();
    }
  });
});

describe('offline', () => {
  // From a host that sends no isolation headers: the offline copy isolates the page itself, which
  // gives Firefox and Safari the fine clock the pacing needs.
  test('after one visit the game starts and plays with the server gone, cross-origin isolated', { timeout: 300000 }, async () => {
    const server = await serve({ isolated: false });
    const { context, page, game } = await newPage();
    const isolated = () => within(10000, 'asking for isolation', page.evaluate(() => crossOriginIsolated));
    try {
      await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
      await titleScreen(page, game, 'the title screen online');
      assert.equal(await isolated(), false, 'the host sent no isolation');
      await offlineReady(page);
      const kept = await within(10000, 'listing the offline copy', page.evaluate(async () =>
        (await (await caches.open((await caches.keys())[0])).keys()).map((r) => new URL(r.url).pathname)));
      for (const file of ['tavrin.data', CARDS]) {
        assert.ok(kept.some((path) => path.endsWith(`/${file}`)), `${file} in the offline copy`);
      }
      await server.stop();
      server.requests.length = 0;
      await within(60000, 'reloading offline', page.reload({ timeout: 60000 }));
      await titleScreen(page, game, 'the title screen offline');
      assert.equal(await isolated(), true, 'isolated from the offline copy');
      await playDraws(game, 3);
      assert.deepEqual(server.requests, [], 'nothing reached the server');
      assert.equal(await page.locator('#status[role="alert"]').count(), 0, 'no failure shown');
    } finally {
      await context.close();
      await server.stop();
    }
  });

  test('a new build replaces the offline copy of the old one, and none of the old files is served again', { timeout: 300000 }, async () => {
    // Build B: the same program with a different page and loader, sealed as ports/web/build.sh does.
    const second = join(scratch, 'second');
    cpSync(dist, second, { recursive: true });
    const pageB = join(second, 'index.html');
    writeFileSync(pageB, readFileSync(pageB, 'utf8').replace('</body>', '<!-- B -->\n</body>'));
    writeFileSync(join(second, 'tavrin.js'), `${readFileSync(join(second, 'tavrin.js'), 'utf8')}\n// B\n`);
    const buildB = seal(second);
    const buildA = /const BUILD = '([0-9a-f]+)'/.exec(readFileSync(join(dist, 'sw.js'), 'utf8'))[1];
    // B has A's file names: only a name drawn from the contents tells the two builds apart.
    const copyA = join(scratch, 'copy-of-a');
    cpSync(dist, copyA, { recursive: true });
    assert.equal(seal(copyA), buildA, 'the same files give the same name');
    assert.notEqual(buildB, buildA, 'other contents under the same names give another name');

    const server = await serve();
    const { context, page, game } = await newPage();
    try {
      await within(60000, 'loading build A', page.goto(server.url, { timeout: 60000 }));
      await titleScreen(page, game, 'build A');
      await offlineReady(page);
      // A build whose files are not those its worker lists (a deploy half done) never installs.
      const mixed = join(scratch, 'mixed');
      cpSync(dist, mixed, { recursive: true });
      cpSync(join(second, 'sw.js'), join(mixed, 'sw.js'));
      server.root = mixed;
      const mixedState = await within(120000, 'the mixed build refused', page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const found = new Promise((resolve) => registration.addEventListener('updatefound',
          () => resolve(registration.installing), { once: true }));
        await registration.update();
        const worker = await Promise.race([found, new Promise((resolve) => setTimeout(resolve, 30000))]);
        if (!worker) return 'not even tried';
        while (!['redundant', 'installed', 'activated'].includes(worker.state)) {
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        return worker.state;
      }));
      assert.equal(mixedState, 'redundant');
      assert.deepEqual(await page.evaluate(() => caches.keys()).then((names) => names.map((n) => n.slice(-16))),
        [buildA], 'only build A\'s copy');

      server.root = second;
      // The new build takes over while build A's game runs, and its copy replaces A's. Installing
      // B copies every file, so only that wait is long: once installed, B takes over at once, and
      // once it is active A's copy is gone already.
      const states = await within(150000, 'build B installed', page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const found = new Promise((resolve) => registration.addEventListener('updatefound',
          () => resolve(registration.installing), { once: true }));
        await registration.update();
        const worker = await found;
        const seen = [worker.state];
        worker.addEventListener('statechange', () => seen.push(worker.state));
        // Resolves once the worker's state passes, or after `ms` if given.
        const reach = (passes, ms) => new Promise((resolve) => {
          if (passes(worker.state)) resolve();
          worker.addEventListener('statechange', () => passes(worker.state) && resolve());
          if (ms) setTimeout(resolve, ms);
        });
        await reach((state) => state !== 'installing');
        // A worker that waits for the old page to close stays "installed" for good.
        await reach((state) => state === 'activated' || state === 'redundant', 10000);
        return seen;
      }));
      assert.equal(states.at(-1), 'activated', `build B's worker went ${states.join(' → ')}`);
      assert.deepEqual(await page.evaluate(() => caches.keys()).then((names) => names.map((n) => n.slice(-16))),
        [buildB], 'build B\'s copy alone, as soon as B is in charge');
      await within(60000, 'reloading', page.reload({ timeout: 60000 }));
      await titleScreen(page, game, 'build B');
      // With the server gone, every file comes from the offline copy: B's, byte for byte.
      await server.stop();
      const files = readdirSync(second, { recursive: true, withFileTypes: true })
        .filter((entry) => entry.isFile()).map((entry) => join(entry.parentPath ?? entry.path, entry.name)
          .slice(second.length + 1)).filter((name) => !facts.webOfflineLeavesOut.includes(name));
      const served = await within(30000, 'reading the offline copy', page.evaluate(async (names) => {
        const out = {};
        for (const name of names) {
          const bytes = new Uint8Array(await (await fetch(name)).arrayBuffer());
          out[name] = [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))]
            .map((byte) => byte.toString(16).padStart(2, '0')).join('');
        }
        return out;
      }, files));
      for (const name of files) {
        assert.equal(served[name], sha256(readFileSync(join(second, name))), `${name} is build B's`);
      }
      assert.match(await page.content(), /<!-- B -->/);
    } finally {
      await context.close();
      await server.stop();
    }
  });
});

describe('the title screen first, the cards after', () => {
  // What is held back shows in the status line and nowhere else: the title screen stays as it was.
  async function statusReads(page, text) {
    await within(30000, `the status line reading "${text}"`, page.waitForFunction((expected) => {
      const status = document.getElementById('status');
      return !status.hidden && status.textContent === expected;
    }, text, { timeout: 30000, polling: 50 }));
  }

  test('a difficulty pressed as soon as the title screen shows, the cards not yet in, waits for them, saying so, and its game starts once they are', { timeout: 180000 }, async () => {
    const server = await serve();
    server.faults[CARDS] = 'hold';
    const { context, page, game } = await newPage();
    try {
      await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
      await titleScreen(page, game, 'the title screen, the cards held back');
      await game.move(...EASY_BUTTON);
      await within(10000, 'a click', page.mouse.down());
      await within(10000, 'its release', page.mouse.up());
      await statusReads(page, 'Chargement des cartes…');
      assert.ok(server.requests.includes(`/${CARDS}`), 'the cards asked for, and held back');
      assert.ok(isTitleScreen(await game.shot()), 'no board before the cards are in');
      await keepShot(page, 'cards-waited-for');
      server.release(CARDS);
      const board = await game.waitFor('the easy board once the cards are in', isEasyBoard);
      assert.equal(await page.locator('#status').isVisible(), false, 'the status line gone with the wait');
      // The press that chose the game picked no card.
      const back = cardPixels(board, 0);
      for (let position = 0; position < 2 * EASY_PAIRS; position++) {
        assert.equal(cardPixels(board, position), back, `card ${position} face down`);
      }
      await game.press('left', ...cardCentre(5), 'card 5 turned', (shot) => cardPixels(shot, 5) !== back);
      assert.equal(await logAtTheEnd(page), START_LINES, 'every file loaded');
    } finally {
      await context.close();
      await server.stop();
    }
  });

  test('a face missing from the cards\' package is told in the log by the loader and skipped, and the game goes on', { timeout: 180000 }, async () => {
    // The same build, its loader for the cards' package told of one face fewer.
    const copy = join(scratch, 'one-face-fewer');
    cpSync(dist, copy, { recursive: true });
    const program = readFileSync(join(copy, 'tavrin.js'), 'utf8');
    const entry = /\{"filename":"\/textures\/7\.png","start":\d+,"end":\d+\},?/g;
    assert.equal(program.match(entry)?.length, 1, 'textures/7.png is packed once');
    writeFileSync(join(copy, 'tavrin.js'), program.replace(entry, ''));
    seal(copy);
    const server = await serve({ root: copy });
    const { context, page, game } = await newPage();
    try {
      await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
      await titleScreen(page, game, 'the title screen');
      await until(page, 'the cards in', () => Module.gameFiles.arrived());
      const board = await game.press('left', ...EASY_BUTTON, 'the easy board', isEasyBoard);
      assert.equal(await logAtTheEnd(page), `${START_LINES}Error: couldn't create SDL_Surface with the following ` +
        'texture path: textures/7.png , due to error: Couldn\'t open textures/7.png');
      const back = cardPixels(board, 0);
      await game.press('left', ...cardCentre(0), 'card 0 turned', (shot) => cardPixels(shot, 0) !== back);
    } finally {
      await context.close();
      await server.stop();
    }
  });

  // Told over the title screen, which needs none of it; "Réessayer" fetches it again in place.
  for (const [what, fault, why] of [
    ['answering 404', 404, /le serveur répond 404/],
    ['of another build', 'another', /il ne correspond pas à tavrin\.js/],
  ]) {
    test(`the cards' package ${what} is named over the title screen, and "Réessayer" brings it: a game starts`, { timeout: 180000 }, async () => {
      const other = join(scratch, 'other-cards');
      if (fault === 'another') {
        cpSync(dist, other, { recursive: true });
        writeFileSync(join(other, CARDS), Buffer.concat([readFileSync(join(dist, CARDS)), Buffer.from([0])]));
      }
      const server = await serve({ root: fault === 'another' ? other : dist });
      if (fault === 404) server.faults[CARDS] = 404;
      const { context, page, game } = await newPage();
      try {
        await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
        const { text, button } = await failure(page);
        assert.ok(text.includes(`«\u00a0${CARDS}\u00a0»`), text);
        assert.match(text, why);
        assert.equal(button, 'Réessayer');
        await titleScreen(page, game, 'the title screen under the message');
        await keepShot(page, `${CARDS}-${fault}`);
        server.faults = {};
        server.root = dist;
        await within(10000, 'retrying', page.locator('#status button').click({ timeout: 10000 }));
        await until(page, 'the cards in', () => Module.gameFiles.arrived());
        assert.equal(await page.locator('#status').isVisible(), false, 'the status line is gone');
        await game.press('left', ...EASY_BUTTON, 'the easy board', isEasyBoard);
        assert.equal(await logAtTheEnd(page), START_LINES, 'every file loaded');
      } finally {
        await context.close();
        await server.stop();
      }
    });
  }
});

describe('failures', () => {
  test('opened from the disk, the page says it needs a web server and gives the command', { timeout: 60000 }, async () => {
    const { context, page } = await newPage();
    try {
      const started = Date.now();
      await within(30000, 'opening file:', page.goto(pathToFileURL(join(dist, 'index.html')).href));
      const { text, alert } = await failure(page, 5000);
      assert.ok(Date.now() - started < 5000, `${Date.now() - started} ms`);
      assert.match(text, /serveur web/);
      assert.match(text, /python3 -m http\.server --bind 127\.0\.0\.1 --directory "[^"]*"/);
      const folder = /--directory "([^"]*)"/.exec(text)[1];
      assert.equal(folder, dist.replace(/\/$/, ''));
      assert.equal(await alert.locator('code').count(), 1, 'the command stands apart');
      await keepShot(page, 'file');
    } finally {
      await context.close();
    }
  });

  // Each broken file is named, and "Réessayer" once the file is back reaches the title screen.
  for (const [file, fault, why] of [
    ['tavrin.data', 404, /404/],
    ['tavrin.wasm', 'cut', /interrompu/],
    ['tavrin.js', 404, /tavrin\.js/],
  ]) {
    test(`${file} ${fault === 'cut' ? 'cut off' : `answering ${fault}`} is named, and "Réessayer" recovers once it is back`, { timeout: 240000 }, async () => {
      const server = await serve();
      server.faults[file] = fault;
      const { context, page, game } = await newPage();
      try {
        await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
        const { text, button } = await failure(page);
        assert.ok(text.includes(`«\u00a0${file}\u00a0»`), text);
        assert.match(text, why);
        assert.equal(button, 'Réessayer');
        await keepShot(page, `${file}-${fault}`);
        delete server.faults[file];
        await within(10000, 'retrying', page.locator('#status button').click({ timeout: 10000 }));
        await titleScreen(page, game, 'the title screen after the retry');
        assert.equal(await page.locator('#status').isVisible(), false, 'the status line is gone');
      } finally {
        await context.close();
        await server.stop();
      }
    });
  }

  test('offline before the first visit, the retry works once the network is back', { timeout: 240000 }, async () => {
    const server = await serve();
    const { context, page, game } = await newPage();
    try {
      Object.assign(server.faults, { 'tavrin.data': 'refuse', 'tavrin.wasm': 'refuse' });
      await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
      const { text, button } = await failure(page);
      assert.match(text, /«\u00a0tavrin\.(data|wasm)\u00a0»/);
      assert.match(text, /connexion/);
      assert.equal(button, 'Réessayer');
      await keepShot(page, 'offline-first-visit');
      server.faults = {};
      await within(10000, 'retrying', page.locator('#status button').click({ timeout: 10000 }));
      await titleScreen(page, game, 'the title screen after the retry');
    } finally {
      await context.close();
      await server.stop();
    }
  });

  test('without WebGL the page says so and offers to reload', { timeout: 60000 }, async () => {
    const server = await serve();
    const { context, page } = await newPage(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : original.call(this, kind, ...rest);
      };
    });
    try {
      await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
      const { text, button } = await failure(page);
      assert.match(text, /WebGL/);
      assert.equal(button, 'Recharger');
      await keepShot(page, 'no-webgl');
      assert.equal(await page.locator('#end').isVisible(), false, 'not the end of a game');
    } finally {
      await context.close();
      await server.stop();
    }
  });

  test('a program that stops on an error says so, and "Recharger" starts it again', { timeout: 180000 }, async () => {
    const server = await serve();
    const { context, page, game } = await newPage();
    try {
      await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
      await titleScreen(page, game, 'the title screen');
      // What a trap in the program's code throws, out of the task that ran it.
      await page.evaluate(() => setTimeout(() => { throw new WebAssembly.RuntimeError('unreachable'); }));
      const { text, button } = await failure(page);
      assert.match(text, /s’est arrêté/);
      assert.equal(button, 'Recharger');
      await keepShot(page, 'stopped');
      await within(10000, 'reloading', page.locator('#status button').click({ timeout: 10000 }));
      await titleScreen(page, game, 'the title screen after the reload');
      assert.equal(await page.locator('#status[role="alert"]').count(), 0);
    } finally {
      await context.close();
      await server.stop();
    }
  });

  test('a slow download shows its progress in French', { timeout: 120000 }, async () => {
    // 4 Mbit/s.
    const server = await serve({ bytesPerSecond: 4e6 / 8 });
    const { context, page, game } = await newPage();
    try {
      await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
      const status = page.locator('#status');
      // Every text the status line shows while it is watched, for the failure's message.
      await within(30000, 'a percentage', page.waitForFunction(() => {
        const text = document.getElementById('status').textContent;
        (window.statusSeen ??= new Set()).add(text);
        return /^Chargement… \d+\u202f% \(\d+,\d\u00a0Mo sur \d+,\d\u00a0Mo\)$/.test(text);
      }, null, { timeout: 30000, polling: 50 })).catch(async (error) => {
        const seen = await page.evaluate(() => [...(window.statusSeen ?? [])]).catch(() => []);
        error.message += `; the status line showed ${JSON.stringify(seen)}`;
        throw error;
      });
      await keepShot(page, 'progress');
      await titleScreen(page, game, 'the title screen');
      assert.equal(await status.isVisible(), false);
    } finally {
      await context.close();
      await server.stop();
    }
  });
});

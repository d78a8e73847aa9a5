// A game in progress outlives its page, in the engine TAVRIN_BROWSER names: reloaded with one or
// two cards up and after a pair was found, closed and opened again, frozen and discarded
// (Chromium), and offline from the offline copy and under a new build, the board comes back as it
// was, read off the canvas. Escape, "Recommencer" and the replay screen end it; a damaged kept
// game, or storage that refuses to keep one, leaves the title screen and a playable game.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { can, engineName, launch } from '../../tools/web/browser.mjs';
import { Game } from '../../tools/web/drive.mjs';
import {
  EASY_BUTTON, HEIGHT, ONE_TO_ONE, REPLAY_BUTTON, WIDTH, cardCentre, cardGone, cardPixels,
  isEasyBoard, isReplayScreen, isTitleScreen,
} from '../../tools/web/screens.mjs';
import { DIST as dist, serve } from '../../tools/web/serve.mjs';
import { scale, step, within } from '../../tools/web/within.mjs';

const repo = fileURLToPath(new URL('../../', import.meta.url));
// Where the page keeps its game: one key for the copy of the game at the server's root.
const KEY = 'tavrin game /';

let browser;
const scratch = mkdtempSync(join(tmpdir(), 'tavrin-kept-'));

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// Every warning the page writes to its console, for each document.
function recordWarnings() {
  window.tavrinWarnings = [];
  const warn = console.warn.bind(console);
  console.warn = (...parts) => {
    window.tavrinWarnings.push(parts.join(' '));
    warn(...parts);
  };
}

async function pageOf(context, recording = true) {
  const page = await within(30000, 'new page', context.newPage());
  if (recording) await within(10000, 'the warnings recorder', page.addInitScript(recordWarnings));
  return page;
}

// `recording`: false where the offline copy must keep the page's own files, which WebKit's init
// scripts change (the server writes them into the page).
async function newPage(init, { recording = true } = {}) {
  const context = await within(30000, 'new context', browser.newContext({ viewport: ONE_TO_ONE }));
  const page = await pageOf(context, recording);
  if (init) await within(10000, 'init script', page.addInitScript(init));
  return { context, page, game: new Game(page) };
}

const whole = (shot) => shot.region(0, 0, WIDTH, HEIGHT);
const kept = (page) => within(10000, 'reading the kept game',
  page.evaluate((key) => localStorage.getItem(key), KEY));
const warnings = (page) => within(10000, 'reading the warnings', page.evaluate(() => window.tavrinWarnings));

async function open(page, game, url, what) {
  await within(60000, `loading ${what}`, page.goto(url, { timeout: 60000 }));
  await within(30000, 'the canvas', page.locator('#canvas').waitFor({ timeout: 30000 }));
  await game.locate();
}

// The canvas once it has stopped changing: a verdict is drawn a frame after its second card.
async function settled(game, what, seen) {
  let last = whole(await game.waitFor(what, seen, 60000));
  for (;;) {
    const shot = await game.shot();
    if (whole(shot) === last) return shot;
    last = whole(shot);
  }
}

// Waits for the very canvas shown before: the same faces at the same places, the same count.
async function sameBoard(game, before, what) {
  const picture = whole(before);
  return game.waitFor(what, (shot) => whole(shot) === picture, 90000);
}

// The two places of a face still on the board, from the kept game itself.
async function placesOfAPair(page) {
  const game = JSON.parse(await kept(page));
  for (let face = 0; face < game.pairs; face++) {
    const places = game.faces.flatMap((f, place) => (f === face && !game.removed[place] ? [place] : []));
    if (places.length === 2 && !places.includes(game.first)) return places;
  }
  throw new Error('no pair left on the board');
}

const turn = (game, back, place) => game.press('left', ...cardCentre(place), `card ${place} turned`,
  (shot) => cardPixels(shot, place) !== back);

test('a game comes back as it was after a reload, a new page and a discard, and its end is the player\'s', { timeout: 900000 * scale }, async () => {
  const server = await serve();
  const { context, page, game } = await newPage();
  let pageNow = page;
  let gameNow = game;
  try {
    let back;
    let shown;
    await step('one card up, reloaded', async () => {
      await open(page, game, server.url, 'the page');
      await game.waitFor('the title screen', isTitleScreen, 90000);
      back = cardPixels(await game.press('left', ...EASY_BUTTON, 'the easy board', isEasyBoard), 0);
      await turn(game, back, 0);
      shown = await settled(game, 'card 0 up', (s) => cardPixels(s, 0) !== back);
      await within(60000, 'reloading', page.reload({ timeout: 60000 }));
      await game.locate();
      await sameBoard(game, shown, 'the board with its card up after the reload');
    });

    await step('two cards up, reloaded, still waiting for the space bar', async () => {
      await turn(game, back, 1);
      shown = await settled(game, 'the draw judged', (s) => cardPixels(s, 1) !== back);
      await within(60000, 'reloading', page.reload({ timeout: 60000 }));
      await game.locate();
      await sameBoard(game, shown, 'both cards up and the count after the reload');
      await game.key('Space', 'the two cards turned back', (s) =>
        [0, 1].every((p) => cardGone(s, p) || cardPixels(s, p) === back));
    });

    await step('a pair found, reloaded', async () => {
      const [first, second] = await placesOfAPair(page);
      await turn(game, back, first);
      await turn(game, back, second);
      await game.key('Space', 'the pair taken off', (s) => cardGone(s, first) && cardGone(s, second));
      shown = await settled(game, 'the board without the pair', (s) => cardGone(s, first));
      await within(60000, 'reloading', page.reload({ timeout: 60000 }));
      await game.locate();
      await sameBoard(game, shown, 'the board without the pair after the reload');
    });

    await step('the page closed and another opened', async () => {
      if (engineName === 'webkit') {
        // One page a session here: leaving for another document and coming back stands for it.
        await within(30000, 'leaving the page', page.goto('about:blank'));
      } else {
        pageNow = await pageOf(context);
        gameNow = new Game(pageNow);
        await within(30000, 'closing the first', page.close());
      }
      await open(pageNow, gameNow, server.url, 'the page again');
      await sameBoard(gameNow, shown, 'the same board in a new page');
    });

    if (can.cdp) {
      await step('frozen, the page keeps its game; discarded, it comes back', async () => {
        const cdp = await context.newCDPSession(pageNow);
        // Headless Chromium freezes no page that shows (the lifecycle call answers and nothing
        // freezes): the page is sent the event the engine sends a page it freezes.
        await pageNow.evaluate((key) => {
          localStorage.removeItem(key);
          document.dispatchEvent(new Event('freeze'));
        }, KEY);
        assert.ok(await kept(pageNow), 'written again as the page froze');
        // A discarded page is gone without a word, its renderer killed.
        cdp.send('Page.crash').catch(() => {});
        await within(30000, 'the page gone', new Promise((resolve) => pageNow.once('crash', resolve)));
        pageNow = await pageOf(context);
        gameNow = new Game(pageNow);
        await open(pageNow, gameNow, server.url, 'the page after the discard');
        await sameBoard(gameNow, shown, 'the same board after the discard');
      });
    }

    await step('Escape ends the game for good, and "Recommencer" starts on the title screen', async () => {
      await within(10000, 'pressing Escape', pageNow.keyboard.down('Escape'));
      await within(60000, 'the end message',
        pageNow.locator('#end').waitFor({ state: 'visible', timeout: 60000 }));
      await within(10000, 'releasing Escape', pageNow.keyboard.up('Escape'));
      assert.equal(await kept(pageNow), null, 'nothing kept after Escape');
      await within(10000, 'clicking "Recommencer"', pageNow.locator('#restart').click({ timeout: 10000 }));
      await within(60000, 'the page reloaded', pageNow.waitForLoadState('load', { timeout: 60000 }));
      await gameNow.locate();
      await gameNow.waitFor('the title screen', isTitleScreen, 90000);
      assert.deepEqual(await warnings(pageNow), [], 'no warning');
    });
  } finally {
    await context.close();
    await server.stop();
  }
});

// A kept game whose last pair is all that is left, as the page would write it: 21 pairs in
// falling order, every pair but picture 0's found in 30 draws.
function lastPairLeft() {
  const faces = Array.from({ length: 42 }, (_, place) => 20 - Math.floor(place / 2));
  const removed = faces.map((face) => (face === 0 ? 0 : 1));
  return { format: 1, pairs: 21, draws: 30, state: 0, first: 42, second: 42, message: 1, faces, removed };
}
const asText = (game) => JSON.stringify(game);

test('the replay screen ends the kept game; damaged ones start the title screen, said once', { timeout: 600000 * scale }, async () => {
  const server = await serve();
  const { context, page, game } = await newPage();
  const put = (text) => within(10000, 'writing the kept game', page.evaluate(([key, value]) =>
    localStorage.setItem(key, value), [KEY, text]));
  try {
    await step('the last pair played from a kept game reaches the replay screen, which forgets it', async () => {
      await open(page, game, server.url, 'the page');
      await game.waitFor('the title screen', isTitleScreen, 90000);
      await put(asText(lastPairLeft()));
      await within(60000, 'reloading', page.reload({ timeout: 60000 }));
      await game.locate();
      const shot = await game.waitFor('the kept board, one pair left', (s) =>
        cardGone(s, 0) && !cardGone(s, 40) && !cardGone(s, 41), 90000);
      const back = cardPixels(shot, 40);
      await turn(game, back, 40);
      await turn(game, back, 41);
      await game.key('Space', 'the replay screen', isReplayScreen);
      assert.equal(await kept(page), null, 'nothing kept once the board is empty');
      await game.press('left', ...REPLAY_BUTTON, 'the title screen', isTitleScreen);
      await within(60000, 'reloading', page.reload({ timeout: 60000 }));
      await game.locate();
      await game.waitFor('the title screen after the reload', isTitleScreen, 90000);
    });

    const good = lastPairLeft();
    const damaged = [
      ['not JSON', '{"format":1,"pairs":21,', 'not a snapshot of a game'],
      ['a format this build does not know', asText({ ...good, format: 2 }), 'a format this build does not know'],
      ['the wrong length', asText({ ...good, faces: good.faces.slice(1) }), 'a board of the wrong length'],
      ['a face that is not dealt twice', asText({ ...good, faces: [20, ...good.faces.slice(1, 41), 20] }), 'a face that is not dealt twice'],
      ['an emptied place whose pair is there', asText({ ...good, removed: [0, ...good.removed.slice(1)] }), 'an emptied place whose pair is still there'],
      ['a count out of range', asText({ ...good, draws: 19 }), 'a count of draws out of range'],
    ];
    for (const [what, text, why] of damaged) {
      await step(`a kept game with ${what}`, async () => {
        await put(text);
        await within(60000, 'reloading', page.reload({ timeout: 60000 }));
        await game.locate();
        await game.waitFor('the title screen', isTitleScreen, 90000);
        assert.deepEqual(await warnings(page),
          [`Tavrin: the game kept in this browser is not restored: ${why}`]);
        assert.equal(await kept(page), null, 'the damaged game is forgotten');
      });
    }
  } finally {
    await context.close();
    await server.stop();
  }
});

test('storage that refuses to keep anything leaves the game playable', { timeout: 300000 * scale }, async () => {
  const server = await serve();
  const { context, page, game } = await newPage(() => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  try {
    await open(page, game, server.url, 'the page');
    await game.waitFor('the title screen', isTitleScreen, 90000);
    const back = cardPixels(await game.press('left', ...EASY_BUTTON, 'the easy board', isEasyBoard), 0);
    await turn(game, back, 0);
    await turn(game, back, 1);
    await game.key('Space', 'the two cards turned back', (s) =>
      [0, 1].every((p) => cardGone(s, p) || cardPixels(s, p) === back));
    assert.deepEqual(await warnings(page),
      ['Tavrin: this browser does not keep the game in progress: QuotaExceededError'], 'said once');
    await within(60000, 'reloading', page.reload({ timeout: 60000 }));
    await game.locate();
    await game.waitFor('the title screen', isTitleScreen, 90000);
  } finally {
    await context.close();
    await server.stop();
  }
});

test('offline from the offline copy, and under a new build of the same format, the game comes back', { timeout: 600000 * scale }, async () => {
  const server = await serve();
  const { context, page, game } = await newPage(null, { recording: false });
  try {
    let shown;
    await step('offline', async () => {
      await open(page, game, server.url, 'the page');
      await game.waitFor('the title screen', isTitleScreen, 90000);
      const back = cardPixels(await game.press('left', ...EASY_BUTTON, 'the easy board', isEasyBoard), 0);
      await turn(game, back, 5);
      shown = await settled(game, 'card 5 up', (s) => cardPixels(s, 5) !== back);
      await within(120000, 'the offline copy', page.waitForFunction(async () => {
        if (!navigator.serviceWorker.controller) return false;
        const names = await caches.keys();
        return names.length === 1 && (await (await caches.open(names[0])).keys()).length > 5;
      }, null, { timeout: 120000 }));
      await server.stop();
      server.requests.length = 0;
      await within(60000, 'reloading offline', page.reload({ timeout: 60000 }));
      await game.locate();
      await sameBoard(game, shown, 'the board offline');
      assert.deepEqual(server.requests, [], 'nothing reached the server');
    });

    await step('a new build takes over', async () => {
      const second = join(scratch, 'second');
      cpSync(dist, second, { recursive: true });
      const pageB = join(second, 'index.html');
      writeFileSync(pageB, readFileSync(pageB, 'utf8').replace('</body>', '<!-- B -->\n</body>'));
      execFileSync(join(repo, 'ports/web/offline.sh'), [second]);
      server.root = second;
      await server.start();
      // Installing B copies every file; then it takes over at once, while A's game runs.
      const state = await within(180000, 'build B in charge', page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const found = new Promise((resolve) => registration.addEventListener('updatefound',
          () => resolve(registration.installing), { once: true }));
        await registration.update();
        const worker = await found;
        while (!['activated', 'redundant'].includes(worker.state)) {
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        return worker.state;
      }));
      assert.equal(state, 'activated');
      await within(60000, 'reloading', page.reload({ timeout: 60000 }));
      await game.locate();
      await sameBoard(game, shown, 'the board under build B');
      assert.match(await page.content(), /<!-- B -->/, 'build B\'s page');
    });
  } finally {
    await context.close();
    await server.stop();
  }
});

test('two tabs play their own games: the next start brings back the one kept last, and one tab\'s end leaves the other\'s game', { timeout: 600000 * scale, skip: engineName === 'webkit' && 'one page a session in WebKit\'s automation' }, async () => {
  const server = await serve();
  const { context, page: pageA, game: gameA } = await newPage();
  try {
    await open(pageA, gameA, server.url, 'tab A');
    await gameA.waitFor('the title screen', isTitleScreen, 90000);
    const back = cardPixels(await gameA.press('left', ...EASY_BUTTON, 'the easy board', isEasyBoard), 0);
    await turn(gameA, back, 0);
    // B opens on A's game, as any start does, and plays on from there on its own.
    const pageB = await pageOf(context);
    const gameB = new Game(pageB);
    await open(pageB, gameB, server.url, 'tab B');
    await gameB.waitFor('A\'s board in B', (s) => cardPixels(s, 0) !== back && !isTitleScreen(s), 90000);
    await turn(gameB, back, 5);
    const keptByB = await kept(pageB);
    // The player goes back to A's tab.
    await within(10000, 'back to tab A', pageA.bringToFront());
    await turn(gameA, back, 7);
    const shownA = await settled(gameA, 'A\'s draw', (s) => cardPixels(s, 7) !== back);
    assert.notEqual(await kept(pageA), keptByB, 'A kept its own game last');
    // B's end is B's own: A's game, kept since, stays.
    await within(10000, 'back to tab B', pageB.bringToFront());
    await within(10000, 'pressing Escape in B', pageB.keyboard.down('Escape'));
    await within(60000, 'B\'s end message', pageB.locator('#end').waitFor({ state: 'visible', timeout: 60000 }));
    await within(10000, 'releasing Escape', pageB.keyboard.up('Escape'));
    const pageC = await pageOf(context);
    const gameC = new Game(pageC);
    await open(pageC, gameC, server.url, 'tab C');
    await sameBoard(gameC, shownA, 'A\'s board, kept last, in C');
  } finally {
    await context.close();
    await server.stop();
  }
});

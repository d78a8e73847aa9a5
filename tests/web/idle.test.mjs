// Nothing drawn when nothing changes, in the engine TAVRIN_BROWSER names: the title screen with its
// vignettes held still (the page asks for less motion) and an idle board draw no frame and keep
// the main thread nearly free, their pictures unchanged; a press wakes the game at once, the
// setting's change too, and what a press changes is drawn within a browser frame of it.
// TAVRIN_SHOTS_DIR=<dir> keeps the screenshots before and after each idle stretch.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { engineName, launch } from '../../tools/web/browser.mjs';
import { mainThreadShare } from '../../tools/web/busy.mjs';
import { Game } from '../../tools/web/drive.mjs';
import { installMotionSwitch, installPacingProbe, stepsShown } from '../../tools/web/pacing.mjs';
import {
  EASY_BUTTON, HEIGHT, ONE_TO_ONE, WIDTH, cardCentre, cardPixels, isEasyBoard, isTitleScreen,
} from '../../tools/web/screens.mjs';
import { serve } from '../../tools/web/serve.mjs';
import { scale, step, within } from '../../tools/web/within.mjs';

// The most of the main thread a screen that waits for the player may keep busy: drawing a frame
// every 16 ms kept 0.07 to 0.15 of it (bench/README.md).
const IDLE_SHARE = 0.02;
// Ten seconds on the idle board, where a player leaves the game most; the other screens that wait
// prove the same rule in three, which keeps the test short on a slow machine.
const BOARD_IDLE_MS = 10000;
const IDLE_MS = 3000;
// The easy board's message row, under its three rows of cards.
const MESSAGE_ROW = [64, 288, 900, 32];

const whole = (shot) => shot.region(0, 0, WIDTH, HEIGHT);
const drawn = (page) => within(10000, 'counting frames', page.evaluate(() => window.pacing.drawn.length));

// Before the page loads: the page asks for less motion (window.setLessMotion changes that), and
// the browser's frames are counted, with the one in which the latest press came and the first in
// which the game drew after it.
async function prepare(page) {
  await within(10000, 'installing the motion switch', installMotionSwitch(page, true));
  return within(10000, 'installing the probes', page.addInitScript(() => {
    // Not counted while a busy share is measured (window.counting false): the animation frames
    // asked for would cost the thread more than the game does.
    window.browserFrames = 0;
    window.counting = true;
    const count = () => {
      window.browserFrames++;
      if (window.counting) requestAnimationFrame(count);
    };
    window.countFrames = () => {
      if (!window.counting) requestAnimationFrame(count);
      window.counting = true;
    };
    requestAnimationFrame(count);
    window.press = { frame: -1, drawnAt: -1 };
    window.addEventListener('mousedown', () => {
      window.press = { frame: window.browserFrames, drawnAt: -1 };
    }, true);
    const clear = WebGLRenderingContext.prototype.clear;
    WebGLRenderingContext.prototype.clear = function (...args) {
      if (window.press.frame >= 0 && window.press.drawnAt < 0) window.press.drawnAt = window.browserFrames;
      return clear.apply(this, args);
    };
  }));
}

// The screen once two screenshots in a row are the same and no frame came between them; on a
// screen that never stops drawing, the last one after a minute, for the checks to refuse.
async function settled(page, game) {
  const deadline = Date.now() + 60000 * scale;
  for (;;) {
    const frames = await drawn(page);
    const first = whole(await game.shot());
    const second = await game.shot();
    if ((whole(second) === first && await drawn(page) === frames) || Date.now() > deadline) return second;
  }
}

// The canvas kept as a file, with TAVRIN_SHOTS_DIR.
const shots = process.env.TAVRIN_SHOTS_DIR;
const keep = (game, name) => shots && within(15000, 'keeping a screenshot', game.page.screenshot({
  path: join(shots, `idle-${name}.png`), clip: { x: game.left, y: game.top, width: WIDTH, height: HEIGHT } }));

// Seconds without a frame: the same picture after them, and the main thread hardly busy.
async function staysIdle(page, game, what, idleMs = IDLE_MS) {
  const before = await settled(page, game);
  await keep(game, `${what.replace(/[ ,]+/g, '-')}-before`);
  const frames = await drawn(page);
  await within(10000, 'leaving the frames alone', page.evaluate(() => {
    window.counting = false;
    window.pacing.still();
  }));
  const share = await mainThreadShare(engineName, idleMs);
  await within(10000, 'watching the frames again', page.evaluate(() => {
    window.countFrames();
    window.pacing.watch();
  }));
  const after = await game.shot();
  await keep(game, `${what.replace(/[ ,]+/g, '-')}-after`);
  const framesAfter = await drawn(page);
  console.log(`${what}: main thread busy ${share.toFixed(3)} over ${idleMs / 1000} s, ${framesAfter - frames} frames drawn`);
  assert.equal(framesAfter - frames, 0, `${what}: frames drawn while nothing changed`);
  assert.ok(whole(after) === whole(before), `${what}: the picture changed without a frame`);
  assert.ok(share <= IDLE_SHARE, `${what}: main thread busy ${share.toFixed(3)} of the time`);
}

// Draws the press made: the first frame drawn after it, within one browser frame of it.
async function pressedWithinAFrame(page, what) {
  const { frame, drawnAt } = await within(10000, 'reading the press', page.evaluate(() => window.press));
  assert.ok(drawnAt >= 0, `${what}: no frame drawn after the press`);
  assert.ok(drawnAt - frame <= 1, `${what}: drawn ${drawnAt - frame} browser frames after the press`);
}

test('nothing drawn while nothing changes, and every press drawn at once', { timeout: 600000 * scale }, async () => {
  let server;
  let browser;
  try {
    server = await serve();
    browser = await launch();
    const page = await within(30000, 'opening a page', browser.newPage({ viewport: ONE_TO_ONE }));
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await prepare(page);
    await installPacingProbe(page);
    const game = new Game(page);

    await step('the title screen, its vignettes still, draws nothing until the player acts', async () => {
      await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
      await game.locate();
      await game.waitFor('the title screen', isTitleScreen, 90000);
      await staysIdle(page, game, 'title screen, vignettes still');
    });

    await step('the setting\'s change wakes the title screen: the vignettes turn, then stand still again', async () => {
      await within(10000, 'asking for motion', page.evaluate(() => {
        window.pacing.widths = [];
        window.setLessMotion(false);
      }));
      await within(60000, 'the vignettes turning', page.waitForFunction(
        () => window.pacing.widths.length >= 20, null, { timeout: 60000 }));
      const widths = await page.evaluate(() => window.pacing.widths);
      assert.ok(stepsShown(widths) > 0, 'the vignettes never turned');
      await within(10000, 'asking for less motion', page.evaluate(() => window.setLessMotion(true)));
      await staysIdle(page, game, 'title screen, still again');
    });

    await step('a press made as soon as the title screen shows starts the game', async () => {
      await within(60000, 'reloading', page.reload({ timeout: 60000 }));
      await game.locate();
      await game.waitFor('the title screen', isTitleScreen, 90000);
      await game.move(...EASY_BUTTON);
      await within(10000, 'a click', page.mouse.down());
      await within(10000, 'its release', page.mouse.up());
      // The board's first frame comes a whole frame period after its set-up, by the game's rule.
      await game.waitFor('the easy board', isEasyBoard);
    });

    await step('an idle board: no frame in ten seconds, the same picture, the main thread nearly free', async () => {
      await staysIdle(page, game, 'idle easy board', BOARD_IDLE_MS);
    });

    await step('a card turned by a press is drawn within a frame, and the verdict after its pair unasked', async () => {
      const board = await game.shot();
      const back = cardPixels(board, 0);
      await game.press('left', ...cardCentre(0), 'card 0 turned', (s) => cardPixels(s, 0) !== back);
      await pressedWithinAFrame(page, 'card 0');
      const emptyRow = board.region(...MESSAGE_ROW);
      // Held until seen: no later event may wake the game for the verdict, drawn a turn after.
      await game.press('left', ...cardCentre(1), 'card 1 turned and the verdict shown',
        (s) => cardPixels(s, 1) !== back && s.region(...MESSAGE_ROW) !== emptyRow);
      await pressedWithinAFrame(page, 'card 1');
      await staysIdle(page, game, 'two cards up');
    });
    assert.deepEqual(errors, [], 'no error on the page');
  } finally {
    await browser?.close();
    await server?.stop();
  }
});

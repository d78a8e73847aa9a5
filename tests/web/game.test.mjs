// The browser build, in the engine TAVRIN_BROWSER names: the title screen, Escape with its end
// message, the log, a restart, the renderer and a whole easy game read off the screen, to the
// replay button.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launch } from '../../tools/web/browser.mjs';
import { Game } from '../../tools/web/drive.mjs';
import { facts } from '../../tools/web/facts.mjs';
import { poll } from '../../tools/web/locator.mjs';
import { installPacingProbe, stepsShown } from '../../tools/web/pacing.mjs';
import {
  EASY_BUTTON, EASY_PAIRS, HEIGHT, ONE_TO_ONE, REPLAY_BUTTON, WIDTH, cardCentre, cardPixels,
  isEasyBoard, isReplayScreen, isTitleScreen,
} from '../../tools/web/screens.mjs';
import { serve } from '../../tools/web/serve.mjs';
import { scale, step, within } from '../../tools/web/within.mjs';
import { CanvasGame } from './support/canvas.mjs';
import { playByFaces } from './support/solver.mjs';

test('the browser build: the title screen, Escape\'s end message and a restart, then a whole game', { timeout: 960000 * scale }, async () => {
  let server;
  let browser;
  let page;
  let game;
  const errors = [];

  try {
    await step('opening the page', async () => {
      server = await serve();
      browser = await launch();
      page = await within(30000, 'opening a page', browser.newPage({ viewport: ONE_TO_ONE }));
      page.on('pageerror', (error) => errors.push(String(error)));
      // Records which kind of drawing context the program asks the canvas for.
      await within(10000, 'installing the context probe', page.addInitScript(() => {
        const original = HTMLCanvasElement.prototype.getContext;
        window.contextKinds = [];
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          const context = original.call(this, kind, ...rest);
          if (context) window.contextKinds.push(kind);
          return context;
        };
      }));
      await installPacingProbe(page);
      game = new Game(page);
    });

    await step('the title screen shows its buttons and vignettes under the exact page title', async () => {
      await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
      assert.equal(await within(10000, 'reading the title', page.title()), facts.windowTitle);
      await game.locate();
      const box = await page.locator('#canvas').boundingBox();
      assert.deepEqual([box.width, box.height], [WIDTH, HEIGHT], 'one CSS pixel per game pixel');
      await game.waitFor('the title screen', isTitleScreen, 90000);
    });

    // A vignette steps every 10 ms and a frame comes every 16: read off the frames themselves,
    // the ratio holds however slow the machine, where a time would not. Late timers lower it a
    // little; steps taken at the frames' pace bring it down to one.
    await step('the vignettes step at their own pace, about 1.6 steps a frame', async () => {
      await page.evaluate(() => { window.pacing.widths = []; });
      await within(60000, '100 frames of the title screen', page.waitForFunction(
        () => window.pacing.widths.length >= 100, null, { timeout: 60000 }));
      const widths = await page.evaluate(() => window.pacing.widths);
      const ratio = stepsShown(widths) / (widths.length - 1);
      console.log(`${stepsShown(widths)} vignette steps in ${widths.length - 1} frames: ${ratio.toFixed(2)} a frame`);
      assert.ok(ratio >= 1.2, `${ratio.toFixed(2)} vignette steps a frame`);
    });

    await step('the renderer is SDL\'s accelerated one, on WebGL', async () => {
      const probe = await within(10000, 'asking for the context', page.evaluate(() => {
        const gl = document.getElementById('canvas').getContext('webgl');
        const debug = gl && gl.getExtension('WEBGL_debug_renderer_info');
        return {
          kinds: window.contextKinds,
          renderer: gl && debug ? gl.getParameter(debug.UNMASKED_RENDERER_WEBGL) : '',
        };
      }));
      // SDL's software renderer would have asked for a 2D context instead.
      assert.equal(probe.kinds[0], 'webgl', `contexts asked for: ${probe.kinds}`);
      assert.ok(!probe.kinds.includes('2d'), `contexts asked for: ${probe.kinds}`);
      console.log(`WebGL renderer: ${probe.renderer}`);
    });

    await step('the right button\'s context menu belongs to the game', async () => {
      const prevented = await within(10000, 'right-clicking the canvas', page.evaluate(() =>
        !document.getElementById('canvas').dispatchEvent(
          new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2 }))));
      assert.ok(prevented, 'the page lets the browser open its menu over the game');
    });

    await step('Escape ends the program with the end message, and the log holds the two start lines', async () => {
      await within(10000, 'pressing Escape', page.keyboard.down('Escape'));
      await within(60000, 'the end message',
        page.locator('#end').waitFor({ state: 'visible', timeout: 60000 }));
      await within(10000, 'releasing Escape', page.keyboard.up('Escape'));
      const text = await within(10000, 'reading the end message', page.locator('#end').innerText({ timeout: 10000 }));
      assert.match(text, /Merci d’avoir joué/);
      // SDL's preferences path, in the page's own file system.
      const logFile = `/libsdl/${facts.organisation}/${facts.name}/gameLogs.txt`;
      const log = await within(10000, 'reading the log', page.evaluate((path) =>
        Module.FS.readFile(path, { encoding: 'utf8' }), logFile));
      assert.equal(log, 'SDL2 was properly initialized\nSDL2 TTF was properly initialized\n');
    });

    await step('the end message\'s button starts the game again', async () => {
      // The reload starts as the button is pressed; a button that does nothing fails here: a
      // mark on this document is gone within 20 s only if another has replaced it.
      await page.evaluate(() => { window.beforeRestart = true; });
      await within(10000, 'clicking the restart button', page.locator('#restart').click({ timeout: 10000 }));
      await within(30000, 'the reload starting', poll('another document',
        () => page.evaluate(() => !window.beforeRestart), 20000));
      await within(60000, 'the page reloaded', page.waitForLoadState('load', { timeout: 60000 }));
      await game.locate();
      await game.waitFor('the title screen after a restart', isTitleScreen, 90000);
    });
    await step('a whole 21-pair game is played to the replay screen, then "Rejouer" leads back to the title', async () => {
      const counterOf = (shot) => shot.ink(60, 8, 500, 50);
      const shot = await game.press('left', ...EASY_BUTTON, 'the easy board', isEasyBoard);
      const back = cardPixels(shot, 0);
      for (let position = 0; position < 2 * EASY_PAIRS; position++) {
        assert.equal(cardPixels(shot, position), back, `card ${position} face down`);
      }
      let counter = counterOf(shot);
      assert.ok(counter.width > 0, 'a counter above the grid');

      let rightTurns = 0;
      const widths = [counter.width];
      const draws = await playByFaces({
        pairs: EASY_PAIRS,
        back,
        reveal: (position) => game.press('left', ...cardCentre(position), `card ${position} turned`,
          (s) => cardPixels(s, position) !== back),
        turnBack: async ({ number, second, shot: seen, turnedBack }) => {
          // The counter is re-rendered after each completed draw.
          const now = counterOf(seen);
          assert.notEqual(now.pixels, counter.pixels, `counter changed at draw ${number}`);
          counter = now;
          widths.push(now.width);
          // Both buttons turn cards back; the right one is used on every other draw.
          if (number % 2 === 1) {
            await game.press('right', ...cardCentre(second), `draw ${number} turned back`, turnedBack);
            rightTurns++;
          } else {
            await game.key('Space', `draw ${number} turned back`, turnedBack);
          }
        },
      });
      assert.ok(rightTurns >= 1, 'the right button turned cards back');
      // One digit up to nine draws, two from ten on.
      assert.ok(widths[10] > widths[9], `counter widths ${widths.slice(8, 12)}`);

      // The replay screen: the button and the same final count, centred higher up.
      const replay = await game.waitFor('the replay screen', isReplayScreen);
      const finalCount = replay.ink(0, 96, WIDTH, 64);
      assert.equal(finalCount.width, counter.width, 'final count as wide as the last counter');
      assert.equal(finalCount.pixels, counter.pixels, 'final count is the last counter');

      await game.press('left', ...REPLAY_BUTTON, 'the title screen again', isTitleScreen);
      console.log(`game played in ${draws} draws, ${rightTurns} turned back with the right button`);
      assert.deepEqual(errors, [], 'no error on the page');
    });

  } finally {
    await browser?.close();
    await server?.stop();
  }
});

// Where the program stands when Escape comes decides how its end runs, and a press from outside
// lands almost anywhere. Here Escape comes as one of the program's waits ends (its timers), a
// different one each visit: the end must show its message every time.
test('Escape on the title screen ends the program with its message, whenever it comes', { timeout: 900000 * scale }, async () => {
  const VISITS = 12;
  let server;
  let browser;
  try {
    server = await serve();
    browser = await launch();
    const page = await within(30000, 'opening a page', browser.newPage({ viewport: ONE_TO_ONE }));
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await CanvasGame.prepare(page);
    await within(10000, 'installing the wake probe', page.addInitScript(() => {
      window.escapeAtWake = 0;  // Escape comes as the n-th wait from now ends; 0: not armed
      const wake = () => {
        if (window.escapeAtWake > 0 && --window.escapeAtWake === 0) {
          window.dispatchEvent(new KeyboardEvent('keydown',
            { key: 'Escape', code: 'Escape', keyCode: 27, bubbles: true }));
        }
      };
      const setTimeoutBefore = window.setTimeout;
      window.setTimeout = function (callback, ...rest) {
        const woken = typeof callback === 'function'
          ? (...args) => { wake(); return callback(...args); } : callback;
        return setTimeoutBefore.call(this, woken, ...rest);
      };
    }));
    for (let visit = 1; visit <= VISITS; visit++) {
      await within(60000, `loading visit ${visit}`, page.goto(server.url, { timeout: 60000 }));
      // From 10 to 36 frames into the title screen, then the first to fifth wait after that.
      const frames = 10 + (visit * 7) % 27;
      const wakes = 1 + visit % 5;
      await within(60000, `frame ${frames} of visit ${visit}`, page.waitForFunction(
        (count) => window.framesDrawn >= count, frames, { timeout: 60000 }));
      await within(10000, 'arming Escape', page.evaluate((n) => { window.escapeAtWake = n; }, wakes));
      const ended = await within(30000, 'the end message',
        page.locator('#end').waitFor({ state: 'visible', timeout: 20000 }).then(() => true, () => false));
      const pending = await within(10000, 'reading the probe', page.evaluate(() => window.escapeAtWake));
      assert.equal(pending, 0, `visit ${visit}: the program never waited after frame ${frames}`);
      assert.ok(ended, `visit ${visit}: Escape at the end of wait ${wakes} after frame ${frames} froze the title screen`);
    }
    assert.deepEqual(errors, [], 'no error on the page');
  } finally {
    await browser?.close();
    await server?.stop();
  }
});

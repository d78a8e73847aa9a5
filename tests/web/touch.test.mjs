// The browser build on touch screens: held as a tablet and as a phone turned sideways, the page
// fits the screen with no scroll or zoom, and a whole easy game is played with taps alone, quick
// ones and 100 ms ones, in each engine whose automation sends touch. A mouse click never turns
// shown cards back; a desktop window gets the mouse instructions, and a phone held upright is
// asked to turn. The instructions follow the pointer the engine reports: the touch devices are
// browsers started as a touch screen where the engine can be (a coarse pointer, no hover).
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { can, engineName, launch, launchAs } from '../../tools/web/browser.mjs';
import {
  CARD, EASY_BUTTON, EASY_PAIRS, HEIGHT, REPLAY_BUTTON, WIDTH, cardCentre, cardPixels, isEasyBoard,
  isTitleScreen,
} from '../../tools/web/screens.mjs';
import { serve } from '../../tools/web/serve.mjs';
import { within } from '../../tools/web/within.mjs';
import { CanvasGame } from './support/canvas.mjs';
import { playByFaces } from './support/solver.mjs';

// When set, each device's page is saved there as a PNG.
const shotsDir = process.env.TAVRIN_SHOTS_DIR;
const NNBSP = '\u202f';
// Below the board, in the easy game: no card there.
const TABLE = [540, 680];

const devices = [
  { name: 'tablet', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, minCard: 44 },
  { name: 'phone held sideways', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
];

let server;
let browser;
let touchScreen;  // the touch devices' browser

before(async () => {
  server = await serve();
  browser = await launch();
  touchScreen = can.pointerKinds ? await launchAs('touch screen') : browser;
});

after(async () => {
  if (touchScreen !== browser) await touchScreen?.close();
  await browser?.close();
  await server?.stop();
});

async function open(options, on = touchScreen) {
  const context = await within(30000, 'a new context', on.newContext(options));
  const page = await within(30000, 'a new page', context.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await CanvasGame.prepare(page);
  await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
  const game = new CanvasGame(page);
  await game.locate();
  await game.waitFor('the title screen', isTitleScreen, 90000);
  return { context, page, game, errors };
}

// What the page looks like around the canvas, in CSS pixels.
function readLayout(page) {
  return within(10000, 'reading the layout', page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    };
    const canvas = document.getElementById('canvas');
    const style = getComputedStyle(canvas);
    const shown = (selector) => document.querySelector(selector).getClientRects().length > 0;
    return {
      canvas: box(canvas),
      board: box(document.getElementById('board')),
      viewport: { width: innerWidth, height: innerHeight },
      scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
      zoom: visualViewport.scale,
      frame: ['borderTopWidth', 'borderLeftWidth', 'paddingTop', 'paddingLeft', 'paddingRight', 'paddingBottom']
        .map((p) => style[p]),
      objectFit: style.objectFit,
      canvasTouchAction: style.touchAction,
      // Safari knows only the prefixed name.
      pageSelect: getComputedStyle(document.body).userSelect ?? getComputedStyle(document.body).webkitUserSelect,
      touchText: shown('.for-touch') ? document.querySelector('.for-touch').textContent : '',
      mouseText: shown('.for-mouse') ? document.querySelector('.for-mouse').textContent : '',
      turnPrompt: shown('#turn'),
    };
  }));
}

function assertFits(layout) {
  const { canvas, board, viewport, scroll } = layout;
  assert.ok(canvas.x >= 0 && canvas.y >= 0, `canvas at (${canvas.x}, ${canvas.y})`);
  assert.ok(canvas.x + canvas.width <= viewport.width + 0.5, `canvas right edge ${canvas.x + canvas.width}`);
  assert.ok(canvas.y + canvas.height <= viewport.height + 0.5, `canvas bottom edge ${canvas.y + canvas.height}`);
  assert.ok(scroll.width <= viewport.width && scroll.height <= viewport.height,
    `page ${scroll.width} x ${scroll.height} in ${viewport.width} x ${viewport.height}: it scrolls`);
  assert.equal(layout.zoom, 1, 'the page is zoomed');
  assert.ok(Math.abs(canvas.width / canvas.height - WIDTH / HEIGHT) < 0.01,
    `canvas ${canvas.width} x ${canvas.height} is not the game's shape`);
  assert.ok(canvas.width >= board.width - 1 || canvas.height >= board.height - 1,
    `canvas ${canvas.width} x ${canvas.height} smaller than it could be in ${board.width} x ${board.height}`);
  // SDL maps pointer positions exactly only from a bare box.
  assert.deepEqual(layout.frame, ['0px', '0px', '0px', '0px', '0px', '0px']);
  assert.equal(layout.objectFit, 'fill');
}

for (const device of devices) {
  const title = can.touch ? `${device.name}: the page fits and a whole easy game is played by taps alone`
    : `${device.name}'s screen: the page fits`;
  test(title, { timeout: 900000 }, async () => {
    const { context, page, game, errors } = await open({
      viewport: device.viewport, hasTouch: true, isMobile: true, deviceScaleFactor: device.deviceScaleFactor,
    });
    try {
      const layout = await readLayout(page);
      assertFits(layout);
      const card = CARD * layout.canvas.width / WIDTH;
      console.log(`${device.name} ${device.viewport.width} x ${device.viewport.height}: canvas ` +
        `${layout.canvas.width.toFixed(1)} x ${layout.canvas.height.toFixed(1)} CSS px, cards ${card.toFixed(1)} CSS px`);
      if (device.minCard) assert.ok(card >= device.minCard, `cards ${card} CSS px`);
      assert.equal(layout.canvasTouchAction, 'none');
      assert.equal(layout.pageSelect, 'none');
      if (can.pointerKinds) {
        assert.equal(layout.mouseText, '', 'mouse instructions on a touch screen');
        assert.match(layout.touchText, new RegExp(`paires${NNBSP}: touchez deux cartes`));
      } else {
        assert.match(layout.mouseText, new RegExp(`paires${NNBSP}: cliquez`), `${engineName} reports a fine pointer`);
      }
      assert.ok(!layout.turnPrompt, 'asked to turn a device already sideways');
      if (shotsDir) {
        await mkdir(shotsDir, { recursive: true });
        const name = device.name.replace(/ /g, '-');
        await writeFile(join(shotsDir, `touch-${name}-title.png`), await page.screenshot());
      }
      if (!can.touch) {
        assert.deepEqual(errors, [], 'no error on the page');
        return;
      }

      // Quick taps and 100 ms taps in turn.
      let taps = 0;
      const tap = (x, y) => game.tap(x, y, taps++ % 2 === 0 ? 0 : 100);
      await tap(...EASY_BUTTON);
      const shot = await game.waitFor('the easy board', isEasyBoard);
      const back = cardPixels(shot, 0);
      const showsFace = (s, p) => cardPixels(s, p) !== back;
      const draws = await playByFaces({
        pairs: EASY_PAIRS,
        back,
        reveal: async (position) => {
          await tap(...cardCentre(position));
          return game.waitFor(`card ${position} turned`, (s) => showsFace(s, position));
        },
        turnBack: async ({ number, first, second, last, aside, turnedBack }) => {
          if (number === 1 && shotsDir) {
            const name = device.name.replace(/ /g, '-');
            await writeFile(join(shotsDir, `touch-${name}-board.png`), await page.screenshot());
          }
          if (number === 1 && device.minCard) {
            // The mouse's left button is no finger: the cards stay up.
            const p = game.at(...TABLE);
            await within(10000, 'a mouse click', page.mouse.click(p.x, p.y));
            await game.caughtUp('the mouse click');
            const still = await game.shot();
            assert.ok(showsFace(still, first) && showsFace(still, second), 'a mouse click turned the cards back');
          }
          // Turned back by a tap on the empty table, or on a face-down card, which stays down.
          const bystander = number % 2 === 0 ? aside : undefined;
          await tap(...(bystander === undefined ? TABLE : cardCentre(bystander)));
          await game.waitFor(`draw ${number} turned back`, turnedBack);
          if (bystander !== undefined && !last) {
            await game.caughtUp(`draw ${number} turned back`);
            assert.ok(!showsFace(await game.shot(), bystander),
              `the tap that turned draw ${number} back also picked card ${bystander}`);
          }
        },
      });
      await tap(...REPLAY_BUTTON);
      await game.waitFor('the title screen after "Rejouer"', isTitleScreen);
      console.log(`${device.name}: won in ${draws} draws with ${taps} taps`);
      assert.deepEqual(errors, [], 'no error on the page');
    } finally {
      await context.close();
    }
  });
}

test('a desktop window: the canvas grows to fit, and the instructions speak of mouse and keys', { timeout: 180000 }, async () => {
  const { context, page, errors } = await open({ viewport: { width: 1600, height: 1000 } }, browser);
  try {
    const layout = await readLayout(page);
    assertFits(layout);
    assert.ok(layout.canvas.width > WIDTH, `canvas ${layout.canvas.width} CSS px wide on a large window`);
    assert.equal(layout.touchText, '');
    assert.match(layout.mouseText, new RegExp(`paires${NNBSP}: cliquez .* Espace .* clic droit .* Échap`));
    console.log(`desktop 1600 x 1000: canvas ${layout.canvas.width.toFixed(1)} x ${layout.canvas.height.toFixed(1)} CSS px`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a phone held upright is asked to turn', { timeout: 180000, skip: !can.pointerKinds && `${engineName} emulates no touch screen` }, async () => {
  const { context, page } = await open({
    viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3,
  });
  try {
    const layout = await readLayout(page);
    assert.ok(layout.turnPrompt, 'no prompt to turn the phone');
    const text = await page.locator('#turn').innerText();
    assert.match(text, /Tournez votre appareil/);
    if (shotsDir) await writeFile(join(shotsDir, 'touch-phone-upright.png'), await page.screenshot());
  } finally {
    await context.close();
  }
});

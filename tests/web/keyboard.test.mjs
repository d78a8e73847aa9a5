// The browser build without a pointer: Tab reaches the page's buttons and the game, a whole easy
// game is played by the arrows, Enter and the space bar, and the live region is read after each
// action against the faces on the screen. axe-core checks the page on each screen.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { test } from 'node:test';
import pngjs from 'pngjs';
import { launch } from '../../tools/web/browser.mjs';
import { Game } from '../../tools/web/drive.mjs';
import {
  EASY_PAIRS, ONE_TO_ONE, cardPixels, cardX, cardY, isEasyBoard, isReplayScreen, isTitleScreen,
} from '../../tools/web/screens.mjs';
import { serve } from '../../tools/web/serve.mjs';
import { scale, within } from '../../tools/web/within.mjs';
import { playByFaces } from './support/solver.mjs';

const repo = new URL('../../', import.meta.url).pathname;
const cldr = process.env.TAVRIN_CLDR_DIR ?? '/usr/share/unicode/cldr/common';

// Each face's picture as the game has it, its opaque pixels only (the corners are rounded).
const faces = Array.from({ length: 63 }, (_, number) => {
  const { width, data } = pngjs.PNG.sync.read(readFileSync(join(repo, `textures/${number}.png`)));
  const opaque = [];
  for (let i = 0; i < data.length; i += 4) {
    if (data[i + 3] === 255) opaque.push([(i / 4) % width, Math.floor(i / 4 / width), data[i], data[i + 1], data[i + 2]]);
  }
  return opaque;
});
// The face a card shows on the screen: the picture whose opaque pixels it matches.
function faceShown(shot, position) {
  const matches = faces.flatMap((opaque, number) => (opaque.every(([x, y, ...rgb]) =>
    shot.at(cardX(position) + x, cardY(position) + y).every((c, k) => Math.abs(c - rgb[k]) <= 2))
    ? [number] : []));
  assert.equal(matches.length, 1, `card ${position} shows faces ${matches}`);
  return matches[0];
}
// What a face is called, read here as the build reads it: the emoji each picture was drawn
// from (tools/make_assets.cpp), and the Unicode CLDR's French name for it.
const frenchNames = (() => {
  const tts = new Map();
  for (const part of ['annotations', 'annotationsDerived']) {
    const xml = readFileSync(join(cldr, part, 'fr.xml'), 'utf8');
    for (const [, cp, name] of xml.matchAll(/<annotation cp="([^"]+)" type="tts">([^<]+)<\/annotation>/g)) {
      if (!tts.has(cp)) tts.set(cp, name.replaceAll('&amp;', '&'));
    }
  }
  const assets = readFileSync(join(repo, 'tools/make_assets.cpp'), 'utf8');
  const codes = [...assets.matchAll(/\/\* +\d+ \*\/ \{"([0-9a-f-]+)"/g)].map((m) => m[1]);
  assert.equal(codes.length, 63, 'every face\'s emoji in tools/make_assets.cpp');
  return codes.map((code) => {
    const emoji = String.fromCodePoint(...code.split('-').map((p) => parseInt(p, 16)));
    return tts.get(emoji) ?? tts.get(emoji.replaceAll('\ufe0f', ''));
  });
})();

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const shots = process.env.TAVRIN_WEB_SHOTS;

const COLUMNS = 14;
const ring = (shot, x, y) => shot.at(x, y).slice(0, 3).every((channel) => channel === 0);
// The focus ring: 3 black pixels just outside the easy button, or the card's place.
const ringsEasyButton = (shot) => ring(shot, 418, 292) && ring(shot, 540, 253);
const ringsPlace = (shot, position) => {
  const left = 64 + 68 * (position % COLUMNS);
  const top = 64 + 68 * Math.floor(position / COLUMNS);
  return ring(shot, left - 2, top + 32) && ring(shot, left + 32, top + 65);
};

// WCAG 2.2 A and AA, and axe's best practices: nothing found on the page as it stands.
async function expectAccessible(page, screen) {
  await within(10000, 'loading axe-core', page.evaluate(axeSource));
  const violations = await within(60000, `axe-core on ${screen}`, page.evaluate(async () => {
    const result = await axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
    });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }));
  assert.deepEqual(violations, [], `on ${screen}`);
}

test('by keyboard alone, a whole easy game, each action heard in French', { timeout: 900000 * scale }, async () => {
  const server = await serve();
  const browser = await launch();
  try {
    const page = await within(30000, 'opening a page', browser.newPage({ viewport: ONE_TO_ONE }));
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    const game = new Game(page);
    await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
    await game.locate();
    await game.waitFor('the title screen', isTitleScreen, 90000);
    await expectAccessible(page, 'the title screen');

    // Tab goes through the page's controls to the game, and on out of it either way: no trap.
    // Where focus goes once out of the page is the browser's, so from there Tab comes round.
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    const press = (keys) => within(10000, `pressing ${keys}`, page.keyboard.press(keys));
    const tabToGame = async () => {
      const visited = [];
      for (let i = 0; i < 8 && visited.at(-1) !== 'canvas'; i++) {
        await press('Tab');
        visited.push(await focused());
      }
      assert.equal(visited.at(-1), 'canvas', `Tab went through ${visited.join(', ')}`);
      return visited;
    };
    const visited = await tabToGame();
    if (await page.locator('#fullscreen').isVisible()) {
      assert.ok(visited.includes('fullscreen'), `Tab went through ${visited.join(', ')}`);
    }
    await press('Shift+Tab');
    assert.notEqual(await focused(), 'canvas', 'Shift+Tab leaves the game');
    await press('Tab');
    assert.equal(await focused(), 'canvas', 'Tab back into the game');
    await press('Tab');
    assert.notEqual(await focused(), 'canvas', 'Tab leaves the game');
    await tabToGame();
    const keys = await page.evaluate(() =>
      document.getElementById(document.getElementById('canvas').getAttribute('aria-describedby')).textContent);
    assert.match(keys, /flèches/);

    const transcript = [];
    let heardBefore = '';
    // Waits for the live region to say `expected` (a string, or a test of the text) after an action.
    const hear = async (what, expected) => {
      const matches = typeof expected === 'string' ? (text) => text === expected : expected;
      const deadline = Date.now() + 30000 * scale;
      for (;;) {
        const raw = await within(10000, 'reading the live region', page.locator('#speech').textContent());
        const text = raw.replace(/\u00a0$/, '');
        if (raw !== heardBefore && matches(text)) {
          heardBefore = raw;
          transcript.push(text);
          return text;
        }
        assert.ok(Date.now() < deadline, `${what}: heard "${text}", not ${expected}`);
        await new Promise((resolve) => setTimeout(resolve, 30));
      }
    };

    await press('ArrowDown');
    await hear('the first arrow', 'Facile, 21 paires');
    await game.waitFor('the ring on the easy button', ringsEasyButton);
    if (shots) await page.screenshot({ path: join(shots, 'focus-title.png') });
    await press('ArrowDown');
    await hear('one button down', 'Moyen, 42 paires');
    await press('ArrowUp');
    await hear('back up', 'Facile, 21 paires');
    await press('Enter');
    const board = await game.waitFor('the easy board', isEasyBoard);
    assert.ok(!ringsPlace(board, 0), 'no cursor before an arrow');
    await expectAccessible(page, 'the board');

    const back = cardPixels(board, 0);
    let cursor = 0;
    const placeText = (position, what) =>
      `ligne ${Math.floor(position / COLUMNS) + 1}, colonne ${position % COLUMNS + 1}, ${what}`;
    await press('ArrowRight');
    await hear('the first arrow on the board', placeText(0, 'carte cachée'));
    await game.waitFor('the cursor on the first place', (s) => ringsPlace(s, 0));
    if (shots) await page.screenshot({ path: join(shots, 'focus-board.png') });

    const named = new Set();  // faces heard
    const faceUp = new Set();
    const removed = new Set();
    const nameOf = (shot, position, name) => {
      const face = faceShown(shot, position);
      assert.equal(name, frenchNames[face], `card ${position} shows face ${face}`);
      named.add(face);
    };
    const moveTo = async (position) => {
      const steps = [];
      const [row, column] = [Math.floor(position / COLUMNS), position % COLUMNS];
      let [r, c] = [Math.floor(cursor / COLUMNS), cursor % COLUMNS];
      while (c !== column) steps.push(c < column ? ['ArrowRight', r, ++c] : ['ArrowLeft', r, --c]);
      while (r !== row) steps.push(r < row ? ['ArrowDown', ++r, c] : ['ArrowUp', --r, c]);
      for (const [key, r2, c2] of steps) {
        const at = r2 * COLUMNS + c2;
        await press(key);
        // Face down is never named; a found pair leaves an empty place.
        const said = await hear(`the cursor onto ${at}`, (text) => text.startsWith(placeText(at, '')));
        if (removed.has(at)) assert.equal(said, placeText(at, 'place vide'));
        else if (!faceUp.has(at)) assert.equal(said, placeText(at, 'carte cachée'));
      }
      cursor = position;
    };

    let draws = 0;
    await playByFaces({
      pairs: EASY_PAIRS,
      back,
      reveal: async (position) => {
        await moveTo(position);
        await press('Enter');
        const shot = await game.waitFor(`card ${position} turned`, (s) => cardPixels(s, position) !== back);
        const face = cardPixels(shot, position);
        if (faceUp.size === 0) {
          nameOf(shot, position, await hear(`card ${position} turned`, (text) => !text.includes('.')));
        } else {
          const said = await hear(`the draw ending on ${position}`, (text) => text.includes('Pioches'));
          const [, name, verdict, count] = /^(.*)\. (Bien joué !|He non, Dommage\.\.\.) Pioches effectuées : (\d+)\. Appuyez sur 'espace' ou le bouton droit de la souris pour cacher les cartes$/.exec(said) ?? [];
          assert.ok(name, `heard "${said}"`);
          nameOf(shot, position, name);
          draws++;
          assert.equal(Number(count), draws);
          const [first] = faceUp;
          assert.equal(verdict === 'Bien joué !', cardPixels(shot, first) === face, `verdict "${verdict}"`);
        }
        faceUp.add(position);
        return shot;
      },
      turnBack: async ({ first, second, pair, last, turnedBack }) => {
        await game.key('Space', 'the draw turned back', turnedBack);
        faceUp.clear();
        if (pair) [first, second].forEach((p) => removed.add(p));
        if (last) {
          await hear('the replay screen',
            `Vous avez tout trouvé, bien joué. Pioches effectuées : ${draws}. Entrée pour rejouer.`);
        }
      },
    });
    assert.equal(named.size, EASY_PAIRS, 'each face of the deal heard');
    await game.waitFor('the replay screen', isReplayScreen);
    await expectAccessible(page, 'the replay screen');
    await press('Enter');
    await game.waitFor('the title screen again', isTitleScreen);

    console.log(`heard, in order:\n${transcript.join('\n')}`);
    assert.deepEqual(errors, [], 'no error on the page');
  } finally {
    await browser.close();
    await server.stop();
  }
});

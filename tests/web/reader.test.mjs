// The page played by keys through a real screen reader: Debian's Orca with the settings of a user
// who never changed them, speaking through a real speech-dispatcher whose output writes each text
// and its language to a file (support/reader.mjs). What is checked is what the player hears, in
// order: Tab to the game names it and its keys and hands Orca's keys to it, the title screen's
// buttons, a few draws with the way on after each, every text in French, none lost or doubled,
// and Tab out of the game again. The focus is checked where the player sees it too: the element
// focused, the page's ring around the game and the game's ring on its button.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chromium } from 'playwright-core';
import { engineName } from '../../tools/web/browser.mjs';
import { Game } from '../../tools/web/drive.mjs';
import { launchFirefox } from '../../tools/web/firefox.mjs';
import { launchWebKit } from '../../tools/web/webkit.mjs';
import { ONE_TO_ONE, cardGone, cardPixels, isEasyBoard, isTitleScreen } from '../../tools/web/screens.mjs';
import { serve } from '../../tools/web/serve.mjs';
import { scale, step, within } from '../../tools/web/within.mjs';
import { startReader } from './support/reader.mjs';

const HINT = "Appuyez sur 'espace' ou le bouton droit de la souris pour cacher les cartes";
const webkit = engineName === 'webkit';
// Orca's script for WebKitGTK says the role, not the page's description of it.
const NAMED = webkit ? 'Tavrin embedded.' : 'Tavrin jeu des paires.';
const KEYS = 'Les flèches choisissent, Entrée retourne une carte, Espace cache les cartes, Échap quitte.';
// What Orca says of its own as keys are pressed (its key echo, on by default), not the page's.
const ECHOES = new Set(['entrée', 'espace', 'tabulation', 'maj gauche']);
// The page's ring around the focused game (index.html), and the game's own on a button.
const PAGE_RING = [0xee, 0xf2, 0xec];
const black = (shot, x, y) => shot.at(x, y).slice(0, 3).every((c) => c === 0);
const ringsEasyButton = (shot) => black(shot, 418, 292) && black(shot, 540, 253);
const pageRing = (shot) => [[1, 370], [540, 1], [1078, 370]].every(([x, y]) =>
  shot.at(x, y).slice(0, 3).every((c, k) => Math.abs(c - PAGE_RING[k]) <= 2));

// The engine in a window of the reader's X server: the accessibility bus reaches it through one.
async function openBrowser(reader) {
  if (engineName === 'chromium') {
    const browser = await chromium.launch({
      executablePath: process.env.TAVRIN_CHROMIUM ?? '/usr/bin/chromium',
      headless: false,
      env: reader.env,
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--disable-features=Translate', '--window-position=0,0', '--window-size=1500,900'],
    });
    const page = await (await browser.newContext({ viewport: ONE_TO_ONE })).newPage();
    return { browser, page };
  }
  const browser = engineName === 'firefox' ? await launchFirefox({}, reader.env) : await launchWebKit(reader.env);
  return { browser, page: await browser.newPage({ viewport: ONE_TO_ONE }) };
}

test('by keys through Orca with its own settings: the game named, its keys handed over, every text in French, in order',
  { timeout: 300000 * scale }, async (t) => {
    const server = await serve();
    const reader = await startReader();
    let browser;
    try {
      let page;
      ({ browser, page } = await within(90000, `starting ${engineName}`, openBrowser(reader)));
      const game = new Game(page);
      await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
      await game.locate();
      await game.waitFor('the title screen', isTitleScreen, 90000);
      // Keys only once the browser has told Orca that the page has loaded, as many times as it
      // does: Chromium three times, the last a couple of seconds after the others, and Orca reads
      // the page again at one that comes as the game is being entered, before it hands the keys
      // over. (A player, hearing the page out first, is slower.)
      await reader.waitForLoads({ chromium: 3, firefox: 1, webkit: 0 }[engineName]);
      // And once Orca has read the page down to the game, its last thing, after the last of them.
      if (!webkit) {
        const ends = new Set(['jeu des paires', 'embedded', 'Mode focus']);
        await reader.waitForText('the page read down to the game', (t) => ends.has(t.trim()), 30000,
          reader.spoken().findLastIndex((line) => line.text.includes('terminé')) + 1);
      }
      let heard = reader.spoken().length - 1;
      const focused = () => page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);

      // Each key, then what it makes Orca say: the text is waited for in the file, never a time.
      const said = [];
      const press = async (key, what, expected) => {
        const from = heard + 1;
        await reader.key(key);
        const test = typeof expected === 'string' ? (t) => t === expected : expected;
        heard = await reader.waitForText(what, test, 20000, from);
        said.push(...reader.spoken().slice(from, heard + 1).map((s) => s.text.trim()).filter((t) => !ECHOES.has(t)));
        return reader.spoken()[heard].text;
      };

      await step('Tab to the game', async () => {
        // What Orca says from the last Tab on: its echo of the key may be cut by what follows.
        // The browser may hold the focus in its own bar as the page opens: Tab leaves it too.
        let from = 0;
        for (let i = 0; i < 8 && await focused() !== 'canvas'; i++) {
          const before = await focused();
          from = reader.spoken().length;
          await reader.key('Tab');
          const said = () => reader.spoken().slice(from).some((line) => !ECHOES.has(line.text.trim()));
          await within(10000, 'the focus moving', (async () => {
            while (await focused() === before && !said()) await new Promise((r) => setTimeout(r, 30));
          })());
        }
        assert.equal(await focused(), 'canvas');
        // Said once the focus is there: what it is, then which keys play it. That the keys are
        // handed over shows at the first arrow.
        // (What the Tab before it focused may still be being said.)
        heard = await reader.waitForText('the game named', (t) => t === KEYS, 20000, from);
        const entering = reader.spoken().slice(from, heard + 1).map((s) => s.text.trim()).filter((t) => !ECHOES.has(t));
        entering.splice(0, Math.max(0, entering.indexOf(NAMED)));
        assert.deepEqual(entering, [NAMED, KEYS], 'entering the game');
        await game.waitFor('the page\'s ring around the game', pageRing, 10000).catch(async (error) => {
          const shot = await game.shot();
          const visible = await page.evaluate(() => document.getElementById('canvas').matches(':focus-visible'));
          error.message += `: ${[[1, 370], [540, 1], [1078, 370]].map(([x, y]) => shot.at(x, y).join(','))} focus-visible ${visible}`;
          throw error;
        });
      });

      if (webkit) {
        // Orca's script for WebKitGTK has no reading mode to leave, and none of the live regions
        // its web script reads: the keys reach the game, whose texts are not heard.
        await step('the keys reach the game in WebKitGTK', async () => {
          await reader.key('Down');
          await game.waitFor('the ring on "Facile"', ringsEasyButton, 10000);
          assert.equal(await page.evaluate(() => document.getElementById('speech').textContent), 'Facile, 21 paires');
          assert.equal(await focused(), 'canvas');
        });
        t.diagnostic('Orca 43 reads no live region in WebKitGTK: the game\'s texts are not heard there');
        return;
      }

      await step('the title screen\'s buttons', async () => {
        await press('Down', 'the first arrow', 'Facile, 21 paires');
        await game.waitFor('the ring on "Facile"', ringsEasyButton, 10000);
        await press('Down', 'one button down', 'Moyen, 42 paires');
        await press('Up', 'back up', 'Facile, 21 paires');
        assert.equal(await focused(), 'canvas', 'the arrows stay in the game');
        await reader.key('Return');
        await game.waitFor('the easy board', isEasyBoard);
      });

      await step('three draws, each with the way on', async () => {
        const back = cardPixels(await game.shot(), 0);
        const place = (n) => `ligne 1, colonne ${n}, carte cachée`;
        // The speech server's French symbols read the hint's opening quote as a pause.
        const spokenHint = HINT.replaceAll("'", "[' ]?").replaceAll(' ', ' +');
        const draw = new RegExp(`^(.+)\\. (Bien joué !|He non, Dommage\\.\\.\\.) Pioches effectuées : (\\d+)\\. ${spokenHint}$`);
        const expected = [];
        for (let n = 1; n <= 3; n++) {
          const [first, second] = [2 * n - 1, 2 * n];
          await press('Right', `the cursor onto column ${first}`, place(first));
          const name = await press('Return', `card ${first} turned`, (t) => !t.startsWith('ligne') && !ECHOES.has(t.trim()));
          await press('Right', `the cursor onto column ${second}`, place(second));
          const verdict = await press('Return', `draw ${n}`, (t) => draw.test(t));
          const [, , , count] = draw.exec(verdict);
          assert.equal(Number(count), n, 'the count');
          expected.push(place(first), name, place(second), verdict);
          await reader.key('space');
          await game.waitFor(`draw ${n} turned back or taken`, (s) =>
            [first - 1, second - 1].every((p) => cardPixels(s, p) === back || cardGone(s, p)));
        }
        // Every text of the board once, in order: nothing lost or said twice between them.
        const board = said.slice(said.lastIndexOf('Facile, 21 paires') + 1);
        assert.deepEqual(board, expected);
      });

      await step('every text in French', async () => {
        const languages = new Set(reader.spoken().map((s) => s.language));
        assert.deepEqual([...languages], ['fr'], 'the languages speech-dispatcher was given');
        const marked = await page.evaluate(() => ['canvas', 'keys', 'speech'].map((id) =>
          document.getElementById(id).closest('[lang]')?.lang));
        assert.deepEqual(marked, ['fr', 'fr', 'fr'], 'the game, its keys and what it says, marked French');
      });

      await step('Tab out of the game, and back', async () => {
        // Orca 43 says nothing as the focus leaves an application for the page (it takes the
        // application for a document of its own): Shift+Tab is checked by the focus alone.
        await reader.key('shift+Tab');
        await within(10000, 'Shift+Tab leaving the game', (async () => {
          while (await focused() === 'canvas') await new Promise((r) => setTimeout(r, 30));
        })());
        const from = reader.spoken().length;
        await reader.key('Tab');
        heard = await reader.waitForText('the game named again', (t) => t.trim() === NAMED, 20000, from);
        heard = await reader.waitForText('its keys again', (t) => t === KEYS, 20000, heard + 1);
        assert.equal(await focused(), 'canvas');
        // Out of the page: Orca names what the browser focuses, none of the game's texts.
        const out = reader.spoken().length;
        await reader.key('Tab');
        heard = await reader.waitForText('what Tab leaves for', (t) => !ECHOES.has(t.trim()), 20000, out);
        assert.ok(!/^Tavrin|^ligne|^Facile/.test(reader.spoken()[heard].text), `heard "${reader.spoken()[heard].text}"`);
        assert.notEqual(await focused(), 'canvas');
      });
    } finally {
      console.log(`Orca said, in ${engineName}:\n${reader.spoken().map((s) => `${s.language}\t${s.text}`).join('\n')}`);
      await browser?.close().catch(() => {});
      await server.stop();
      await reader.stop();
    }
  });

// The title screen for a player whose system asks for less motion (prefers-reduced-motion), in
// the engine TAVRIN_BROWSER names: the four vignettes stand still, and the rest of the screen is
// the one every other player sees. Each engine is told its own way: Chromium by the DevTools
// protocol's emulated media, Firefox by its preference, WebKitGTK by GTK's own setting, which it
// follows.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { engineName, launch } from '../../tools/web/browser.mjs';
import { Game } from '../../tools/web/drive.mjs';
import { launchFirefox } from '../../tools/web/firefox.mjs';
import { HEIGHT, ONE_TO_ONE, VIGNETTES, WIDTH, isTitleScreen } from '../../tools/web/screens.mjs';
import { serve } from '../../tools/web/serve.mjs';
import { launchWebKit } from '../../tools/web/webkit.mjs';
import { scale, sleep, within } from '../../tools/web/within.mjs';

// Each vignette's box, a little larger than the card as it turns.
const BOX = 90;
const vignette = (shot, [x, y]) => shot.region(x - BOX / 2, y - BOX / 2, BOX, BOX);
const vignettes = (shot) => VIGNETTES.map((centre) => vignette(shot, centre));
// Everything else, row by row, the vignettes' boxes blanked out.
function around(shot) {
  const rows = [];
  for (let y = 0; y < HEIGHT; y++) {
    const inBox = VIGNETTES.filter(([, cy]) => Math.abs(y - cy) < BOX / 2);
    let x = 0;
    for (const [cx] of inBox.sort((a, b) => a[0] - b[0])) {
      rows.push(shot.region(x, y, cx - BOX / 2 - x, 1));
      x = cx + BOX / 2;
    }
    rows.push(shot.region(x, y, WIDTH - x, 1));
  }
  return rows.join('/');
}

async function lessMotionBrowser(dir) {
  if (engineName === 'firefox') return launchFirefox({ 'ui.prefersReducedMotion': 1 });
  if (engineName === 'webkit') {
    mkdirSync(join(dir, 'gtk-3.0'), { recursive: true });
    writeFileSync(join(dir, 'gtk-3.0/settings.ini'), '[Settings]\ngtk-enable-animations=false\n');
    return launchWebKit({ XDG_CONFIG_HOME: dir });
  }
  return launch();
}

async function titleScreen(browser, server, lessMotion) {
  const page = await within(30000, 'opening a page', browser.newPage({ viewport: ONE_TO_ONE }));
  if (lessMotion && engineName === 'chromium') await page.emulateMedia({ reducedMotion: 'reduce' });
  await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
  const game = new Game(page);
  await game.locate();
  const shot = await game.waitFor('the title screen', isTitleScreen, 90000);
  const asked = await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches);
  assert.equal(asked, lessMotion, 'the page\'s media query');
  return { page, game, shot };
}

test('less motion: the vignettes stand still, the title screen otherwise unchanged', { timeout: 300000 * scale }, async () => {
  const server = await serve();
  const dir = mkdtempSync(join(tmpdir(), 'tavrin-motion-'));
  const browsers = [];
  try {
    // Every player's title screen first: how soon a vignette moves on this machine.
    browsers.push(await launch());
    const usual = await titleScreen(browsers[0], server, false);
    const start = Date.now();
    const first = vignettes(usual.shot);
    await usual.game.waitFor('a vignette turning', (s) => vignettes(s).some((v, i) => v !== first[i]), 30000);
    const turned = Date.now() - start;
    await usual.page.close();

    browsers.push(engineName === 'chromium' ? browsers[0] : await lessMotionBrowser(dir));
    const still = await titleScreen(browsers.at(-1), server, true);
    assert.equal(around(still.shot), around(usual.shot), 'the title screen around the vignettes');
    // Still for several times as long as a vignette took to move above, frame after frame.
    const rest = vignettes(still.shot);
    const until = Date.now() + Math.max(4 * turned, 2000);
    let shots = 0;
    while (Date.now() < until) {
      const shot = await still.game.shot();
      shots++;
      assert.deepEqual(vignettes(shot), rest, `the vignettes after ${Date.now() - (until - Math.max(4 * turned, 2000))} ms`);
      await sleep(20);
    }
    assert.ok(shots >= 5, `${shots} screenshots`);
  } finally {
    for (const browser of browsers.reverse()) await browser.close().catch(() => {});
    await server.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});

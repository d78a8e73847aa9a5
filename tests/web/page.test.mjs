// What the page shows around the game, and its own controls, in the engine TAVRIN_BROWSER names:
// the title, the version and the credits, the licences reachable from the page, the fullscreen
// button where fullscreen works only, and the first view of each kind of device.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { can, engineName, launch, launchAs } from '../../tools/web/browser.mjs';
import { facts } from '../../tools/web/facts.mjs';
import { poll } from '../../tools/web/locator.mjs';
import { ONE_TO_ONE } from '../../tools/web/screens.mjs';
import { serve } from '../../tools/web/serve.mjs';
import { within } from '../../tools/web/within.mjs';

const NNBSP = '\u202f';
const MOUSE_TEXT = `Retrouvez les paires${NNBSP}: cliquez sur deux cartes pour les retourner, puis appuyez ` +
  'sur Espace ou faites un clic droit pour les cacher. Au clavier, les flèches et Entrée retournent ' +
  'les cartes. Échap pour quitter.';
const TOUCH_TEXT = `Retrouvez les paires${NNBSP}: touchez deux cartes pour les retourner, puis touchez ` +
  'l’écran pour les cacher.';

let server;
let browser;

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

async function open(init, options = { viewport: ONE_TO_ONE }, on = browser) {
  const context = await within(30000, 'a new context', on.newContext(options));
  const page = await within(30000, 'a new page', context.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  if (init) await within(10000, 'an init script', page.addInitScript(init));
  await within(60000, 'loading the page', page.goto(server.url, { timeout: 60000 }));
  // The page is whole once the game draws.
  await within(90000, 'the first frame', page.waitForFunction(
    () => document.getElementById('canvas').classList.contains('drawn'), null, { timeout: 90000 }));
  return { context, page, errors };
}

test('around the game: the title, the version, the credits and the licences', { timeout: 240000 }, async () => {
  const { context, page, errors } = await open();
  try {
    const shown = await page.evaluate(() => {
      return {
        heading: document.querySelector('h1').textContent,
        version: document.getElementById('version').textContent,
        about: document.getElementById('about').innerText,
        credits: [...document.querySelectorAll('#about span[lang]')].map((s) => [s.lang, s.textContent]),
        licences: document.querySelector('#about a').href,
      };
    });
    assert.equal(shown.heading, facts.windowTitle);
    assert.equal(shown.version, facts.version);
    assert.ok(shown.about.startsWith(`${facts.name} ${facts.version}`), shown.about);
    assert.deepEqual(shown.credits, [
      ['fr', 'Ce logiciel est basé en partie sur le travail de l’équipe FreeType.'],
      ['en', 'This software is based in part on the work of the FreeType Team.'],
    ]);

    // The licences' page, and every licence it lists, come from the server.
    await within(60000, 'opening the licences', page.goto(shown.licences, { timeout: 60000 }));
    const listed = await page.evaluate(() => [...document.querySelectorAll('a')].map((a) => a.href));
    assert.ok(listed.length >= 5, `the licences' page lists ${listed.length}`);
    for (const address of listed) {
      const response = await fetch(address);
      assert.equal(response.status, 200, address);
    }
    assert.deepEqual(errors, [], 'no error on the page');
  } finally {
    await context.close();
  }
});

const fullscreenState = (page) => page.evaluate(() => ({
  button: document.getElementById('fullscreen').getClientRects().length > 0,
  label: document.getElementById('fullscreen').textContent,
  on: Boolean(document.fullscreenElement || document.webkitFullscreenElement),
  offered: Boolean(document.fullscreenEnabled || document.webkitFullscreenEnabled),
  focused: document.activeElement.id,
}));

test('the fullscreen button shows where the browser offers fullscreen, and goes in and out', { timeout: 240000 }, async () => {
  const { context, page, errors } = await open();
  try {
    const before = await fullscreenState(page);
    assert.equal(before.button, before.offered, `${engineName}: the button against the browser's offer`);
    if (!before.offered) return;
    assert.equal(before.label, 'Plein écran');
    await within(10000, 'clicking the button', page.locator('#fullscreen').click());
    const inside = await poll('fullscreen', async () => {
      const state = await fullscreenState(page);
      return state.on && state.label === 'Quitter le plein écran' && state;
    }, 20000);
    // The space bar is the game's: the button gives the focus back at once.
    assert.notEqual(inside.focused, 'fullscreen');
    await within(10000, 'clicking the button again', page.locator('#fullscreen').click());
    await poll('out of fullscreen', async () => {
      const state = await fullscreenState(page);
      return !state.on && state.label === 'Plein écran';
    }, 20000);
    assert.deepEqual(errors, [], 'no error on the page');
  } finally {
    await context.close();
  }
});

// As on an iPhone, where Safari has no fullscreen for a page.
test('a browser without the Fullscreen API shows no fullscreen button', { timeout: 240000 }, async () => {
  const { context, page, errors } = await open(() => {
    for (const name of ['requestFullscreen', 'webkitRequestFullscreen']) delete Element.prototype[name];
    for (const name of ['fullscreenEnabled', 'webkitFullscreenEnabled']) {
      Object.defineProperty(Document.prototype, name, { get: () => false, configurable: true });
    }
  });
  try {
    const state = await fullscreenState(page);
    assert.equal(state.offered, false);
    assert.equal(state.button, false, 'a button that cannot work');
    assert.deepEqual(errors, [], 'no error on the page');
  } finally {
    await context.close();
  }
});

// What the page tells each player first, by what the device offers (media features), never by
// the browser's name: the instructions, the prompt to turn, the fullscreen button, and nothing
// that could open an on-screen keyboard.
const firstView = (page) => page.evaluate(() => {
  const shown = (selector) => document.querySelector(selector).getClientRects().length > 0;
  const text = (selector) => (shown(selector) ? document.querySelector(selector).textContent : null);
  return {
    instructions: [text('.for-mouse'), text('.for-touch')].filter((t) => t !== null),
    turn: shown('#turn'),
    button: text('#fullscreen'),
    editable: document.querySelectorAll('input, textarea, select, [contenteditable]:not([contenteditable="false"])').length,
  };
});

// An app opened full screen from the home screen, for a browser that cannot be installed here.
const installedFullScreen = () => {
  const original = window.matchMedia;
  window.matchMedia = (query) => (/display-mode: *fullscreen/.test(query)
    ? { matches: true, media: query, addEventListener() {}, removeEventListener() {}, addListener() {}, removeListener() {} }
    : original.call(window, query));
};

const views = [
  { name: 'a desk', options: { viewport: ONE_TO_ONE }, instructions: [MOUSE_TEXT], turn: false, button: 'Plein écran' },
  { name: 'an installed app opened full screen', init: installedFullScreen, options: { viewport: ONE_TO_ONE },
    instructions: [MOUSE_TEXT], turn: false, button: null },
  ...(can.pointerKinds ? [
    { name: 'a tablet', device: 'touch screen', options: { viewport: { width: 1024, height: 768 }, hasTouch: true, isMobile: true },
      instructions: [TOUCH_TEXT], turn: false, button: 'Plein écran' },
    { name: 'a phone held upright', device: 'touch screen', options: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true },
      instructions: [TOUCH_TEXT], turn: true, button: 'Plein écran' },
  ] : []),
];

for (const view of views) {
  test(`first view on ${view.name}`, { timeout: 240000 }, async () => {
    const device = view.device ? await launchAs(view.device) : null;
    const { context, page, errors } = await open(view.init, view.options, device ?? browser);
    try {
      const seen = await firstView(page);
      const offered = await page.evaluate(() => Boolean(document.fullscreenEnabled || document.webkitFullscreenEnabled));
      assert.deepEqual(seen.instructions, view.instructions);
      assert.equal(seen.turn, view.turn, 'the prompt to turn');
      assert.equal(seen.button, offered ? view.button : null, 'the fullscreen button');
      assert.equal(seen.editable, 0, 'something that opens an on-screen keyboard');
      assert.deepEqual(errors, [], 'no error on the page');
    } finally {
      await context.close();
      await device?.close();
    }
  });
}

// A laptop with a touch screen, and a tablet with a trackpad: both ways of playing are told.
for (const [name, device] of [['a laptop with a touch screen', 'touch laptop'], ['a tablet with a trackpad', 'trackpad tablet']]) {
  test(`first view on ${name}`, { timeout: 240000, skip: !can.pointerKinds && `${engineName}'s automation cannot say which pointers there are` }, async () => {
    const both = await launchAs(device);
    try {
      const { page, errors } = await open(undefined, { viewport: ONE_TO_ONE }, both);
      assert.deepEqual((await firstView(page)).instructions, [MOUSE_TEXT, TOUCH_TEXT]);
      assert.deepEqual(errors, [], 'no error on the page');
    } finally {
      await both.close();
    }
  });
}

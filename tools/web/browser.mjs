// Starts the browser that the tests and benchmarks drive: TAVRIN_BROWSER names the engine, one
// of `engines` (Chromium by default). Every engine answers the part of Playwright's interface
// the tests use; what an engine's automation cannot do is in `can`, for a test to skip or to
// take another way.
import { chromium } from 'playwright-core';
import { launchFirefox } from './firefox.mjs';
import { launchWebKit } from './webkit.mjs';
import { within } from './within.mjs';

const chromiumPath = process.env.TAVRIN_CHROMIUM ?? '/usr/bin/chromium';
// Software WebGL: this machine has no GPU, and without these Chromium may blocklist WebGL.
const chromiumArgs = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

const launchChromium = (extraArgs) => chromium.launch({
  executablePath: chromiumPath, headless: true, args: [...chromiumArgs, ...extraArgs],
});

const engines = {
  // Debian's Chromium through playwright-core, headless.
  chromium: {
    launch: launchChromium,
    // Blink's own bit sets: pointers none 1, coarse 2, fine 4; hover none 1, hover 2. A touch
    // screen alone is the context's emulation (hasTouch, isMobile).
    launchAs: (device) => launchChromium(device === 'touch screen' ? []
      : [`--blink-settings=availablePointerTypes=6,primaryPointerType=${device === 'touch laptop' ? 4 : 2},` +
         `availableHoverTypes=3,primaryHoverType=${device === 'touch laptop' ? 2 : 1}`]),
    // cdp: the Chrome DevTools Protocol; touch: taps, and a finger held down; pointerKinds: a
    // browser can be started as a touch screen, a touch laptop or a trackpad tablet (launchAs),
    // whose pages match that device's pointer media features.
    can: { cdp: true, touch: true, pointerKinds: true },
  },
  // Debian's Firefox ESR over WebDriver BiDi (firefox.mjs), in a private X server.
  firefox: {
    launch: () => launchFirefox(),
    // Firefox's own bit sets: coarse 1, fine 2, hover 4. Its emulated touch does not change them.
    launchAs: (device) => launchFirefox({
      'ui.allPointerCapabilities': device === 'touch screen' ? 1 : 7,
      'ui.primaryPointerCapabilities': device === 'touch laptop' ? 6 : 1,
    }),
    can: { cdp: false, touch: true, pointerKinds: true },
  },
  // WebKitGTK's MiniBrowser through WebKitWebDriver (webkit.mjs), in a private X server.
  webkit: {
    launch: () => launchWebKit(),
    can: { cdp: false, touch: false, pointerKinds: false },
  },
};

export const engineNames = Object.keys(engines);
export const engineName = process.env.TAVRIN_BROWSER ?? 'chromium';

function engine(name) {
  const chosen = engines[name];
  if (!chosen) throw new Error(`TAVRIN_BROWSER=${name}: not one of ${engineNames}`);
  return chosen;
}

export const can = engine(engineName).can;

// A browser whose contexts are private windows: TAVRIN_BROWSER's engine, or the one named.
// `extraArgs` go after Chromium's usual switches (a benchmark's choice of compositing); the other
// engines take none.
export function launch(extraArgs = [], name = engineName) {
  return within(90000, `starting ${name}`, engine(name).launch(extraArgs));
}

// A browser started as a device with other pointers than a desktop's, where the engine can be
// told (can.pointerKinds): 'touch screen' (a tablet or a phone: a finger only), 'touch laptop'
// (a touch screen beside a mouse or trackpad, which is primary) or 'trackpad tablet' (the touch
// screen primary).
export function launchAs(device) {
  return within(90000, `starting ${engineName} as a ${device}`, engine(engineName).launchAs(device));
}

// Chromium with a profile of its own in `dir`, as a player's is: unlike launch()'s private
// contexts, it can install web apps.
export function launchProfile(dir, options = {}) {
  if (engineName !== 'chromium') throw new Error('a profile of its own: Chromium only');
  return within(60000, 'starting chromium with a profile', chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath, headless: true, args: chromiumArgs, ...options,
  }));
}

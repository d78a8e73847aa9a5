// Starts the browser that the tests and benchmarks drive, through playwright-core: Debian's
// Chromium, headless. Each engine is one entry of `engines`; TAVRIN_BROWSER names the one to use.
import { chromium } from 'playwright-core';
import { within } from './within.mjs';

const engines = {
  chromium: {
    type: chromium,
    executablePath: process.env.TAVRIN_CHROMIUM ?? '/usr/bin/chromium',
    // Software WebGL: this machine has no GPU, and without these Chromium may blocklist WebGL.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  },
};

export const engineName = process.env.TAVRIN_BROWSER ?? 'chromium';

function engine() {
  const chosen = engines[engineName];
  if (!chosen) throw new Error(`TAVRIN_BROWSER=${engineName}: not one of ${Object.keys(engines)}`);
  return chosen;
}

// A browser whose contexts are private windows. `extraArgs` go after the usual switches (a
// benchmark's choice of compositing).
export function launch(extraArgs = []) {
  const { type, executablePath, args } = engine();
  return within(60000, `starting ${engineName}`, type.launch({
    executablePath, headless: true, args: [...args, ...extraArgs],
  }));
}

// The browser with a profile of its own in `dir`, as a player's is: unlike launch()'s private
// contexts, it can install web apps.
export function launchProfile(dir, options = {}) {
  const { type, executablePath, args } = engine();
  return within(60000, `starting ${engineName} with a profile`, type.launchPersistentContext(dir, {
    executablePath, headless: true, args, ...options,
  }));
}

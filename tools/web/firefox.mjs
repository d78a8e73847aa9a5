// Debian's Firefox ESR, driven over WebDriver BiDi by puppeteer-core (no geckodriver), behind the
// part of Playwright's interface the tests use. Firefox draws WebGL only in a window here, so it
// runs in a private X server.
import puppeteer from 'puppeteer-core';
import { startDisplay } from './display.mjs';
import { Locator, poll, pressChord } from './locator.mjs';
import { within } from './within.mjs';

const executablePath = process.env.TAVRIN_FIREFOX ?? '/usr/bin/firefox-esr';

// Over BiDi, puppeteer knows the space bar by its character only.
const keyOf = (key) => (key === 'Space' ? ' ' : key);

class Page {
  constructor(page, context) {
    this.raw = page;
    this.owner = context;
    this.mouse = {
      move: (x, y) => page.mouse.move(x, y),
      down: ({ button } = {}) => page.mouse.down({ button }),
      up: ({ button } = {}) => page.mouse.up({ button }),
      click: (x, y, { button } = {}) => page.mouse.click(x, y, { button }),
    };
    this.keyboard = {
      down: (key) => page.keyboard.down(keyOf(key)),
      up: (key) => page.keyboard.up(keyOf(key)),
      press: (chord) => pressChord(this.keyboard, chord),
    };
    this.touchscreen = {
      tap: (x, y) => page.touchscreen.tap(x, y),
      // A finger that stays down until end() is called.
      start: async (x, y) => {
        const touch = await page.touchscreen.touchStart(x, y);
        return () => (touch?.end ? touch.end() : page.touchscreen.touchEnd());
      },
    };
  }

  context() { return this.owner; }
  on(event, listener) { this.raw.on(event, listener); }
  addInitScript(script, arg) {
    return typeof script === 'function'
      ? this.raw.evaluateOnNewDocument(script, arg) : this.raw.evaluateOnNewDocument(script);
  }

  // The tab the player switches to: the others are hidden, their timers slowed.
  bringToFront() { return this.raw.bringToFront(); }
  goto(url, { timeout = 30000 } = {}) { return this.raw.goto(url, { timeout }); }
  reload({ timeout = 30000 } = {}) { return this.raw.reload({ timeout }); }
  title() { return this.raw.title(); }
  content() { return this.raw.content(); }
  evaluate(script, arg) { return this.raw.evaluate(script, arg); }
  waitForFunction(test, arg, { timeout = 30000, polling = 50 } = {}) {
    return this.raw.waitForFunction(test, { timeout, polling }, arg);
  }

  async screenshot({ clip, path } = {}) {
    return Buffer.from(await this.raw.screenshot({ clip, path }));
  }

  locator(selector) { return new Locator(this, selector); }
  waitForLoadState(state, { timeout = 30000 } = {}) {
    return poll('the page loaded', () => this.evaluate(() => document.readyState === 'complete'), timeout);
  }

  close() { return this.raw.close(); }
}

class Context {
  constructor(context, options) {
    this.raw = context;
    this.options = options;
    this.opened = [];
  }

  async newPage() {
    const raw = await this.raw.newPage();
    const { viewport, deviceScaleFactor = 1, isMobile = false, hasTouch = false } = this.options;
    if (viewport) await raw.setViewport({ ...viewport, deviceScaleFactor, isMobile, hasTouch });
    const page = new Page(raw, this);
    this.opened.push(page);
    return page;
  }

  pages() { return this.opened; }
  close() { return this.raw.close(); }
}

// `prefs`: Firefox preferences for this run only. `env`: the environment to start it in, with the
// X server its DISPLAY names (a screen reader's desktop), in place of a private X server.
export async function launchFirefox(prefs = {}, env = null) {
  const display = env ? { name: env.DISPLAY, stop: async () => {} } : await startDisplay();
  let browser;
  try {
    browser = await within(60000, 'starting Firefox', puppeteer.launch({
      browser: 'firefox',
      executablePath,
      headless: false,
      defaultViewport: null,
      env: { ...(env ?? process.env), DISPLAY: display.name },
      extraPrefsFirefox: prefs,
    }));
  } catch (error) {
    await display.stop();
    throw error;
  }
  return {
    display,
    version: () => browser.version(),
    async newContext(options = {}) {
      return new Context(await browser.createBrowserContext(), options);
    },
    // A page in a private window of its own, closed with it.
    async newPage(options = {}) {
      const context = await this.newContext(options);
      const page = await context.newPage();
      const close = page.close.bind(page);
      page.close = async () => { await close(); await context.close(); };
      return page;
    },
    async close() {
      try {
        await browser.close();
      } finally {
        await display.stop();
      }
    },
  };
}

// WebKitGTK, the engine of Safari outside Apple's systems: its MiniBrowser driven by Debian's
// WebKitWebDriver through selenium-webdriver, behind the part of Playwright's interface the tests
// use. WebKitWebDriver speaks classic WebDriver only, which shapes what this can do:
// - one session per driver, so each context has a driver and a MiniBrowser of its own;
// - no script runs before the page's own: addInitScript() has the test server write it into the
//   page (serve.mjs), and a page so changed is not its build's, so its offline copy never installs;
// - no console: the page's errors are recorded from the moment each page has loaded;
// - no touch (its touch actions arrive as a mouse), and a right button whose release comes as the
//   left one's: the mouse is the X server's own (xdotool), as a player's would be.
import { execFile, spawn } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { promisify } from 'node:util';
import pngjs from 'pngjs';
import { Builder, Key } from 'selenium-webdriver';
import { startDisplay } from './display.mjs';
import { Locator, poll, pressChord } from './locator.mjs';
import { pageScripts } from './serve.mjs';
import { sleep, within } from './within.mjs';

const miniBrowser = process.env.TAVRIN_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const run = promisify(execFile);

const keys = {
  Space: ' ', Enter: Key.ENTER, NumpadEnter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, Shift: Key.SHIFT,
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
};
const keyOf = (name) => keys[name] ?? (name.length === 1 ? name : (() => { throw new Error(`no key ${name}`); })());
const xButton = { left: 1, middle: 2, right: 3 };

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Records the page's uncaught errors, once per document.
const RECORDER = `if (!window.tavrinPageErrors) {
  window.tavrinPageErrors = [];
  addEventListener('error', (e) => tavrinPageErrors.push(String(e.error ?? e.message)));
  addEventListener('unhandledrejection', (e) => tavrinPageErrors.push(String(e.reason)));
}`;

class Page {
  constructor(driver, display, owner) {
    this.driver = driver;
    this.display = display;
    this.owner = owner;
    this.scripts = [];
    this.errorListeners = [];
    this.origin = null;  // where the page's (0, 0) is on the X screen
    const x = (...args) => run('xdotool', args, { env: { ...process.env, DISPLAY: display } });
    this.mouse = {
      move: async (px, py) => {
        const { left, top } = await this.screenOrigin();
        await x('mousemove', String(Math.round(left + px)), String(Math.round(top + py)));
      },
      down: ({ button = 'left' } = {}) => x('mousedown', String(xButton[button])),
      up: ({ button = 'left' } = {}) => x('mouseup', String(xButton[button])),
      click: async (px, py, { button = 'left' } = {}) => {
        await this.mouse.move(px, py);
        await this.mouse.down({ button });
        await this.mouse.up({ button });
      },
    };
    const act = () => this.driver.actions({ async: true });
    this.keyboard = {
      down: (key) => act().keyDown(keyOf(key)).perform(),
      up: (key) => act().keyUp(keyOf(key)).perform(),
      press: (chord) => pressChord(this.keyboard, chord),
    };
    this.touchscreen = {
      tap: () => { throw new Error('WebKitWebDriver sends no touch'); },
      start: () => { throw new Error('WebKitWebDriver sends no touch'); },
    };
  }

  context() { return this.owner; }

  on(event, listener) {
    if (event !== 'pageerror') throw new Error(`no ${event} events from WebKitWebDriver`);
    this.errorListeners.push(listener);
  }

  addInitScript(script, arg) {
    const source = typeof script === 'function' ? `(${script})(${JSON.stringify(arg ?? null)});` : script;
    this.scripts.push(source);
    pageScripts.add(source);
  }

  // The page's errors since the last look, to each listener; the recorder comes with each page.
  async drainErrors() {
    const errors = await this.driver.executeScript(`${RECORDER}; return tavrinPageErrors.splice(0);`);
    for (const error of errors) for (const listener of this.errorListeners) listener(new Error(error));
  }

  async settle() {
    await this.driver.executeScript(RECORDER);
  }

  async goto(url, { timeout = 30000 } = {}) {
    await this.driver.manage().setTimeouts({ pageLoad: timeout });
    await this.driver.get(url);
    await this.settle();
  }

  async reload({ timeout = 30000 } = {}) {
    await this.drainErrors().catch(() => {});
    await this.driver.manage().setTimeouts({ pageLoad: timeout });
    await this.driver.navigate().refresh();
    await this.settle();
  }

  title() { return this.driver.getTitle(); }
  content() { return this.driver.getPageSource(); }

  // A function runs with its argument, awaited; a string is a script for the page's global scope.
  async evaluate(script, arg) {
    const call = typeof script === 'function' ? `(${script})(arguments[0])` : '(0, eval)(arguments[0])';
    const answer = await this.driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => ${call}).then(
        (value) => done({ value: value === undefined ? null : value }),
        (error) => done({ error: String(error && error.stack || error) }));`, typeof script === 'function' ? arg : script);
    if (answer.error) throw new Error(answer.error);
    return answer.value;
  }

  waitForFunction(test, arg, { timeout = 30000 } = {}) {
    return poll('a state of the page', () => this.evaluate(test, arg), timeout);
  }

  waitForLoadState(state, { timeout = 30000 } = {}) {
    return poll('the page loaded', () => this.evaluate(() => document.readyState === 'complete'), timeout);
  }

  // The viewport as it shows, cut to `clip`.
  async screenshot({ clip, path } = {}) {
    await this.drainErrors();
    let png = Buffer.from(await this.driver.takeScreenshot(), 'base64');
    if (clip) {
      const whole = pngjs.PNG.sync.read(png);
      const part = new pngjs.PNG({ width: Math.round(clip.width), height: Math.round(clip.height) });
      pngjs.PNG.bitblt(whole, part, Math.round(clip.x), Math.round(clip.y), part.width, part.height, 0, 0);
      png = pngjs.PNG.sync.write(part);
    }
    if (path) await writeFile(path, png);
    return png;
  }

  locator(selector) { return new Locator(this, selector); }

  // The X screen's position of the page's top left, found by moving the pointer there once per
  // placing of the window (full screen moves the page).
  async screenOrigin() {
    const placing = JSON.stringify(await this.driver.executeScript(
      'return [screenX, screenY, outerWidth, outerHeight, innerWidth, innerHeight]'));
    if (this.origin && this.placing === placing) return this.origin;
    this.placing = placing;
    await this.driver.executeScript(`window.tavrinPointer = null;
      addEventListener('mousemove', (e) => { tavrinPointer = [e.clientX, e.clientY]; }, { capture: true, once: true });`);
    const [sx, sy] = [300, 300];
    await run('xdotool', ['mousemove', String(sx), String(sy)], { env: { ...process.env, DISPLAY: this.display } });
    const [cx, cy] = await poll('the pointer seen by the page', () => this.driver.executeScript('return window.tavrinPointer'), 10000);
    this.origin = { left: sx - cx, top: sy - cy };
    return this.origin;
  }

  // The page goes with its context, the driver's one window.
  close() { return this.owner.close(); }

  forgetScripts() {
    for (const source of this.scripts) pageScripts.delete(source);
    this.scripts = [];
  }
}

class Context {
  constructor(browser, options) {
    this.browser = browser;
    this.options = options;
    this.opened = [];
  }

  async start() {
    const port = await freePort();
    this.driverProcess = spawn(process.env.TAVRIN_WEBKITWEBDRIVER ?? 'WebKitWebDriver', [`--port=${port}`],
      { stdio: 'ignore', env: { ...process.env, ...this.browser.env, DISPLAY: this.browser.display.name } });
    const url = `http://127.0.0.1:${port}`;
    await poll('WebKitWebDriver listening', () => fetch(`${url}/status`).then((r) => r.ok), 20000);
    this.driver = await within(60000, 'a MiniBrowser session', new Builder().usingServer(url).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
    }).build());
    await this.driver.manage().setTimeouts({ script: 600000 });
    const { viewport } = this.options;
    if (viewport) await this.fit(viewport);
    return this;
  }

  // The window's inside, not its frame, is the viewport asked for.
  async fit({ width, height }) {
    let [w, h] = [width, height];
    for (let tries = 0; tries < 3; tries++) {
      await this.driver.manage().window().setRect({ x: 0, y: 0, width: w, height: h });
      await sleep(100);
      const [iw, ih] = await this.driver.executeScript('return [innerWidth, innerHeight]');
      if (iw === width && ih === height) return;
      [w, h] = [w + width - iw, h + height - ih];
    }
    throw new Error(`MiniBrowser would not show a ${width} x ${height} viewport`);
  }

  async newPage() {
    if (this.opened.length) throw new Error('one page per WebKit context');
    const page = new Page(this.driver, this.browser.display.name, this);
    this.opened.push(page);
    return page;
  }

  pages() { return this.opened; }

  async close() {
    if (this.closed) return;
    this.closed = true;
    for (const page of this.opened) page.forgetScripts();
    try {
      await within(30000, 'ending the MiniBrowser session', this.driver.quit());
    } finally {
      this.driverProcess.kill();
      this.browser.contexts.delete(this);
    }
  }
}

// `env`: more of the environment MiniBrowser starts in (a GTK setting of the player's, say, or a
// screen reader's desktop, whose X server its DISPLAY names: then no private X server).
export async function launchWebKit(env = {}) {
  const display = env.DISPLAY ? { name: env.DISPLAY, stop: async () => {} } : await startDisplay();
  return {
    display,
    env,
    contexts: new Set(),
    version: () => run(miniBrowser, ['--version']).then(({ stdout }) => stdout.trim(), () => 'WebKitGTK'),
    async newContext(options = {}) {
      const context = await new Context(this, options).start();
      this.contexts.add(context);
      return context;
    },
    async newPage(options = {}) {
      return (await this.newContext(options)).newPage();
    },
    async close() {
      try {
        for (const context of [...this.contexts]) await context.close().catch(() => {});
      } finally {
        await display.stop();
      }
    },
  };
}

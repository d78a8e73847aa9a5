// What the tests ask of a page beyond its engine's own driver, built on two things every driver
// has (running a script in the page, and the mouse): Playwright's locators and waits, as far as
// the tests use them, so that one set of tests drives Firefox and WebKit as it drives Chromium.
import { sleep } from './within.mjs';

const POLL_MS = 50;

// Polls `ask` until it answers something true, or fails after `timeout` ms naming `what`.
export async function poll(what, ask, timeout = 30000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    let answer;
    try {
      answer = await ask();
    } catch (error) {
      // A page between two documents cannot answer: ask the next one.
      if (Date.now() >= deadline) throw error;
    }
    if (answer) return answer;
    if (Date.now() >= deadline) throw new Error(`not seen within ${timeout} ms: ${what}`);
    await sleep(POLL_MS);
  }
}

export class Locator {
  constructor(page, selector) {
    this.page = page;
    this.selector = selector;
  }

  locator(inner) {
    return new Locator(this.page, `${this.selector} ${inner}`);
  }

  // Runs `question(elements, arg)` in the page on every element the selector finds.
  ask(question, arg) {
    return this.page.evaluate(`(${question})([...document.querySelectorAll(${JSON.stringify(this.selector)})], ${JSON.stringify(arg ?? null)})`);
  }

  count() {
    return this.ask((found) => found.length);
  }

  isVisible() {
    return this.ask((found) => found.length > 0 && found[0].getClientRects().length > 0 &&
      getComputedStyle(found[0]).visibility !== 'hidden');
  }

  async boundingBox() {
    return this.ask((found) => {
      if (!found.length) return null;
      const r = found[0].getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
  }

  async waitFor({ state = 'visible', timeout = 30000 } = {}) {
    await poll(`${this.selector} ${state}`, async () => {
      if (state === 'attached') return (await this.count()) > 0;
      const visible = await this.isVisible();
      return state === 'hidden' ? !visible : visible;
    }, timeout);
  }

  async innerText({ timeout = 30000 } = {}) {
    await this.waitFor({ state: 'attached', timeout });
    return this.ask((found) => found[0].innerText);
  }

  async textContent({ timeout = 30000 } = {}) {
    await this.waitFor({ state: 'attached', timeout });
    return this.ask((found) => found[0].textContent);
  }

  getAttribute(name) {
    return this.ask((found, attribute) => (found.length ? found[0].getAttribute(attribute) : null), name);
  }

  allInnerTexts() {
    return this.ask((found) => found.map((element) => element.innerText));
  }

  // A click where a player's would land: the middle of the element, once it shows.
  async click({ timeout = 30000 } = {}) {
    await this.waitFor({ state: 'visible', timeout });
    const box = await this.boundingBox();
    await this.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }
}

// Playwright's key names, with "Shift+Tab" and the like, on a keyboard that only goes down and up.
export async function pressChord(keyboard, chord) {
  const keys = chord === '+' ? ['+'] : chord.split('+');
  for (const key of keys) await keyboard.down(key);
  for (const key of [...keys].reverse()) await keyboard.up(key);
}

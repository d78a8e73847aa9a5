// Drives the game's page as a player at a desk: the canvas read off screenshots, at one CSS
// pixel per game pixel (screens.mjs ONE_TO_ONE), the mouse's buttons and the keys.
import { decodePng, Shot } from './pixels.mjs';
import { HEIGHT, WIDTH } from './screens.mjs';
import { scale, sleep, within } from './within.mjs';

export class Game {
  constructor(page) {
    this.page = page;
  }

  async locate() {
    const box = await within(10000, 'finding the canvas',
      this.page.locator('#canvas').boundingBox({ timeout: 10000 }));
    this.left = Math.round(box.x);
    this.top = Math.round(box.y);
  }

  async shot() {
    // Bounded here too: WebKit's driver can leave a screenshot unanswered.
    const png = await within(20000, 'a screenshot', this.page.screenshot({
      clip: { x: this.left, y: this.top, width: WIDTH, height: HEIGHT },
      timeout: 15000 * scale,
    }));
    return new Shot(decodePng(png));
  }

  // Takes screenshots until one satisfies the test; a frame can take long on a busy machine.
  async waitFor(what, test, ms = 30000) {
    ms *= scale;
    const deadline = Date.now() + ms;
    while (Date.now() < deadline) {
      const shot = await this.shot();
      if (test(shot)) return shot;
      await sleep(40);
    }
    throw new Error(`not seen within ${ms} ms: ${what}`);
  }

  async move(x, y) {
    await within(10000, `moving to (${x}, ${y})`, this.page.mouse.move(this.left + x, this.top + y));
  }

  // Presses a button and holds it until its effect shows, so no poll can miss the press.
  async press(button, x, y, what, seen) {
    await this.move(x, y);
    await within(10000, `pressing ${button}`, this.page.mouse.down({ button }));
    try {
      return await this.waitFor(what, seen);
    } finally {
      await within(10000, `releasing ${button}`, this.page.mouse.up({ button }));
    }
  }

  async key(key, what, seen) {
    await within(10000, `pressing ${key}`, this.page.keyboard.down(key));
    try {
      return await this.waitFor(what, seen);
    } finally {
      await within(10000, `releasing ${key}`, this.page.keyboard.up(key));
    }
  }
}

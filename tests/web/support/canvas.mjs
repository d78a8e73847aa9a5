// Drives the game's canvas at whatever size the page gives it, as on a touch screen: pixels read
// from its drawing buffer (one per game pixel, exact at any scale), game coordinates mapped onto
// its CSS box, taps, and a way to wait until the game has taken the presses sent.
import { can } from '../../../tools/web/browser.mjs';
import { Game } from '../../../tools/web/drive.mjs';
import { decodePng, Shot } from '../../../tools/web/pixels.mjs';
import { HEIGHT, WIDTH } from '../../../tools/web/screens.mjs';
import { sleep, within } from '../../../tools/web/within.mjs';

export class CanvasGame extends Game {
  // Before the page loads: WebGL keeps each frame's buffer, so that it can be read back, and the
  // frames drawn are counted (window.framesDrawn).
  static async prepare(page) {
    await within(10000, 'installing the canvas probe', page.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, attributes, ...rest) {
        const keep = /webgl/.test(kind) ? { ...attributes, preserveDrawingBuffer: true } : attributes;
        return original.call(this, kind, keep, ...rest);
      };
      window.framesDrawn = 0;
      const clear = WebGLRenderingContext.prototype.clear;
      WebGLRenderingContext.prototype.clear = function (...args) {
        window.framesDrawn++;
        return clear.apply(this, args);
      };
    }));
  }

  async locate() {
    this.box = await within(10000, 'finding the canvas',
      this.page.locator('#canvas').boundingBox({ timeout: 10000 }));
    this.left = this.box.x;
    this.top = this.box.y;
  }

  async shot() {
    const url = await within(15000, 'reading the canvas', this.page.evaluate(() =>
      document.getElementById('canvas').toDataURL('image/png')));
    return new Shot(decodePng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64')));
  }

  // Where game pixel (x, y) lies on the page, in CSS pixels.
  at(x, y) {
    return {
      x: this.box.x + (x + 0.5) * this.box.width / WIDTH,
      y: this.box.y + (y + 0.5) * this.box.height / HEIGHT,
    };
  }

  async move(x, y) {
    const p = this.at(x, y);
    await within(10000, `moving to (${x}, ${y})`, this.page.mouse.move(p.x, p.y));
  }

  // A tap at game pixel (x, y): with no hold, its start and end are sent back to back, as a
  // quick finger's arrive; otherwise the finger stays down that many milliseconds.
  async tap(x, y, holdMs = 0) {
    const p = this.at(x, y);
    if (holdMs === 0) {
      await within(10000, `tapping (${x}, ${y})`, this.page.touchscreen.tap(p.x, p.y));
      return;
    }
    if (!can.cdp) {
      const end = await within(10000, 'touch start', this.page.touchscreen.start(p.x, p.y));
      await sleep(holdMs);
      await within(10000, 'touch end', end());
      return;
    }
    this.cdp ??= await this.page.context().newCDPSession(this.page);
    const point = { x: p.x, y: p.y, id: 1 };
    await within(10000, 'touch start', this.cdp.send('Input.dispatchTouchEvent',
      { type: 'touchStart', touchPoints: [point] }));
    await sleep(holdMs);
    await within(10000, 'touch end', this.cdp.send('Input.dispatchTouchEvent',
      { type: 'touchEnd', touchPoints: [] }));
  }

  // Waits until the game has taken every press sent before: an arrow then shows the focus ring
  // (the focus hidden, as a finger or a moved pointer leaves it), in a frame drawn only after a
  // turn that took those presses. A game that draws nothing while nothing changes gives no frame
  // to count instead. The next tap hides the ring again.
  async caughtUp(what) {
    const black = (shot, x, y) => shot.at(x, y).every((channel) => channel === 0);
    // Just outside the cursor's place, the first card's, where the ring's 3 pixels lie.
    const ringed = (shot) => black(shot, 62, 96) && black(shot, 96, 129);
    await within(10000, 'an arrow', this.page.keyboard.press('ArrowDown'));
    await this.waitFor(`the focus ring, after ${what}`, ringed);
  }
}

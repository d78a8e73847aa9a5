// The game's facts as facts.env states them, for the browser tests and benchmarks: the raw text
// of each KEY=value line, and the ones they compare against as numbers and lists.
import { readFileSync } from 'node:fs';

const file = new URL('../../facts.env', import.meta.url);
const raw = Object.fromEntries(readFileSync(file, 'utf8').split('\n')
  .map((line) => /^([A-Z_]+)=(.*)$/.exec(line)).filter(Boolean).map(([, key, value]) => [key, value]));

function fact(key) {
  if (!(key in raw)) throw new Error(`facts.env has no ${key}`);
  return raw[key];
}

function whole(key, least) {
  const value = Number(fact(key));
  if (!Number.isInteger(value) || value < least) throw new Error(`facts.env: ${key} is not a number from ${least}`);
  return value;
}

const boardRgb = fact('BOARD_COLOUR').split(',').map(Number);
if (boardRgb.length !== 3 || !boardRgb.every((v) => Number.isInteger(v) && v >= 0 && v <= 255)) {
  throw new Error('facts.env: BOARD_COLOUR is not r,g,b');
}

export const facts = Object.freeze({
  version: fact('VERSION'),
  name: fact('NAME'),
  windowTitle: fact('WINDOW_TITLE'),
  organisation: fact('ORGANISATION'),
  windowWidth: whole('WINDOW_WIDTH', 1),
  windowHeight: whole('WINDOW_HEIGHT', 1),
  // [r, g, b], 0 to 255, and as CSS writes it in the page and the manifest (#rrggbb).
  boardRgb: Object.freeze(boardRgb),
  boardHex: `#${boardRgb.map((v) => v.toString(16).padStart(2, '0')).join('')}`,
  iconPicture: whole('ICON_PICTURE', 0),
  // Paths relative to dist/web.
  webOfflineLeavesOut: Object.freeze(fact('WEB_OFFLINE_LEAVES_OUT').split(/\s+/).filter(Boolean)),
});

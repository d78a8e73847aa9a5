// Plays a whole game by sight, as a player with a perfect memory: each draw turns a card whose
// match has been seen and that match, or else cards not seen yet, so that a game of n pairs takes
// n to 2n draws. How a card is turned, and how a draw is turned back, is the caller's.
import assert from 'node:assert/strict';
import { cardGone, cardPixels, isReplayScreen } from '../../../tools/web/screens.mjs';

// `reveal(position)` turns a card face up and resolves with a screen that shows its face.
// `turnBack(draw)` turns the draw's two cards back, and waits for it; `draw` holds its `number`
// (from 1), `first` and `second` (positions), `pair`, `last` (the pair that ends the game),
// `shot` (the screen with both faces up), `turnedBack` (a test of a screen: the cards are gone,
// down again, or the replay screen shows) and `aside` (another card on the board, face down: one
// never seen if any, or undefined). `back` is a face-down card's pixels. Resolves with the
// number of draws.
export async function playByFaces({ pairs, back, reveal, turnBack }) {
  const faces = new Map();  // position -> face, for cards seen and still on the board
  const left = new Set(Array.from({ length: 2 * pairs }, (_, i) => i));
  const unseen = () => [...left].find((p) => !faces.has(p));
  const matchOf = (position) =>
    [...faces.keys()].find((p) => p !== position && faces.get(p) === faces.get(position));
  const turn = async (position) => {
    const shot = await reveal(position);
    faces.set(position, cardPixels(shot, position));
    return shot;
  };

  let number = 0;
  while (left.size > 0) {
    const first = [...faces.keys()].find((p) => matchOf(p) !== undefined) ?? unseen();
    await turn(first);
    const second = matchOf(first) ?? unseen();
    assert.notEqual(second, undefined, 'a card left to pair with');
    const shot = await turn(second);
    number++;
    const pair = faces.get(first) === faces.get(second);
    const last = pair && left.size === 2;
    const both = [first, second];
    await turnBack({
      number, first, second, pair, last, shot,
      aside: unseen() ?? [...left].find((p) => !both.includes(p)),
      turnedBack: last ? isReplayScreen
        : pair ? (s) => both.every((p) => cardGone(s, p))
          : (s) => both.every((p) => cardPixels(s, p) === back),
    });
    if (pair) {
      for (const p of both) {
        left.delete(p);
        faces.delete(p);
      }
    }
  }
  assert.ok(number >= pairs && number <= 2 * pairs, `${number} draws for ${pairs} pairs`);
  return number;
}

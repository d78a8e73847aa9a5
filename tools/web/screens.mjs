// The game's screens as the browser tests and benchmarks read them, in game pixels: where the
// buttons and cards are, and how each screen is told from the others.
import { facts } from './facts.mjs';

export const WIDTH = facts.windowWidth;
export const HEIGHT = facts.windowHeight;
// The page fits the canvas to the window. At the game's height, with room beside it for the
// texts, it shows one CSS pixel per game pixel, which screenshots of the canvas rely on.
export const ONE_TO_ONE = Object.freeze({ width: WIDTH + 320, height: HEIGHT });

export const EASY_BUTTON = Object.freeze([540, 292]);
// On the replay screen, where the board was.
export const REPLAY_BUTTON = Object.freeze([540, 370]);
export const EASY_PAIRS = 21;

// The cards lie in rows of 14 from the top left, 64 pixels square, 68 apart.
const COLUMNS = 14;
export const CARD = 64;
export const cardX = (position) => 64 + 68 * (position % COLUMNS);
export const cardY = (position) => 64 + 68 * Math.floor(position / COLUMNS);
export const cardCentre = (position) => [cardX(position) + CARD / 2, cardY(position) + CARD / 2];
export const cardPixels = (shot, position) => shot.region(cardX(position), cardY(position), CARD, CARD);
export const cardGone = (shot, position) => shot.isBackground(...cardCentre(position));

// The title screen's four turning vignettes, by their centres.
export const VIGNETTES = Object.freeze([[128, 128], [952, 128], [128, 612], [952, 612]]);

// The title screen as every window test knows it (tests/support/play_lib.sh asks the same): the
// background above and below the three buttons, and the four vignettes. One turning vignette is
// edge-on for a moment only, so waiting for all four costs a frame at most.
export function isTitleScreen(shot) {
  if (!shot.isBackground(540, 200) || !shot.isBackground(540, 700)) return false;
  if ([292, 420, 548].some((y) => shot.isBackground(540, y))) return false;
  return VIGNETTES.every(([x, y]) => !shot.isBackground(x, y));
}

// Three rows of cards, and nothing below them where the title screen has its buttons.
export const isEasyBoard = (s) =>
  !s.isBackground(96, 96) && s.isBackground(96, 96 + 68 * 3) && s.isBackground(540, 392);

// The replay button where the board was, and no card left.
export const isReplayScreen = (s) =>
  !s.isBackground(...REPLAY_BUTTON) && s.isBackground(96, 96) && s.isBackground(...EASY_BUTTON);

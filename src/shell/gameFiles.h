// Where the files only a game opens (the cards' faces, the replay button) may come later than
// the title screen's own: the browser downloads them once the title screen is up. On the desktop
// they are there from the start.
#pragma once

// Returns once a game's files can be opened. In the browser, until then, the page says that the
// cards are on their way and the thread is the browser's: the events that come meanwhile stay in
// SDL's queue for the game.
void waitForGameFiles();

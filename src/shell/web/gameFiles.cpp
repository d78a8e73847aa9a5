#include "shell/gameFiles.h"

#include <emscripten.h>

// The page downloads the game's package and puts it in the file system (download.js): these only
// ask whether it is in, and wait for it.
EM_JS(int, gameFilesInPage, (), { return Module.gameFiles.arrived() ? 1 : 0; });
EM_ASYNC_JS(void, gameFilesArrivingInPage, (), { await Module.gameFiles.arriving(); });

void waitForGameFiles() {
    // Once they are in, no wait: a wait hands the thread back even when there is nothing to
    // wait for.
    if (gameFilesInPage() == 0) {
        gameFilesArrivingInPage();
    }
}

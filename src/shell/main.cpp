// SDL's header renames main to SDL_main where a platform needs its own entry glue.
#include <SDL.h>

#include "shell/giveWay.h"
#include "shell/initialize.h"

int main(int /*argc*/, char* /*argv*/[]) {
    giveWayBeforeStarting();
    runGame();
    giveWayBeforeEnding();
    return 0;
}

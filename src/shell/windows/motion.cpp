#include "shell/motion.h"

// Nothing on the desktop says so to the game yet.
bool motionReduced() {
    return false;
}

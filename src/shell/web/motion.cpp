#include "shell/motion.h"

#include <emscripten.h>

// The page follows the browser's prefers-reduced-motion (page.js).
EM_JS(int, motionReducedInPage, (), { return Module.motionReduced() ? 1 : 0; });

bool motionReduced() {
    return motionReducedInPage() != 0;
}

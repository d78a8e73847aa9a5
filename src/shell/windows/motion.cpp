#include "shell/motion.h"

#include <SDL.h>
#include <windows.h>

namespace {

// Read again this often: a player who turns animations off on the title screen sees the
// vignettes stop within half a second, and a turn of the loop never waits on the system.
constexpr Uint64 kSettingReadPeriodMs = 500;

struct MotionSetting {
    bool reduced = false;
    bool read = false;
    Uint64 readAt = 0;
};

}  // namespace

// Windows' "Animation effects" (Windows 10: "Show animations in Windows"): off, the vignettes
// stand still.
bool motionReduced() {
    static MotionSetting setting;
    const Uint64 now = SDL_GetTicks64();
    if (!setting.read || now - setting.readAt >= kSettingReadPeriodMs) {
        BOOL animations = TRUE;
        // A system that cannot tell asks for nothing.
        setting.reduced =
            SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0) != FALSE &&
            animations == FALSE;
        setting.read = true;
        setting.readAt = now;
    }
    return setting.reduced;
}

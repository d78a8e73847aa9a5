// Less motion on Linux, as the desktop publishes it to every X program: the XSETTINGS
// "Gtk/EnableAnimations" (GNOME's settings daemon sets it from "Reduce animation", KDE's from
// its animation speed, xsettingsd from its file; under Wayland the same reaches X programs
// through Xwayland). No manager, or no such setting: the desktop asks for nothing.
#include "shell/motion.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The setting changes while the title screen turns: looked at again this often, two round trips
// to the X server each time; every other turn reads what was found.
constexpr Uint64 kMotionCheckPeriodMs = 1000;
constexpr const char* kAnimationsSetting = "Gtk/EnableAnimations";
constexpr unsigned char kIntegerSetting = 0;
constexpr unsigned char kStringSetting = 1;
constexpr unsigned char kColourSetting = 2;

struct Motion {
    Display* display = nullptr;
    bool displayTried = false;
    bool reduced = false;
    bool checked = false;
    Uint64 checkedAt = 0;
};

// motionReduced() is asked with nothing at hand: the X connection of its own lives here.
Motion& motionState() {
    static Motion motion;
    return motion;
}

std::size_t padded(std::size_t length) {
    return (length + 3) & ~static_cast<std::size_t>(3);
}

std::uint32_t card32(const unsigned char* at, bool mostSignificantFirst) {
    return mostSignificantFirst ? (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
                                      (std::uint32_t{at[2]} << 8) | at[3]
                                : (std::uint32_t{at[3]} << 24) | (std::uint32_t{at[2]} << 16) |
                                      (std::uint32_t{at[1]} << 8) | at[0];
}

std::uint32_t card16(const unsigned char* at, bool mostSignificantFirst) {
    return mostSignificantFirst ? (std::uint32_t{at[0]} << 8) | at[1]
                                : (std::uint32_t{at[1]} << 8) | at[0];
}

// Reads the XSETTINGS list (byte order, serial, count, then each setting: type, name, serial,
// value), every length checked against the property's size; -1 where the setting is absent.
int animationsSetting(const unsigned char* data, std::size_t size) {
    if (size < 12) {
        return -1;
    }
    const bool msbFirst = data[0] == MSBFirst;
    const std::uint32_t count = card32(data + 8, msbFirst);
    std::size_t at = 12;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (size - at < 4) {
            return -1;
        }
        const unsigned char type = data[at];
        const std::size_t nameLength = card16(data + at + 2, msbFirst);
        at += 4;
        if (size - at < padded(nameLength) + 4) {
            return -1;
        }
        const bool wanted = nameLength == std::strlen(kAnimationsSetting) &&
                            std::memcmp(data + at, kAnimationsSetting, nameLength) == 0;
        at += padded(nameLength) + 4;
        std::size_t valueSize = 0;
        if (type == kIntegerSetting) {
            valueSize = 4;
        } else if (type == kStringSetting) {
            if (size - at < 4) {
                return -1;
            }
            valueSize = 4 + padded(card32(data + at, msbFirst));
        } else if (type == kColourSetting) {
            valueSize = 8;
        } else {
            return -1;
        }
        if (size - at < valueSize) {
            return -1;
        }
        if (wanted && type == kIntegerSetting) {
            return card32(data + at, msbFirst) != 0 ? 1 : 0;
        }
        at += valueSize;
    }
    return -1;
}

bool animationsOff(Display* display) {
    std::array<char, 32> selection{};
    std::snprintf(selection.data(), selection.size(), "_XSETTINGS_S%d", DefaultScreen(display));
    const Window manager =
        XGetSelectionOwner(display, XInternAtom(display, selection.data(), False));
    if (manager == None) {
        return false;
    }
    const Atom settings = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // The manager may go between the two calls: X's error then is no reason to end the game.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const int status = XGetWindowProperty(display, manager, settings, 0, 64 * 1024, False, settings,
                                          &type, &format, &items, &left, &data);
    XSync(display, False);
    XSetErrorHandler(previous);
    bool off = false;
    if (status == Success && data != nullptr && format == 8) {
        off = animationsSetting(data, items) == 0;
    }
    if (data != nullptr) {
        XFree(data);
    }
    return off;
}

}  // namespace

bool motionReduced() {
    Motion& motion = motionState();
    const Uint64 now = SDL_GetTicks64();
    if (motion.checked && now - motion.checkedAt < kMotionCheckPeriodMs) {
        return motion.reduced;
    }
    if (!motion.displayTried) {
        motion.displayTried = true;
        // Its own connection: SDL may draw through another driver, or none.
        motion.display = XOpenDisplay(nullptr);
    }
    motion.reduced = motion.display != nullptr && animationsOff(motion.display);
    motion.checked = true;
    motion.checkedAt = now;
    return motion.reduced;
}

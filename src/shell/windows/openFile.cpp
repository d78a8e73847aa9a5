#include "shell/openFile.h"

#include <SDL.h>
#include <wchar.h>

// The Windows C runtime's fopen reads its path in the ANSI code page, not UTF-8: a profile folder
// with an accent (C:\Users\Hélène) would leave the game without its log, and so without a game.
// The UTF-16 form takes every name.
std::FILE* openUtf8File(const char* path, const char* mode) {
    auto* widePath = reinterpret_cast<wchar_t*>(
        SDL_iconv_string("UTF-16LE", "UTF-8", path, SDL_strlen(path) + 1));
    auto* wideMode = reinterpret_cast<wchar_t*>(
        SDL_iconv_string("UTF-16LE", "UTF-8", mode, SDL_strlen(mode) + 1));
    std::FILE* file = nullptr;
    if (widePath != nullptr && wideMode != nullptr) {
        file = _wfopen(widePath, wideMode);
    }
    SDL_free(widePath);
    SDL_free(wideMode);
    return file;
}

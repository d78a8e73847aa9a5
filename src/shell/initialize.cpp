/*
 * Runs the whole program, from opening the log to shutting SDL down. Each stage starts what the
 * next one needs and undoes it on the way back: log, SDL and its font library, window, renderer,
 * then speech around the title screen. A stage that fails writes to the log and leaves a false
 * flag or a null pointer, which the later stages test, so the clean-up runs on the same path
 * whether or not the menu was reached.
 */
#include "shell/initialize.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <array>
#include <cstring>

#include "menu/instructionsMenuPrincipal.h"
#include "shell/giveWay.h"
#include "shell/openFile.h"
#include "shell/speech.h"

// Without a log nothing of SDL's video or fonts is started, and the message goes to standard
// output instead. The log is closed last because the stages inside write to it.
void runGame() {
    std::FILE* logFile = initializeLogFile(kPrefOrganisation, kPrefApplication, kLogFileName);
    if (logFile == nullptr) {
        std::printf("Error: couldn't open 'gameLogs.txt' file\n");
        return;
    }
    handleSDL2Modules(logFile);
    std::fclose(logFile);
}

std::FILE* initializeLogFile(const char* organisation, const char* application,
                             const char* fileName) {
    // SDL ends this path with a separator, so the file name can follow directly. The string is
    // ours to release with SDL_free, once it has been copied into the buffer.
    char* prefPath = SDL_GetPrefPath(organisation, application);
    if (prefPath == nullptr) {
        return nullptr;
    }
    std::array<char, kLogPathCapacity> path{};
    // A path that would not fit is reported like any log that cannot be opened.
    const int length = std::snprintf(path.data(), path.size(), "%s%s", prefPath, fileName);
    SDL_free(prefPath);
    // snprintf returns the length the whole text needs without its final zero, so a length equal
    // to the capacity is already cut short: 16 characters need 17 bytes.
    if (length < 0 || static_cast<std::size_t>(length) >= path.size()) {
        return nullptr;
    }
    return openUtf8File(path.data(), "w+");
}

// Both libraries are tried even if the first fails, so the log tells of each. They are closed in
// reverse order, each only if it started.
void handleSDL2Modules(std::FILE* logFile) {
    bool sdlStarted = false;
    bool ttfStarted = false;
    initializeSDL2(logFile, &sdlStarted);
    initializeTTF2(logFile, &ttfStarted);
    setScreenDefinition(logFile, sdlStarted, ttfStarted);
    TTF2_Quit(ttfStarted);
    SDL2_Quit(sdlStarted);
}

void initializeSDL2(std::FILE* logFile, bool* sdlStarted) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        std::fprintf(logFile, "SDL2 was properly initialized\n");
        *sdlStarted = true;
    } else {
        std::fprintf(logFile, "Error initialization SDL2: %s\n", SDL_GetError());
        *sdlStarted = false;
    }
}

void initializeTTF2(std::FILE* logFile, bool* ttfStarted) {
    if (TTF_Init() == -1) {
        // SDL_ttf reports its errors through SDL's own error string.
        std::fprintf(logFile, "Error initialization SDL2_TTF: %s\n", SDL_GetError());
        *ttfStarted = false;
    } else {
        std::fprintf(logFile, "SDL2 TTF was properly initialized\n");
        *ttfStarted = true;
    }
}

// The renderer belongs to the window, so it is created after it and destroyed before it. By then
// the menu has freed its textures.
void setScreenDefinition(std::FILE* logFile, bool sdlStarted, bool ttfStarted) {
    if (!sdlStarted || !ttfStarted) {
        return;
    }
    SDL_Window* window = loadAndLogWindow(logFile);
    giveWayBetweenLoads();
    SDL_Renderer* renderer = loadAndLogRenderer(logFile, window);
    giveWayBetweenLoads();
    setWindowIcon(logFile, window, kWindowIconPath);
    runGameIfContextInitialized(logFile, renderer, window);
    destroyRendererIfAny(&renderer);
    destroyWindowIfAny(&window);
}

SDL_Window* loadAndLogWindow(std::FILE* logFile) {
    SDL_Window* window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight, 0);
    if (window == nullptr) {
        std::fprintf(logFile, "Error initialization SDL2: %s\n", SDL_GetError());
    }
    return window;
}

// The index -1 lets SDL take the first driver that offers acceleration.
SDL_Renderer* loadAndLogRenderer(std::FILE* logFile, SDL_Window* window) {
    // Asked even without a window, so that SDL's own refusal lands in the log.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        std::fprintf(logFile, "Error initialization SDL2: %s\n", SDL_GetError());
    }
    return renderer;
}

// A missing icon is only logged, and the game starts without it.
void setWindowIcon(std::FILE* logFile, SDL_Window* window, const char* imagePath) {
    SDL_Surface* icon = IMG_Load(imagePath);
    if (icon == nullptr) {
        std::fprintf(logFile,
                     "Error: couldn't load the following texture for the window icon: '%s' ",
                     imagePath);
        return;
    }
    // Without a window SDL refuses the icon itself; the image is released either way.
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Speech is open before the menu runs, since moving the focus there speaks the button's words. The
// menu returns only when the player leaves.
void runGameIfContextInitialized(std::FILE* logFile, SDL_Renderer* renderer, SDL_Window* window) {
    if (renderer != nullptr && window != nullptr) {
        openSpeech(logFile);
        mainMenuContext(logFile, renderer);
        closeSpeech();
    }
}

// Takes the address of the caller's pointer so that it can be cleared: a second call then does
// nothing.
void destroyRendererIfAny(SDL_Renderer** renderer) {
    if (*renderer != nullptr) {
        SDL_DestroyRenderer(*renderer);
        *renderer = nullptr;
    }
}

void destroyWindowIfAny(SDL_Window** window) {
    if (*window != nullptr) {
        SDL_DestroyWindow(*window);
        *window = nullptr;
    }
}

void TTF2_Quit(bool ttfStarted) {
    if (ttfStarted) {
        TTF_Quit();
    }
}

// Comes last, after the window, the renderer and the fonts are gone.
void SDL2_Quit(bool sdlStarted) {
    if (sdlStarted) {
        SDL_Quit();
    }
}

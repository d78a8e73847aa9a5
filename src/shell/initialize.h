// The life of the process around the game: log file, SDL and SDL_ttf, window, renderer, icon,
// then the title screen, and the teardown in reverse order.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdio>

#include "facts.h"

// Declares the steps that bring the process up and down, with the constants they work from. Window
// size, title, preference names and icon path are aliases of values in facts.h, so they are
// changed there; the log's name and path capacity are set here. main calls only runGame.
constexpr std::size_t kLogPathCapacity = 2048;
constexpr int kWindowWidth = facts::kWindowWidth;
constexpr int kWindowHeight = facts::kWindowHeight;
constexpr const char* kWindowTitle = facts::kWindowTitle;
constexpr const char* kPrefOrganisation = facts::kOrganisation;
constexpr const char* kPrefApplication = facts::kApplication;
constexpr const char* kLogFileName = "gameLogs.txt";
constexpr const char* kWindowIconPath = facts::kIconPath;

void runGame();
std::FILE* initializeLogFile(const char* organisation, const char* application,
                             const char* fileName);
void handleSDL2Modules(std::FILE* logFile);
// Takes the flag by pointer so the result outlives the call: setScreenDefinition and SDL2_Quit
// later receive the same kind of flag by value.
void initializeSDL2(std::FILE* logFile, bool* sdlStarted);
void initializeTTF2(std::FILE* logFile, bool* ttfStarted);
void setScreenDefinition(std::FILE* logFile, bool sdlStarted, bool ttfStarted);
SDL_Window* loadAndLogWindow(std::FILE* logFile);
SDL_Renderer* loadAndLogRenderer(std::FILE* logFile, SDL_Window* window);
void setWindowIcon(std::FILE* logFile, SDL_Window* window, const char* imagePath);
void runGameIfContextInitialized(std::FILE* logFile, SDL_Renderer* renderer, SDL_Window* window);
// Takes the address of the caller's pointer, as the window's counterpart does, so the caller's own
// variable can be changed.
void destroyRendererIfAny(SDL_Renderer** renderer);
void destroyWindowIfAny(SDL_Window** window);
void TTF2_Quit(bool ttfStarted);
void SDL2_Quit(bool sdlStarted);

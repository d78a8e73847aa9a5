// The title screen's loop: events, animation, difficulty buttons, exit test and paced drawing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>

#include "menu/levelButtons.h"
#include "shell/user.h"

constexpr std::int32_t kEasyPairs = 21;
constexpr std::int32_t kAveragePairs = 42;
constexpr std::int32_t kHardPairs = 63;
constexpr std::uint32_t kMenuFramePeriodMs = 16;

void mainMenuContext(std::FILE* logFile, SDL_Renderer* renderer);
void mainMenuMainLoop(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                      MenuScreen* menu, bool exitRequested);
// One turn of the title screen's loop; a game chosen in it runs to its end inside this call.
void mainMenuIteration(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                       MenuScreen* menu, bool* exitRequested);
void updateInterface(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                     MenuScreen* menu);
// The buttons' presses; each of these is true when a game was played.
bool pollButtons(std::FILE* logFile, SDL_Renderer* renderer, InputState* input, MenuScreen* menu);
bool checkButtonClick(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                      const ComboTexture* button, SDL_Point centre, std::int32_t pairsCount);
// The arrows move the focus among the buttons, stopping at the first and the last.
void moveButtonFocus(InputState* input, MenuScreen* menu);
// Enter presses the focused button as a left click on it would.
bool checkButtonKey(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                    const MenuScreen* menu);
void exitMenu(const InputState* input, bool* exitRequested);
MenuFrame menuFrameOf(const MenuScreen* menu);
// Whether the title screen as it is now is what the last frame drew.
bool isMenuOnScreen(const MenuScreen* menu);
void drawEverything(SDL_Renderer* renderer, MenuScreen* menu);
void drawTitle(SDL_Renderer* renderer, MenuScreen* menu);
void drawSkillButtons(SDL_Renderer* renderer, MenuScreen* menu);
void drawButtonFocus(SDL_Renderer* renderer, MenuScreen* menu);
void drawVignettes(SDL_Renderer* renderer, MenuScreen* menu);
void drawSingleVignette(SDL_Renderer* renderer, const VignetteData* vignette,
                        const ComboTexture* face, const ComboTexture* back, SDL_Rect* destination);

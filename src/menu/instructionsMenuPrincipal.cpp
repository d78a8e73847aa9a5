#include "menu/instructionsMenuPrincipal.h"

#include <algorithm>

#include "game/gameContext.h"
#include "shell/focusRing.h"
#include "shell/giveWay.h"
#include "shell/motion.h"
#include "shell/screen.h"
#include "shell/speech.h"

namespace {

struct Difficulty {
    const ComboTexture* button;
    SDL_Point centre;
    std::int32_t pairsCount;
    const char* spoken;  // the button's word, and what it starts
};

constexpr std::int32_t kButtonCount = 3;

Difficulty difficultyOf(const MenuScreen* menu, std::int32_t index) {
    switch (index) {
        case 0:
            return {&menu->easyButton, menu->easyButtonPosition, kEasyPairs, "Facile, 21 paires"};
        case 1:
            return {&menu->averageButton, menu->averageButtonPosition, kAveragePairs,
                    "Moyen, 42 paires"};
        default:
            return {&menu->hardButton, menu->hardButtonPosition, kHardPairs,
                    "Difficile, 63 paires"};
    }
}

// Where a left click presses the button: half-open around the centre, so with an odd size the
// last column and row lie outside.
SDL_Rect pressableArea(const ComboTexture* button, SDL_Point centre) {
    const std::int32_t halfWidth = button->w / 2;
    const std::int32_t halfHeight = button->h / 2;
    return {centre.x - halfWidth, centre.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

}  // namespace

void mainMenuContext(std::FILE* logFile, SDL_Renderer* renderer) {
    InputState input;
    inputInitialisation(&input);
    // A game the platform kept comes back before anything of the title screen, which is
    // loaded once that game is over. As after any game, Escape there ends the program.
    bool exitRequested = false;
    if (resumeKeptGame(logFile, renderer, &input)) {
        exitMenu(&input, &exitRequested);
    }
    MenuScreen menu{};  // every slot empty until its load succeeds
    initializeMainMenuGraphics(logFile, renderer, &menu);
    mainMenuMainLoop(logFile, renderer, &input, &menu, exitRequested);
    freeMainMenuRessources(&menu);
}

void mainMenuMainLoop(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                      MenuScreen* menu, bool exitRequested) {
    GiveWay giveWay;
    giveWayInitialisation(&giveWay);
    while (!exitRequested) {
        const MenuFrame before = menuFrameOf(menu);
        mainMenuIteration(logFile, renderer, input, menu, &exitRequested);
        if (exitRequested) {
            break;
        }
        // Still vignettes have no step due: only the next frame wakes the loop, and once a turn
        // has changed nothing, drawn and with no release to come, only the player.
        if (menu->vignettesStill && menuFrameOf(menu) == before && isMenuOnScreen(menu) &&
            !releasesPending(input)) {
            giveWayUntil(&giveWay, kNothingDue, WakeAccuracy::Frame);
            continue;
        }
        const std::uint64_t frameDue = nextDueTicks(&menu->drawDelay, kMenuFramePeriodMs);
        const std::uint64_t stepDue = menu->vignettesStill
                                          ? frameDue + 1
                                          : nextDueTicks(&menu->animationDelay, kAnimationStepMs);
        giveWayUntil(&giveWay, std::min(stepDue, frameDue),
                     stepDue <= frameDue ? WakeAccuracy::Step : WakeAccuracy::Frame);
    }
}

void mainMenuIteration(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                       MenuScreen* menu, bool* exitRequested) {
    updateEvents(input);
    updateInterface(logFile, renderer, input, menu);
    // Tested before any new event is pumped, so Escape or a close during a game ends us too.
    exitMenu(input, exitRequested);
    drawEverything(renderer, menu);
}

void updateInterface(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                     MenuScreen* menu) {
    holdVignettesStill(menu, motionReduced());
    if (!menu->vignettesStill) {
        updateVignettesAnimation(menu);
    }
    moveButtonFocus(input, menu);
    if (pollButtons(logFile, renderer, input, menu)) {
        menu->frameShown = false;  // the game's last screen is on show
    }
}

bool pollButtons(std::FILE* logFile, SDL_Renderer* renderer, InputState* input, MenuScreen* menu) {
    // Easy, average, hard, in this order: a game started by one may leave the press to the next.
    bool played = false;
    for (std::int32_t index = 0; index < kButtonCount; ++index) {
        const Difficulty difficulty = difficultyOf(menu, index);
        played = checkButtonClick(logFile, renderer, input, difficulty.button, difficulty.centre,
                                  difficulty.pairsCount) ||
                 played;
    }
    return checkButtonKey(logFile, renderer, input, menu) || played;
}

bool checkButtonClick(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                      const ComboTexture* button, SDL_Point centre, std::int32_t pairsCount) {
    // A held button counts, not only a fresh press: moving onto a button while holding starts it.
    if (!input->mouseButtons[SDL_BUTTON_LEFT]) {
        return false;
    }
    const SDL_Rect area = pressableArea(button, centre);
    const SDL_Point pointer{input->mouseX, input->mouseY};
    if (!SDL_PointInRect(&pointer, &area)) {
        return false;
    }
    gameCustomized(logFile, renderer, input, pairsCount);
    return true;
}

void moveButtonFocus(InputState* input, MenuScreen* menu) {
    const std::int32_t focused =
        std::clamp(menu->focusedButton + takeFocusSteps(input), 0, kButtonCount - 1);
    const bool said = menu->focusShown && focused == menu->focusedButton;
    menu->focusedButton = focused;
    menu->focusShown = input->focusShown;
    if (menu->focusShown && !said) {
        speak(difficultyOf(menu, focused).spoken);
    }
}

bool checkButtonKey(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                    const MenuScreen* menu) {
    if (!input->enterKey) {
        return false;
    }
    input->enterKey = false;
    const Difficulty focused = difficultyOf(menu, menu->focusedButton);
    // A button without an image has no area: no click can press it, nor can Enter.
    const SDL_Rect area = pressableArea(focused.button, focused.centre);
    if (SDL_RectEmpty(&area)) {
        return false;
    }
    gameCustomized(logFile, renderer, input, focused.pairsCount);
    return true;
}

void exitMenu(const InputState* input, bool* exitRequested) {
    if (input->escapeKey || input->quit) {
        *exitRequested = true;
    }
}

MenuFrame menuFrameOf(const MenuScreen* menu) {
    return {menu->vignettes, menu->focusedButton, menu->focusShown};
}

bool isMenuOnScreen(const MenuScreen* menu) {
    return menu->frameShown && menuFrameOf(menu) == menu->shownFrame;
}

void drawEverything(SDL_Renderer* renderer, MenuScreen* menu) {
    if (!hasTimeElapsed(&menu->drawDelay, kMenuFramePeriodMs)) {
        return;
    }
    // Left out, the frame leaves the clock as it was: the next change draws at once.
    if (isMenuOnScreen(menu) && lastFrameStillShown()) {
        return;
    }
    // Set on every frame: a game in between leaves its own colour behind.
    setBackgroundDrawColour(renderer);
    SDL_RenderClear(renderer);
    drawTitle(renderer, menu);
    drawSkillButtons(renderer, menu);
    drawButtonFocus(renderer, menu);
    drawVignettes(renderer, menu);
    SDL_RenderPresent(renderer);
    joinTimePoints(&menu->drawDelay);
    menu->shownFrame = menuFrameOf(menu);
    menu->frameShown = true;
}

void drawTitle(SDL_Renderer* renderer, MenuScreen* menu) {
    if (menu->title.texture != nullptr) {
        drawComboToCenter(renderer, &menu->title, &menu->titlePosition, &menu->drawRect);
    }
}

void drawSkillButtons(SDL_Renderer* renderer, MenuScreen* menu) {
    drawComboToCenter(renderer, &menu->easyButton, &menu->easyButtonPosition, &menu->drawRect);
    drawComboToCenter(renderer, &menu->averageButton, &menu->averageButtonPosition,
                      &menu->drawRect);
    drawComboToCenter(renderer, &menu->hardButton, &menu->hardButtonPosition, &menu->drawRect);
}

void drawButtonFocus(SDL_Renderer* renderer, MenuScreen* menu) {
    if (!menu->focusShown) {
        return;
    }
    const Difficulty focused = difficultyOf(menu, menu->focusedButton);
    if (focused.button->w == 0 || focused.button->h == 0) {
        return;  // a button that failed to load is not there to ring
    }
    // Around the image as drawn, its odd last column and row included.
    const SDL_Rect drawn{focused.centre.x - focused.button->w / 2,
                         focused.centre.y - focused.button->h / 2, focused.button->w,
                         focused.button->h};
    drawFocusRing(renderer, &drawn);
}

void drawVignettes(SDL_Renderer* renderer, MenuScreen* menu) {
    for (std::size_t i = 0; i < kVignetteCount; ++i) {
        drawSingleVignette(renderer, &menu->vignettes[i], &menu->vignetteFaces[i],
                           &menu->vignetteBack, &menu->drawRect);
    }
}

void drawSingleVignette(SDL_Renderer* renderer, const VignetteData* vignette,
                        const ComboTexture* face, const ComboTexture* back, SDL_Rect* destination) {
    // Without its face a vignette never shows, whichever side is up.
    if (face->texture == nullptr) {
        return;
    }
    const ComboTexture* image = vignette->side == VignetteSide::SIDE_RECTO ? face : back;
    destination->x = vignette->x - vignette->width / 2;
    destination->y = vignette->y - image->h / 2;
    destination->w = vignette->width;
    destination->h = image->h;
    if (image->texture != nullptr) {
        SDL_RenderCopy(renderer, image->texture, nullptr, destination);
    }
}

#include "menu/instructionsMenuPrincipal.h"

#include <algorithm>

#include "game/gameContext.h"
#include "shell/giveWay.h"
#include "shell/screen.h"

void mainMenuContext(std::FILE* logFile, SDL_Renderer* renderer) {
    InputState input;
    MenuScreen menu{};  // every slot empty until its load succeeds
    initializeMainMenuGraphics(logFile, renderer, &menu);
    inputInitialisation(&input);
    mainMenuMainLoop(logFile, renderer, &input, &menu, false);
    freeMainMenuRessources(&menu);
}

void mainMenuMainLoop(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                      MenuScreen* menu, bool exitRequested) {
    GiveWay giveWay;
    giveWayInitialisation(&giveWay);
    while (!exitRequested) {
        mainMenuIteration(logFile, renderer, input, menu, &exitRequested);
        if (!exitRequested) {
            const std::uint64_t stepDue = nextDueTicks(&menu->animationDelay, kAnimationStepMs);
            const std::uint64_t frameDue = nextDueTicks(&menu->drawDelay, kMenuFramePeriodMs);
            giveWayUntil(&giveWay, std::min(stepDue, frameDue),
                         stepDue <= frameDue ? WakeAccuracy::Step : WakeAccuracy::Frame);
        }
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
    updateVignettesAnimation(menu);
    pollButtons(logFile, renderer, input, menu);
}

void pollButtons(std::FILE* logFile, SDL_Renderer* renderer, InputState* input, MenuScreen* menu) {
    checkButtonClick(logFile, renderer, input, &menu->easyButton, menu->easyButtonPosition,
                     kEasyPairs);
    checkButtonClick(logFile, renderer, input, &menu->averageButton, menu->averageButtonPosition,
                     kAveragePairs);
    checkButtonClick(logFile, renderer, input, &menu->hardButton, menu->hardButtonPosition,
                     kHardPairs);
}

void checkButtonClick(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                      const ComboTexture* button, SDL_Point centre, std::int32_t pairsCount) {
    // A held button counts, not only a fresh press: moving onto a button while holding starts it.
    if (!input->mouseButtons[SDL_BUTTON_LEFT]) {
        return;
    }
    // Half-open around the centre: with an odd size the last column and row lie outside.
    const std::int32_t halfWidth = button->w / 2;
    const std::int32_t halfHeight = button->h / 2;
    const SDL_Rect area{centre.x - halfWidth, centre.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
    const SDL_Point pointer{input->mouseX, input->mouseY};
    if (SDL_PointInRect(&pointer, &area)) {
        gameCustomized(logFile, renderer, input, pairsCount);
    }
}

void exitMenu(const InputState* input, bool* exitRequested) {
    if (input->escapeKey || input->quit) {
        *exitRequested = true;
    }
}

void drawEverything(SDL_Renderer* renderer, MenuScreen* menu) {
    if (!hasTimeElapsed(&menu->drawDelay, kMenuFramePeriodMs)) {
        return;
    }
    // Set on every frame: a game in between leaves its own colour behind.
    setBackgroundDrawColour(renderer);
    SDL_RenderClear(renderer);
    drawTitle(renderer, menu);
    drawSkillButtons(renderer, menu);
    drawVignettes(renderer, menu);
    SDL_RenderPresent(renderer);
    joinTimePoints(&menu->drawDelay);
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

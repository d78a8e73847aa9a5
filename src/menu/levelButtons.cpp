/*
 * Fills the title screen's record, releases its images and flips its four vignettes one at a time.
 * Set-up loads the images, sets the places and starts the clocks; after that the loop calls
 * updateVignettesAnimation, which moves a single vignette by at most one pixel of width per call.
 * The vignette's sequence selects the action, its side tells whether the width shrinks or grows,
 * and currentVignette passes to the next one when a half turn ends. The four therefore go to their
 * backs in turn, then return to their faces in the same order.
 */
#include "menu/levelButtons.h"

#include <SDL_ttf.h>

#include "shell/screen.h"

namespace {

constexpr int kTitleFontSize = 48;
constexpr SDL_Color kTitleColour{255, 255, 255, 255};
constexpr SDL_Point kTitlePosition{540, 64};
// The buttons stand 128 pixels apart, centred across a window 1080 wide.
constexpr SDL_Point kEasyButtonPosition{540, 292};
constexpr SDL_Point kAverageButtonPosition{540, 420};
constexpr SDL_Point kHardButtonPosition{540, 548};
// Each vignette stands 128 pixels in from two edges of the window.
constexpr std::array<SDL_Point, kVignetteCount> kVignetteCentres{
    {{128, 128}, {952, 128}, {128, 612}, {952, 612}}};

}  // namespace

// The vignettes' clock starts after the loads, so the time these take does not count towards the
// first step.
void initializeMainMenuGraphics(std::FILE* logFile, SDL_Renderer* renderer, MenuScreen* menu) {
    initializeMainMenuButtons(logFile, renderer, menu);
    initializeMainMenuTitle(logFile, renderer, menu);
    menu->titlePosition = kTitlePosition;
    initializeMainMenuVignettesTextures(logFile, renderer, menu);
    initializeButtonsPositions(menu);
    initDelayStruct(&menu->drawDelay);
    restartVignettes(menu);
}

// Leaves vignettesStill alone, which holdVignettesStill sets itself. Index 1, the top right
// vignette, turns first.
void restartVignettes(MenuScreen* menu) {
    menu->currentVignette = 1;
    initDelayStruct(&menu->animationDelay);
    for (std::size_t i = 0; i < kVignetteCount; ++i) {
        initializeVignetteData(&menu->vignettes[i], kVignetteCentres[i].x, kVignetteCentres[i].y);
    }
}

void initializeMainMenuButtons(std::FILE* logFile, SDL_Renderer* renderer, MenuScreen* menu) {
    loadComboTextures(logFile, renderer, "textures/btnEasy.png", &menu->easyButton);
    loadComboTextures(logFile, renderer, "textures/btnAverage.png", &menu->averageButton);
    loadComboTextures(logFile, renderer, "textures/btnHard.png", &menu->hardButton);
}

// The font is needed only while the text is rendered into its texture, so it is closed before
// returning.
void initializeMainMenuTitle(std::FILE* logFile, SDL_Renderer* renderer, MenuScreen* menu) {
    // A missing font is silent here: the screen simply goes without its title.
    TTF_Font* font = TTF_OpenFont(kFontPath, kTitleFontSize);
    if (font == nullptr) {
        return;
    }
    loadBlendedTextTexture(logFile, renderer, font, "Tavrin", kTitleColour, &menu->title);
    TTF_CloseFont(font);
}

void initializeMainMenuVignettesTextures(std::FILE* logFile, SDL_Renderer* renderer,
                                         MenuScreen* menu) {
    // The slot, not the order of loading, decides the corner: slot i is drawn at
    // kVignetteCentres[i], so 17.png stands top left and 5.png top right. All four share one back.
    loadComboTextures(logFile, renderer, "textures/5.png", &menu->vignetteFaces[1]);
    loadComboTextures(logFile, renderer, "textures/17.png", &menu->vignetteFaces[0]);
    loadComboTextures(logFile, renderer, "textures/43.png", &menu->vignetteFaces[2]);
    loadComboTextures(logFile, renderer, "textures/53.png", &menu->vignetteFaces[3]);
    loadComboTextures(logFile, renderer, "textures/back.png", &menu->vignetteBack);
}

// Sets every field, so it serves a vignette stopped in mid-turn as well as a new one.
void initializeVignetteData(VignetteData* vignette, std::int32_t x, std::int32_t y) {
    vignette->x = x;
    vignette->y = y;
    vignette->sequence = VignetteSequence::VIGNETTE_SHOWN;
    vignette->side = VignetteSide::SIDE_RECTO;
    vignette->width = kVignetteFullWidth;
}

void initializeButtonsPositions(MenuScreen* menu) {
    menu->easyButtonPosition = kEasyButtonPosition;
    menu->averageButtonPosition = kAverageButtonPosition;
    menu->hardButtonPosition = kHardButtonPosition;
}

// Must run while the renderer still exists, because SDL destroys a renderer's textures along with
// it.
void freeMainMenuRessources(MenuScreen* menu) {
    freeMainMenuButtons(menu);
    freeMainMenuVignettes(menu);
    freeComboTextureIfAny(&menu->title);
    freeComboTextureIfAny(&menu->vignetteBack);
}

void freeMainMenuButtons(MenuScreen* menu) {
    freeComboTextureIfAny(&menu->easyButton);
    freeComboTextureIfAny(&menu->averageButton);
    freeComboTextureIfAny(&menu->hardButton);
}

void freeMainMenuVignettes(MenuScreen* menu) {
    for (ComboTexture& face : menu->vignetteFaces) {
        freeComboTextureIfAny(&face);
    }
}

void holdVignettesStill(MenuScreen* menu, bool still) {
    // Called on every turn of the loop, so an unchanged wish must do nothing: restarting each time
    // would keep the first vignette from ever turning.
    if (still != menu->vignettesStill) {
        // Either way from the start: stopped mid-turn a vignette would stand half turned, and
        // set going again its clock would be behind by the whole pause.
        restartVignettes(menu);
        menu->vignettesStill = still;
    }
}

// A full turn to the back takes 128 steps: 64 from full width to 0 on the face, then 64 back to
// full width on the back. At 10 ms a step that is at least 1.28 seconds.
void updateVignettesAnimation(MenuScreen* menu) {
    // Starting a turn neither reads nor resets the clock, so steps stay evenly spaced across turns.
    switch (menu->vignettes[menu->currentVignette].sequence) {
        case VignetteSequence::VIGNETTE_SHOWN:
            startHidingSequence(menu);
            break;
        case VignetteSequence::VIGNETTE_HIDING:
            hideCurrentVignette(menu);
            break;
        case VignetteSequence::VIGNETTE_HIDDEN:
            startRevealSequence(menu);
            break;
        case VignetteSequence::VIGNETTE_REVEALING:
            showCurrentVignette(menu);
            break;
    }
}

void startHidingSequence(MenuScreen* menu) {
    VignetteData& vignette = menu->vignettes[menu->currentVignette];
    if (vignette.sequence == VignetteSequence::VIGNETTE_SHOWN) {
        vignette.sequence = VignetteSequence::VIGNETTE_HIDING;
    }
}

void startRevealSequence(MenuScreen* menu) {
    VignetteData& vignette = menu->vignettes[menu->currentVignette];
    if (vignette.sequence == VignetteSequence::VIGNETTE_HIDDEN) {
        vignette.sequence = VignetteSequence::VIGNETTE_REVEALING;
    }
}

// The side changes within the step that reaches 0, so the width never goes negative: 1 becomes 0
// and the back comes up, and the next step widens it to 1.
void hideCurrentVignette(MenuScreen* menu) {
    if (!hasTimeElapsed(&menu->animationDelay, kAnimationStepMs)) {
        return;
    }
    VignetteData& vignette = menu->vignettes[menu->currentVignette];
    if (vignette.side == VignetteSide::SIDE_RECTO) {
        --vignette.width;
        changeSideToVersoIfAny(vignette.width, &vignette.side);
    } else if (vignette.side == VignetteSide::SIDE_VERSO) {
        ++vignette.width;
        // This may move currentVignette on, but the reference stays with the vignette just
        // stepped.
        updateIfHidingFinished(&vignette, &menu->currentVignette);
    }
    // Reached only after a step: a call that comes too early leaves the clock alone, so the wait
    // goes on.
    joinTimePoints(&menu->animationDelay);
}

// The mirror of hideCurrentVignette: the back narrows to 0, then the face widens to 64.
void showCurrentVignette(MenuScreen* menu) {
    if (!hasTimeElapsed(&menu->animationDelay, kAnimationStepMs)) {
        return;
    }
    VignetteData& vignette = menu->vignettes[menu->currentVignette];
    if (vignette.side == VignetteSide::SIDE_VERSO) {
        --vignette.width;
        changeSideToRectoIfAny(vignette.width, &vignette.side);
    } else if (vignette.side == VignetteSide::SIDE_RECTO) {
        ++vignette.width;
        updateIfRevealFinished(&vignette, &menu->currentVignette);
    }
    joinTimePoints(&menu->animationDelay);
}

void changeSideToVersoIfAny(std::int32_t width, VignetteSide* side) {
    if (width == 0 && *side == VignetteSide::SIDE_RECTO) {
        *side = VignetteSide::SIDE_VERSO;
    }
}

void changeSideToRectoIfAny(std::int32_t width, VignetteSide* side) {
    if (width == 0 && *side == VignetteSide::SIDE_VERSO) {
        *side = VignetteSide::SIDE_RECTO;
    }
}

// The width alone cannot tell the end, since a turn also begins at 64; the back being up marks it
// as finished. Handing over here leaves this vignette at rest until the other three have turned.
void updateIfHidingFinished(VignetteData* vignette, std::uint32_t* currentVignette) {
    if (vignette->sequence == VignetteSequence::VIGNETTE_HIDING &&
        vignette->width == kVignetteFullWidth && vignette->side == VignetteSide::SIDE_VERSO) {
        vignette->sequence = VignetteSequence::VIGNETTE_HIDDEN;
        gotoNextVignette(currentVignette);
    }
}

// Once the last of the four is revealed, the next one is found shown again and the hiding round
// restarts.
void updateIfRevealFinished(VignetteData* vignette, std::uint32_t* currentVignette) {
    if (vignette->sequence == VignetteSequence::VIGNETTE_REVEALING &&
        vignette->width == kVignetteFullWidth && vignette->side == VignetteSide::SIDE_RECTO) {
        vignette->sequence = VignetteSequence::VIGNETTE_SHOWN;
        gotoNextVignette(currentVignette);
    }
}

// Wraps from 3 to 0, keeping the value a valid index into the vignettes.
void gotoNextVignette(std::uint32_t* currentVignette) {
    ++*currentVignette;
    if (*currentVignette >= kVignetteCount) {
        *currentVignette = 0;
    }
}

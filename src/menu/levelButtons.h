// The title screen's record: title, difficulty buttons, the four decorative cards (vignettes)
// and their flip animation.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "shell/loadSDL2.h"
#include "shell/timer.h"

enum class VignetteSequence : std::uint32_t {
    VIGNETTE_SHOWN = 0,      // face up, at rest
    VIGNETTE_HIDING = 1,     // turning to the back
    VIGNETTE_HIDDEN = 2,     // back up, at rest
    VIGNETTE_REVEALING = 3,  // turning to the face
};

enum class VignetteSide : std::uint32_t {
    SIDE_RECTO = 0,  // the face
    SIDE_VERSO = 1,  // the back
};

struct VignetteData {
    std::int32_t x;  // centre
    std::int32_t y;
    VignetteSequence sequence;
    VignetteSide side;
    std::int32_t width;  // drawn width; the height is always the image's own
    bool operator==(const VignetteData&) const = default;
};

constexpr std::size_t kVignetteCount = 4;
constexpr std::int32_t kVignetteFullWidth = 64;
constexpr std::uint32_t kAnimationStepMs = 10;

// What a frame of the title screen shows beyond its fixed images: a frame that would show the same
// as the one on screen is left out where the platform keeps that one shown.
struct MenuFrame {
    std::array<VignetteData, kVignetteCount> vignettes;
    std::int32_t focusedButton;
    bool focusShown;
    bool operator==(const MenuFrame&) const = default;
};

struct MenuScreen {
    ComboTexture title;
    SDL_Point titlePosition;
    ComboTexture easyButton;
    ComboTexture averageButton;
    ComboTexture hardButton;
    SDL_Point easyButtonPosition;
    SDL_Point averageButtonPosition;
    SDL_Point hardButtonPosition;
    std::array<ComboTexture, kVignetteCount> vignetteFaces;
    ComboTexture vignetteBack;
    std::uint32_t currentVignette;  // the one vignette that the animation moves
    std::array<VignetteData, kVignetteCount> vignettes;
    DelayStruct animationDelay;
    DelayStruct drawDelay;
    SDL_Rect drawRect;  // scratch destination of every draw
    // The keyboard's focus: 0 easy, 1 average, 2 hard, ringed while the focus shows.
    std::int32_t focusedButton;
    bool focusShown;
    // The system asks for less motion: every vignette face up at rest, as the first frame shows.
    bool vignettesStill;
    // The last frame drawn, while it is still the one on screen: a game drawn over it clears this.
    MenuFrame shownFrame;
    bool frameShown;
};

// Set-up and release. The record must come zero-filled (`MenuScreen menu{}`): without the font the
// title slot is never written, and it must then read as empty to drawing and release.
void initializeMainMenuGraphics(std::FILE* logFile, SDL_Renderer* renderer, MenuScreen* menu);
void initializeMainMenuButtons(std::FILE* logFile, SDL_Renderer* renderer, MenuScreen* menu);
void initializeMainMenuTitle(std::FILE* logFile, SDL_Renderer* renderer, MenuScreen* menu);
void initializeMainMenuVignettesTextures(std::FILE* logFile, SDL_Renderer* renderer,
                                         MenuScreen* menu);
void initializeVignetteData(VignetteData* vignette, std::int32_t x, std::int32_t y);
// The vignettes as the title screen opens: all face up, the second one to turn first, one whole
// step away.
void restartVignettes(MenuScreen* menu);
void initializeButtonsPositions(MenuScreen* menu);
void freeMainMenuRessources(MenuScreen* menu);
void freeMainMenuButtons(MenuScreen* menu);
void freeMainMenuVignettes(MenuScreen* menu);

// Animation
// Stops the vignettes where the title screen starts them, or lets them turn again from there.
void holdVignettesStill(MenuScreen* menu, bool still);
void updateVignettesAnimation(MenuScreen* menu);
void startHidingSequence(MenuScreen* menu);
void startRevealSequence(MenuScreen* menu);
void hideCurrentVignette(MenuScreen* menu);
void showCurrentVignette(MenuScreen* menu);
void changeSideToVersoIfAny(std::int32_t width, VignetteSide* side);
void changeSideToRectoIfAny(std::int32_t width, VignetteSide* side);
void updateIfHidingFinished(VignetteData* vignette, std::uint32_t* currentVignette);
void updateIfRevealFinished(VignetteData* vignette, std::uint32_t* currentVignette);
void gotoNextVignette(std::uint32_t* currentVignette);

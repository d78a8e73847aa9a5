// A game's set-up and one of its frames, each measured beside the bare SDL calls that do the same
// drawing and loading work, in the same run; the report ends with the ratios.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "facts.h"
#include "game/allocMeltCardsData.h"
#include "game/displayCards.h"
#include "game/gameContext.h"
#include "game/gameSnapshot.h"
#include "game/initGlobalGameData.h"
#include "shell/speech.h"

namespace {

// Fills the board exactly: 63 pairs are 126 cards, 14 columns by 9 rows. The literals further down
// (14, 9, 125, the last card's place) rest on this number and must change with it.
constexpr std::int32_t kPairs = 63;

// An off-screen target: the software renderer draws into a surface in memory, so no window is part
// of the timings. The renderer is destroyed before the surface it draws into. Pass a Canvas by
// reference, since a copy would release the same three handles twice.
struct Canvas {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::FILE* log;
    Canvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, facts::kWindowWidth, facts::kWindowHeight, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawColor(renderer, facts::kBoardRed, facts::kBoardGreen, facts::kBoardBlue,
                               255);
        log = std::tmpfile();
    }
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        std::fclose(log);
    }
};

const std::array<const char*, 5> kTexts{
    "He non, Dommage...", "Bien jou\xc3\xa9 !", "Vous avez tout trouv\xc3\xa9, bien jou\xc3\xa9",
    "Appuyez sur 'espace' ou le bouton droit de la souris pour cacher les cartes",
    "Pioches effectuees: 0"};

std::vector<std::string> imagePaths() {
    std::vector<std::string> paths;
    for (int i = 0; i < kPairs; ++i) {
        paths.push_back("textures/" + std::to_string(i) + ".png");
    }
    paths.push_back("textures/back.png");
    paths.push_back("textures/btnReplay.png");
    return paths;
}

// The same files and texts as a game of 63 pairs, loaded and released with bare SDL calls.
void BM_BareSdlSetUp(benchmark::State& state) {
    Canvas canvas;
    const std::vector<std::string> paths = imagePaths();
    for (auto _ : state) {
        // Lives inside the timed loop, so that each round pays for both the loading and the
        // release, as in BM_GameSetUp.
        std::vector<SDL_Texture*> textures;
        for (const std::string& path : paths) {
            SDL_Surface* image = IMG_Load(path.c_str());
            textures.push_back(SDL_CreateTextureFromSurface(canvas.renderer, image));
            // The texture holds its own copy of the pixels, so the surface can go at once.
            SDL_FreeSurface(image);
        }
        TTF_Font* font = TTF_OpenFont("fonts/arial.ttf", 20);
        TTF_Font* messageFont = TTF_OpenFont("fonts/arial.ttf", 20);
        for (const char* text : kTexts) {
            SDL_Surface* surface = TTF_RenderUTF8_Blended(messageFont, text, {255, 255, 255, 255});
            textures.push_back(SDL_CreateTextureFromSurface(canvas.renderer, surface));
            SDL_FreeSurface(surface);
        }
        TTF_CloseFont(messageFont);
        TTF_CloseFont(font);
        for (SDL_Texture* texture : textures) {
            SDL_DestroyTexture(texture);
        }
    }
}

void BM_GameSetUp(benchmark::State& state) {
    Canvas canvas;
    for (auto _ : state) {
        GameData game{};
        initializeEverything(canvas.log, canvas.renderer, &game, kPairs);
        freeEverything(&game);
    }
}

// One board frame with bare SDL: clear, 126 plain copies of a 64 x 64 texture, present.
void BM_BareSdlFrame(benchmark::State& state) {
    Canvas canvas;
    SDL_Surface* image = IMG_Load("textures/back.png");
    SDL_Texture* card = SDL_CreateTextureFromSurface(canvas.renderer, image);
    SDL_FreeSurface(image);
    for (auto _ : state) {
        SDL_RenderClear(canvas.renderer);
        SDL_Rect rect{0, 0, 64, 64};
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 14; ++column) {
                // The grid of boardGeometry.h written out: the last card (column 13, row 8) lands
                // at 64 + 68 * 13 = 948 and 64 + 68 * 8 = 608.
                rect.x = 64 + 68 * column;
                rect.y = 64 + 68 * row;
                SDL_RenderCopy(canvas.renderer, card, nullptr, &rect);
            }
        }
        SDL_RenderPresent(canvas.renderer);
    }
    SDL_DestroyTexture(card);
}

// A frame in the middle of a game: two cards up, the verdict, the instruction line, the counter.
void BM_GameFrame(benchmark::State& state) {
    Canvas canvas;
    GameData game{};
    initializeEverything(canvas.log, canvas.renderer, &game, kPairs);
    // Set by hand, without playing: positions 0 and 1 are drawn face up and the other 124 show the
    // back. Whether the two match has no effect on the drawing.
    game.cards.firstCardIndex = 0;
    game.cards.secondCardIndex = 1;
    game.cards.messageKind = MessageKind::MESSAGE_WHAT_A_PITY;
    for (auto _ : state) {
        // Without this, a round that starts before the period has elapsed would return early and
        // time an empty call.
        game.renderDelay.previousTicks = SDL_GetTicks64() - kFramePeriodMs;  // always due
        displayEverythingInScreen(canvas.renderer, &game);
    }
    freeEverything(&game);
}

// The same frame, with a draw's words said in each: far more speech than any player makes, so
// that what a call costs shows. scripts/bench runs it with a screen reader on and off.
void BM_GameFrameSpeaking(benchmark::State& state) {
    Canvas canvas;
    GameData game{};
    initializeEverything(canvas.log, canvas.renderer, &game, kPairs);
    game.cards.firstCardIndex = 0;
    game.cards.secondCardIndex = 1;
    game.cards.messageKind = MessageKind::MESSAGE_WHAT_A_PITY;
    openSpeech(canvas.log);
    for (auto _ : state) {
        game.renderDelay.previousTicks = SDL_GetTicks64() - kFramePeriodMs;  // always due
        displayEverythingInScreen(canvas.renderer, &game);
        speak(
            "pieuvre. He non, Dommage... Pioches effectu\xc3\xa9"
            "es : 1");
    }
    closeSpeech();
    freeEverything(&game);
}

// A 63-pair game in the middle of play, two pairs found and two cards up, as the page keeps it.
std::string keptMidGame(const Canvas& canvas) {
    GameData game{};
    initializeEverything(canvas.log, canvas.renderer, &game, kPairs);
    // Looks for each card's twin further on and stops after two pairs. With values 5, 2, 5, 2 it
    // removes positions 0 and 2, then 1 and 3; with 5, 5, 2, 2 position 1 is already gone when its
    // turn comes and is passed over.
    for (std::uint32_t i = 0; i < 2 * kPairs && game.cards.drawsCount < 2; ++i) {
        for (std::uint32_t j = i + 1; j < 2 * kPairs; ++j) {
            if (!game.cards.removedCards[i] &&
                game.cards.cardValues[i] == game.cards.cardValues[j]) {
                game.cards.removedCards[i] = game.cards.removedCards[j] = true;
                ++game.cards.drawsCount;
                break;
            }
        }
    }
    // Two draws found the pairs; the third is the one whose cards are now up.
    game.cards.drawsCount += 1;
    // Takes the two lowest positions still on the board: up is 0 for the first index and 1 for the
    // second, then ends the loop at 2. With positions 0 to 3 removed, they are 4 and 5.
    for (std::uint32_t i = 0, up = 0; i < 2 * kPairs && up < 2; ++i) {
        if (!game.cards.removedCards[i]) {
            (up++ == 0 ? game.cards.firstCardIndex : game.cards.secondCardIndex) = i;
        }
    }
    game.cards.pickState = PickState::TWO_CARDS_REVEALED;
    game.cards.messageKind = MessageKind::MESSAGE_WELL_DONE;
    SnapshotText text{};
    writeGameSnapshot(&game, &text);
    freeEverything(&game);
    return text.data();
}

// What the game does after each change the player sees: the snapshot written whole.
void BM_SnapshotWrite(benchmark::State& state) {
    Canvas canvas;
    GameData game{};
    initializeEverything(canvas.log, canvas.renderer, &game, kPairs);
    for (auto _ : state) {
        SnapshotText text{};
        benchmark::DoNotOptimize(writeGameSnapshot(&game, &text));
        benchmark::DoNotOptimize(text[0]);
    }
    freeEverything(&game);
}

void BM_SnapshotRead(benchmark::State& state) {
    Canvas canvas;
    const std::string kept = keptMidGame(canvas);
    for (auto _ : state) {
        GameSnapshot snapshot{};
        const char* why = "";
        if (!readGameSnapshot(kept.c_str(), &snapshot, &why)) {
            // SkipWithError marks the run as failed but does not leave the loop, hence the break.
            state.SkipWithError(why);
            break;
        }
        benchmark::DoNotOptimize(snapshot.cardValues[125]);
    }
}

// A kept game's set-up: the new deal's, with the board read and checked instead.
void BM_KeptGameSetUp(benchmark::State& state) {
    Canvas canvas;
    const std::string kept = keptMidGame(canvas);
    for (auto _ : state) {
        GameSnapshot snapshot{};
        const char* why = "";
        readGameSnapshot(kept.c_str(), &snapshot, &why);
        GameData game{};
        initializeKeptGame(canvas.log, canvas.renderer, &game, &snapshot);
        freeEverything(&game);
    }
}

// Covers allocation, shuffle and release. The deal reseeds from the clock's seconds, so rounds
// within the same second lay the same board.
void BM_Deal(benchmark::State& state) {
    for (auto _ : state) {
        CardsData cards{};
        distributeIndexInCardArray(&cards, kPairs);
        benchmark::DoNotOptimize(cards.cardValues[0]);
        freeMemoryAllocations(&cards);
    }
}

void BM_HitTest(benchmark::State& state) {
    Canvas canvas;
    GameData game{};
    initializeEverything(canvas.log, canvas.renderer, &game, kPairs);
    InputState input{};
    inputInitialisation(&input);
    // 948 + 63 = 1011 is the card's last pixel column: (1011 - 64) / 68 gives column 13 with
    // remainder 63, still under the card size of 64. The row works out alike: 607 / 68 is 8,
    // remainder 63.
    input.mouseX = 948 + 63;  // the last card: the walk's longest path
    input.mouseY = 608 + 63;
    for (auto _ : state) {
        // The pick is reset to no card at the start of each call and the card is never removed, so
        // each round repeats the full walk to index 125.
        determineSelectedCardIndex(&input, &game, 0);
        benchmark::DoNotOptimize(game.cards.firstCardIndex);
    }
    freeEverything(&game);
}

BENCHMARK(BM_BareSdlSetUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSetUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameSpeaking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeptGameSetUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest)->Unit(benchmark::kNanosecond);

// Prints the usual table, then each game measure as a ratio of its bare SDL floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        ratio("game set-up (63 pairs)", "BM_GameSetUp", "BM_BareSdlSetUp");
        ratio("game frame (63 pairs)", "BM_GameFrame", "BM_BareSdlFrame");
        ratio("game frame, a text said in each", "BM_GameFrameSpeaking", "BM_GameFrame",
              "the same frame silent");
        ratio("snapshot written", "BM_SnapshotWrite", "BM_GameFrame", "a game frame");
        ratio("kept game's set-up", "BM_KeptGameSetUp", "BM_GameSetUp", "a new game's");
    }

private:
    void ratio(const char* what, const std::string& game, const std::string& bare,
               const char* against = "bare SDL") {
        // The count checks come first because operator[] would add a missing name with time 0. A
        // benchmark left out by a filter thus prints no ratio; 3.0 over 2.0 prints 1.500x.
        if (times_.count(game) != 0 && times_.count(bare) != 0 && times_[bare] > 0) {
            std::printf("ratio %s vs %s: %.3fx\n", what, against, times_[game] / times_[bare]);
        }
    }
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    // The directory must change before any benchmark runs, as the image and font paths are
    // relative. The chain stops at the first failure.
    if (chdir(TAVRIN_SOURCE_DIR) != 0 || SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "cannot set up: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    TTF_Quit();
    SDL_Quit();
    return 0;
}

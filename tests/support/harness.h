// Shared test support: a headless SDL session in a scratch working directory, a window-sized
// software canvas whose pixels can be read back, and running the built program. Input is pushed
// through events.h.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "shell/loadSDL2.h"

namespace tavrin_test {

// Path of a file in the source tree (data files, fixtures).
std::string sourcePath(const std::string& relative);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
// How many times part stands in text, overlapping ones included.
std::size_t occurrences(const std::string& text, const std::string& part);

// A directory removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Every file the program reads: the 63 faces, back, four buttons and the font.
std::vector<std::string> allDataFiles();
// Copies data files from the source tree into dir, keeping their relative paths.
void stageDataFiles(const std::string& dir, std::initializer_list<std::string> relativePaths);
void stageAllDataFiles(const std::string& dir);

// SDL (video) and SDL_ttf started on the dummy driver, a fresh XDG_DATA_HOME, the working
// directory moved into an empty scratch directory, a log stream in it, and a software canvas.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void stage(std::initializer_list<std::string> relativePaths) {
        stageDataFiles(workDir_->path(), relativePaths);
    }
    void stageAll() { stageAllDataFiles(workDir_->path()); }
    const std::string& workDir() const { return workDir_->path(); }

    // What the code under test has written to the log so far.
    std::string logText();
    // The canvas pixel at (x, y), read through the renderer so that pending draws land first.
    SDL_Color pixel(int x, int y);
    void expectCanvas(int x, int y, SDL_Color expected);
    // fonts/arial.ttf, staged and opened at this size as the game opens it; closed at the end.
    TTF_Font* openStagedFont(int pointSize);
    // Whether the slot holds exactly this text as fonts/arial.ttf renders it, blended, at this
    // size and in this colour: the same size, and the same pixels once both are drawn on black.
    ::testing::AssertionResult showsText(const ComboTexture& slot, int pointSize, const char* text,
                                         SDL_Color colour);

    std::FILE* log_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;

private:
    TempDir* workDir_ = nullptr;
    TempDir* dataHome_ = nullptr;
    std::string previousDir_;
    std::string logPath_;
    std::vector<TTF_Font*> fonts_;
};

// Pushes a close request after the delay unless dropped first: the way out of a loop that does
// not leave on what the test gave it, so that such a loop fails the test instead of hanging it.
class DelayedQuit {
public:
    explicit DelayedQuit(Uint32 delayMs);
    ~DelayedQuit();
    DelayedQuit(const DelayedQuit&) = delete;
    DelayedQuit& operator=(const DelayedQuit&) = delete;

private:
    std::atomic<bool> dropped_{false};
    std::thread thread_;
};

// Whether the slot has the size SDL_ttf gives this text in this font, a size that is not empty.
::testing::AssertionResult hasSizeOfText(const ComboTexture& slot, TTF_Font* font,
                                         const char* text);

bool sameColour(SDL_Color a, SDL_Color b, int tolerance = 0);
constexpr SDL_Color kGreen{0, 127, 14, 255};

// Runs the built program in cwd with extra environment variables. With closeWhenListening, sends
// SIGTERM as soon as the program catches it: SDL's handler then turns it into a close request,
// which the title screen sees on its first turn. Kills the program after timeoutMs.
struct ProgramRun {
    bool exited = false;  // ended on its own, not by a signal or the time-out
    int exitStatus = -1;
    std::string standardOutput;
};
ProgramRun runProgram(const std::string& cwd, const std::map<std::string, std::string>& env,
                      bool closeWhenListening, int timeoutMs);

}  // namespace tavrin_test

// Pretty names for colours in failure messages.
inline std::ostream& operator<<(std::ostream& out, const SDL_Color& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
               << ")";
}

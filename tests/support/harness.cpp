/*
 * Gives the tests their files, an SDL setting without a window, and a way to run the real program
 * as a child process. Data files are copied from the source tree into temporary directories, which
 * the fixture makes its working directory and removes at the end. The fixture draws with a
 * software renderer into a memory surface, so checks can read pixels back and compare them. The
 * child runner collects output through a pipe while it watches for exit, timeout and the moment a
 * close signal can be sent.
 */
#include "harness.h"

#include "facts.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "events.h"

namespace fs = std::filesystem;

namespace tavrin_test {

// TAVRIN_SOURCE_DIR has to be an absolute path, because the fixture changes the working directory
// before files are looked up here.
std::string sourcePath(const std::string& relative) {
    return std::string(TAVRIN_SOURCE_DIR) + "/" + relative;
}

// A file that cannot be opened gives an empty string, so callers can't tell it from an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Searching on from the next character counts overlapping matches too: "aa" occurs twice in
    // "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tavrin-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs a writable string, and the path
    // is known only after the call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The form with an error code does not throw on a failed removal, which a destructor must not
    // do.
    fs::remove_all(path_, ignored);
}

std::vector<std::string> allDataFiles() {
    std::vector<std::string> files;
    // 63 faces, 0 to 62, one for each pair of the largest game the tests plan.
    for (int i = 0; i <= 62; ++i) {
        files.push_back("textures/" + std::to_string(i) + ".png");
    }
    for (const char* name : {"textures/back.png", "textures/btnEasy.png", "textures/btnAverage.png",
                             "textures/btnHard.png", "textures/btnReplay.png", "fonts/arial.ttf"}) {
        files.push_back(name);
    }
    return files;
}

namespace {

void stageDataFile(const std::string& dir, const std::string& relative) {
    const fs::path target = fs::path(dir) / relative;
    fs::create_directories(target.parent_path());
    // Overwriting lets a test stage the same file twice. A file absent from the source tree
    // throws.
    fs::copy_file(sourcePath(relative), target, fs::copy_options::overwrite_existing);
}

}  // namespace

void stageDataFiles(const std::string& dir, std::initializer_list<std::string> relativePaths) {
    for (const std::string& relative : relativePaths) {
        stageDataFile(dir, relative);
    }
}

void stageAllDataFiles(const std::string& dir) {
    for (const std::string& relative : allDataFiles()) {
        stageDataFile(dir, relative);
    }
}

// The data directory is set before SDL starts. A failed assertion leaves SetUp at once, yet
// TearDown still runs, so it must cope with members that were never filled.
void HeadlessTest::SetUp() {
    dataHome_ = new TempDir();
    setenv("XDG_DATA_HOME", dataHome_->path().c_str(), 1);
    workDir_ = new TempDir();
    previousDir_ = fs::current_path().string();
    fs::current_path(workDir_->path());

    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0) << SDL_GetError();
    // Drops what starting SDL may have queued, so a test sees just its own events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    logPath_ = dataHome_->path() + "/test-log.txt";
    log_ = std::fopen(logPath_.c_str(), "w+");
    ASSERT_NE(log_, nullptr);

    surface_ = SDL_CreateRGBSurfaceWithFormat(0, facts::kWindowWidth, facts::kWindowHeight, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    // The renderer draws straight into surface_, which therefore has to outlive it.
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
}

// Takes things down in dependency order: fonts before TTF_Quit, the renderer before its surface,
// and the working directory restored before that directory is deleted.
void HeadlessTest::TearDown() {
    for (TTF_Font* font : fonts_) {
        TTF_CloseFont(font);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
    if (log_ != nullptr) {
        std::fclose(log_);
    }
    TTF_Quit();
    SDL_Quit();
    if (!previousDir_.empty()) {
        fs::current_path(previousDir_);
    }
    delete workDir_;
    delete dataHome_;
}

std::string HeadlessTest::logText() {
    // The log is read through a second handle, which would miss text still in the stdio buffer.
    std::fflush(log_);
    return readFile(logPath_);
}

SDL_Color HeadlessTest::pixel(int x, int y) {
    Uint32 value = 0;
    const SDL_Rect one{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &value, 4) != 0) {
        ADD_FAILURE() << "could not read pixel: " << SDL_GetError();
    }
    // The value is laid out as ARGB from the top byte down: 0xFF102030 gives red 0x10, green 0x20,
    // blue 0x30 and alpha 0xFF. After a failed read it is still 0, so transparent black is
    // returned along with the recorded failure.
    return SDL_Color{static_cast<Uint8>(value >> 16), static_cast<Uint8>(value >> 8),
                     static_cast<Uint8>(value), static_cast<Uint8>(value >> 24)};
}

void HeadlessTest::expectCanvas(int x, int y, SDL_Color expected) {
    const SDL_Color actual = pixel(x, y);
    EXPECT_TRUE(sameColour(actual, expected))
        << "at (" << x << ", " << y << "): " << actual << " instead of " << expected;
}

TTF_Font* HeadlessTest::openStagedFont(int pointSize) {
    stage({"fonts/arial.ttf"});
    TTF_Font* font = TTF_OpenFont("fonts/arial.ttf", pointSize);
    if (font == nullptr) {
        ADD_FAILURE() << SDL_GetError();
        return nullptr;
    }
    // TearDown closes the fonts in this list, so a test must not close the one it gets.
    fonts_.push_back(font);
    return font;
}

::testing::AssertionResult HeadlessTest::showsText(const ComboTexture& slot, int pointSize,
                                                   const char* text, SDL_Color colour) {
    if (slot.texture == nullptr) {
        return ::testing::AssertionFailure() << "no texture";
    }
    // Renders the wanted text afresh and compares pixels. The font comes from the source tree, so
    // this works even if the test staged none.
    TTF_Font* font = TTF_OpenFont(sourcePath("fonts/arial.ttf").c_str(), pointSize);
    if (font == nullptr) {
        return ::testing::AssertionFailure() << SDL_GetError();
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, colour);
    TTF_CloseFont(font);
    if (surface == nullptr) {
        return ::testing::AssertionFailure() << SDL_GetError();
    }
    const SDL_Rect area{0, 0, surface->w, surface->h};
    SDL_Texture* expected = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    // Sizes are settled first, so both textures then fill the same area unscaled and can be
    // compared pixel by pixel.
    if (slot.w != area.w || slot.h != area.h) {
        SDL_DestroyTexture(expected);
        return ::testing::AssertionFailure() << "size " << slot.w << " x " << slot.h
                                             << " instead of " << area.w << " x " << area.h;
    }
    // Both textures go through the same renderer over the same black, so blending affects them
    // alike. Clearing wipes the whole canvas, so anything a test drew has to be checked before
    // this.
    auto drawn = [&](SDL_Texture* texture) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture, nullptr, &area);
        std::vector<Uint32> pixels(static_cast<std::size_t>(area.w) *
                                   static_cast<std::size_t>(area.h));
        SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4);
        return pixels;
    };
    const std::vector<Uint32> shown = drawn(slot.texture);
    const std::vector<Uint32> wanted = drawn(expected);
    SDL_DestroyTexture(expected);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        differing += shown[i] != wanted[i] ? 1 : 0;
    }
    if (differing != 0) {
        return ::testing::AssertionFailure() << differing << " pixels differ";
    }
    return ::testing::AssertionSuccess();
}

DelayedQuit::DelayedQuit(Uint32 delayMs)
    : thread_([this, delayMs] {
          // The thread starts inside the initializer and reads dropped_ at once, so dropped_ must
          // be initialized before thread_. Waiting in 5 ms steps lets the destructor stop it
          // early.
          const Uint64 end = SDL_GetTicks64() + delayMs;
          while (!dropped_ && SDL_GetTicks64() < end) {
              SDL_Delay(5);
          }
          if (!dropped_) {
              pushQuit();
          }
      }) {}

DelayedQuit::~DelayedQuit() {
    // The flag comes before the join, or the destructor would sit out the full delay. After the
    // join no late quit can reach the next test.
    dropped_ = true;
    thread_.join();
}

::testing::AssertionResult hasSizeOfText(const ComboTexture& slot, TTF_Font* font,
                                         const char* text) {
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, text, &w, &h) != 0) {
        return ::testing::AssertionFailure()
               << "cannot measure \"" << text << "\": " << SDL_GetError();
    }
    // Text that measures nothing fails here, or it would match an empty slot.
    if (w <= 0 || h <= 0) {
        return ::testing::AssertionFailure() << "\"" << text << "\" measures " << w << " x " << h;
    }
    if (slot.w != w || slot.h != h) {
        return ::testing::AssertionFailure()
               << "size " << slot.w << " x " << slot.h << " instead of " << w << " x " << h;
    }
    return ::testing::AssertionSuccess();
}

bool sameColour(SDL_Color a, SDL_Color b, int tolerance) {
    // The tolerance applies to each channel alone, alpha included: with 2, values 100 and 102
    // match but 100 and 103 do not.
    auto near = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

// Whether the program (not the forked copy of this process that has yet to exec it) has a handler
// for SIGTERM, from the caught-signals mask in /proc.
bool catchesSigterm(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::error_code error;
    // Between fork and exec the child's exe link still names the test program, whose own handlers
    // would mislead. Comparing the files themselves, not the path text, allows for links.
    if (!fs::equivalent(fs::read_symlink(proc + "/exe", error), TAVRIN_BINARY, error)) {
        return false;
    }
    std::ifstream status(proc + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            // Signal n is bit n - 1 of the mask: SIGTERM is 15 on Linux, so bit 14, 0x4000.
            return (mask >> (SIGTERM - 1)) & 1u;
        }
    }
    return false;
}

ProgramRun runProgram(const std::string& cwd, const std::map<std::string, std::string>& env,
                      bool closeWhenListening, int timeoutMs) {
    ProgramRun run;
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (chdir(cwd.c_str()) != 0) {
            // _exit ends the child without flushing stdio buffers copied from the test or running
            // its exit handlers. 127 marks a child that never became the program.
            _exit(127);
        }
        for (const auto& [name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        execl(TAVRIN_BINARY, TAVRIN_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // Reads must not block, or a silent child would keep the loop from noticing an exit or the
    // timeout.
    fcntl(out[0], F_SETFL, O_NONBLOCK);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    bool termSent = false;
    int status = 0;
    char buffer[4096];
    for (;;) {
        ssize_t n;
        // Emptied every round, since a full pipe would block the child in its write and it would
        // never exit.
        while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
            run.standardOutput.append(buffer, static_cast<std::size_t>(n));
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            break;
        }
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // A signal sent before SDL listens for it would kill the program instead.
        if (closeWhenListening && !termSent && catchesSigterm(pid)) {
            kill(pid, SIGTERM);
            termSent = true;
        }
        if (elapsed >= timeoutMs) {
            // SIGKILL can't be caught, so the waiting call that follows returns and leaves no
            // zombie. The run goes back with the output so far, and exited is not set.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            close(out[0]);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ssize_t n;
    // The child may have written between the last read and its exit; that text is still in the
    // pipe.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        run.standardOutput.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    run.exited = WIFEXITED(status);
    // A child ended by a signal has no exit status, so it is reported as not exited, with -1.
    run.exitStatus = run.exited ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace tavrin_test

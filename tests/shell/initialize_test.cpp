// The whole process: log file, start-up and teardown order, exit status, the stdout fallback.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "harness.h"
#include "shell/initialize.h"

namespace {

using tavrin_test::ProgramRun;
using tavrin_test::runProgram;
using tavrin_test::TempDir;

constexpr const char* kStartedLog =
    "SDL2 was properly initialized\nSDL2 TTF was properly initialized\n";
constexpr const char* kNoLogLine = "Error: couldn't open 'gameLogs.txt' file\n";

// The program under the dummy video driver, closed through SIGTERM (SDL turns it into a close
// request) as soon as SDL listens for it.
struct ShellRun {
    TempDir work;
    TempDir dataHome;
    ProgramRun run;

    std::string logPath() const { return dataHome.path() + "/Brindlecot/Tavrin/gameLogs.txt"; }
    std::string log() const { return tavrin_test::readFile(logPath()); }

    void start(std::map<std::string, std::string> env = {}) {
        env.emplace("XDG_DATA_HOME", dataHome.path());
        env.emplace("SDL_VIDEODRIVER", "dummy");
        env.emplace("SDL_RENDER_DRIVER", "software");
        run = runProgram(work.path(), env, true, 30000);
    }
};

TEST(ProgramRunTest, NormalRunLogsExactlyTheTwoStartLinesAndExitsZero) {
    ShellRun shell;
    tavrin_test::stageAllDataFiles(shell.work.path());
    shell.start();
    ASSERT_TRUE(shell.run.exited);
    EXPECT_EQ(shell.run.exitStatus, 0);
    EXPECT_EQ(shell.log(), kStartedLog);
    EXPECT_EQ(shell.run.standardOutput, "");
}

TEST(ProgramRunTest, EachStartEmptiesTheLogFirst) {
    ShellRun shell;
    tavrin_test::stageAllDataFiles(shell.work.path());
    tavrin_test::writeFile(shell.logPath(), "left over from an earlier run\n");
    shell.start();
    ASSERT_TRUE(shell.run.exited);
    EXPECT_EQ(shell.log(), kStartedLog);
}

TEST(ProgramRunTest, MissingIconIsLoggedWithATrailingSpaceAndTheGameStillRuns) {
    ShellRun shell;  // no data files at all
    shell.start();
    ASSERT_TRUE(shell.run.exited);
    EXPECT_EQ(shell.run.exitStatus, 0);
    const std::string log = shell.log();
    const std::string iconLine =
        "Error: couldn't load the following texture for the window icon: 'textures/5.png' ";
    ASSERT_EQ(log.rfind(kStartedLog, 0), 0u) << log;
    // The next message runs on on the same line: the title screen's first missing button.
    EXPECT_EQ(log.substr(std::string(kStartedLog).size(), iconLine.size() + 7),
              iconLine + "Error :")
        << log;
}

TEST(ProgramRunTest, FailedVideoStartLogsItsErrorThenStillStartsAndStopsTtf) {
    ShellRun shell;
    shell.start({{"SDL_VIDEODRIVER", "no-such-driver"}});
    ASSERT_TRUE(shell.run.exited);
    EXPECT_EQ(shell.run.exitStatus, 0);
    // Nothing after: no window, renderer or icon is tried once SDL failed.
    EXPECT_EQ(shell.log(),
              "Error initialization SDL2: no-such-driver not available\n"
              "SDL2 TTF was properly initialized\n");
}

TEST(ProgramRunTest, RendererRefusedLogsOneErrorAndEndsWithoutTheTitleScreen) {
    ShellRun shell;
    tavrin_test::stageAllDataFiles(shell.work.path());
    // Without the software hint the dummy driver offers no accelerated renderer.
    shell.start({{"SDL_RENDER_DRIVER", ""}});
    ASSERT_TRUE(shell.run.exited);
    EXPECT_EQ(shell.run.exitStatus, 0);
    const std::string log = shell.log();
    ASSERT_EQ(log.rfind(kStartedLog, 0), 0u) << log;
    const std::string rest = log.substr(std::string(kStartedLog).size());
    EXPECT_EQ(rest.rfind("Error initialization SDL2: ", 0), 0u) << log;
    EXPECT_EQ(rest.find('\n'), rest.size() - 1) << "exactly one error line: " << log;
}

TEST(ProgramRunTest, PreferencesDirectoryThatCannotHoldTheLogPrintsOneLineAndStartsNothing) {
    struct Case {
        const char* what;
        // Makes the XDG_DATA_HOME to run with, below the run's own one.
        std::string (*dataHomeBelow)(const std::string& scratch);
    };
    const Case cases[] = {
        {"a plain file where the preferences directory should be created",
         [](const std::string& scratch) {
             const std::string blocker = scratch + "/not-a-directory";
             tavrin_test::writeFile(blocker, "");
             return blocker;
         }},
        {"a path too long for the buffer",
         [](const std::string& scratch) {
             // Deep enough that it passes 2035 bytes with "Brindlecot/Tavrin/"; each part is legal.
             std::string deep = scratch;
             while (deep.size() < 2100) {
                 deep += "/" + std::string(200, 'd');
             }
             std::filesystem::create_directories(deep);
             return deep;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellRun shell;
        shell.start({{"XDG_DATA_HOME", c.dataHomeBelow(shell.dataHome.path())}});
        ASSERT_TRUE(shell.run.exited);
        EXPECT_EQ(shell.run.exitStatus, 0);
        EXPECT_EQ(shell.run.standardOutput, kNoLogLine);
    }
}

using WindowTest = tavrin_test::HeadlessTest;

// The window's title and size as players see them, written out here: every port takes them from
// the same facts, so only this test notices when those change.
TEST_F(WindowTest, WindowIsTitledInFrenchAndHasTheBoardsFixedSize) {
    SDL_Window* window = loadAndLogWindow(log_);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Tavrin - jeu de m\xc3\xa9moire");
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 1080);
    EXPECT_EQ(height, 740);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
    SDL_DestroyWindow(window);
    EXPECT_EQ(logText(), "");
}

TEST(LogFileTest, PathIsThePreferencesDirectoryFollowedByTheFileName) {
    TempDir dataHome;
    setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);
    std::FILE* log = initializeLogFile("Brindlecot", "Tavrin", "gameLogs.txt");
    ASSERT_NE(log, nullptr);
    std::fputs("x", log);
    std::fclose(log);
    EXPECT_EQ(tavrin_test::readFile(dataHome.path() + "/Brindlecot/Tavrin/gameLogs.txt"), "x");
}

}  // namespace

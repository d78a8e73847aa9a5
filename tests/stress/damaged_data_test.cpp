// Every data file the program reads, missing, empty, truncated or not a PNG at all, one at a
// time: the program starts, logs that file's exact message, stays playable where it can, and
// ends normally.
#include <algorithm>
#include <cctype>
#include <vector>

#include "program_fixture.h"
#include "shell/initialize.h"

namespace {

using namespace tavrin_test;

// Truncated keeps the first half of the real bytes, so the file still begins correctly and fails
// later on. The last kind has readable content of the wrong format, which for the font file is no
// font either.
enum class Damage { MISSING, EMPTY, TRUNCATED, NOT_A_PNG };

struct Case {
    std::string file;
    Damage damage;
};

// The words become part of test names, where the framework accepts letters, digits and
// underscores, hence no spaces or hyphens.
std::string damageName(Damage damage) {
    switch (damage) {
        case Damage::MISSING:
            return "Missing";
        case Damage::EMPTY:
            return "Empty";
        case Damage::TRUNCATED:
            return "Truncated";
        case Damage::NOT_A_PNG:
            return "NotAPng";
    }
    return "";
}

// Crosses every data file with the four kinds of damage, so one run of the test has exactly one
// bad file.
std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const std::string& file : allDataFiles()) {
        for (Damage damage :
             {Damage::MISSING, Damage::EMPTY, Damage::TRUNCATED, Damage::NOT_A_PNG}) {
            cases.push_back({file, damage});
        }
    }
    return cases;
}

// Builds names such as Missing_btnEasy from textures/btnEasy.png. A path without a slash keeps its
// whole name, since npos + 1 wraps to 0. Folder and extension are dropped, so two files that
// differ in nothing else would get the same test name.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.file.substr(info.param.file.find('/') + 1);
    name = name.substr(0, name.find('.'));
    return damageName(info.param.damage) + "_" + name;
}

// The messages that one damaged file must leave in the log, each up to SDL's reason.
std::vector<std::string> expectedMessages(const std::string& file) {
    const std::string menuLoad =
        "Error : loading texture file : '" + file + "' impossible, reason: ";
    const std::string gameLoad =
        "Error: couldn't create SDL_Surface with the following texture path: " + file +
        " , due to error: ";
    if (file == "fonts/arial.ttf") {
        return {"Error: couldn't open the following font: fonts/arial.ttf because: ",
                "Error: couldn't load 'fonts/arial.ttf' font due to error: "};
    }
    // This picture is used three times, as window icon, in the menu and as a card face, and each
    // use logs its own failure.
    if (file == "textures/5.png") {
        return {"Error: couldn't load the following texture for the window icon: 'textures/5.png' ",
                menuLoad, gameLoad};
    }
    if (file == "textures/17.png" || file == "textures/43.png" || file == "textures/53.png" ||
        file == "textures/back.png") {
        return {menuLoad, gameLoad};
    }
    // A search limited to position 0 is a prefix test. The replay button is left out because it
    // belongs to the game and falls through to the game's message.
    if (file.rfind("textures/btn", 0) == 0 && file != "textures/btnReplay.png") {
        return {menuLoad};
    }
    return {gameLoad};
}

// A game that reads the file, started from a button that still works.
std::int32_t pairsFor(const std::string& file) {
    // The easy button is how a 21-pair game is started, so the 42-pair one is used when that
    // button is damaged.
    if (file == "textures/btnEasy.png") {
        return 42;
    }
    const std::string stem = file.substr(file.find('/') + 1);
    // Picks the smallest deck that contains the face. For textures/30.png, stoi stops at the dot
    // and gives 30, which is past 20 but within 41, so 42 pairs.
    if (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem[0]))) {
        const int face = std::stoi(stem);
        return face <= 20 ? 21 : face <= 41 ? 42 : 63;
    }
    return 21;
}

// Every message of the program starts with one of these; SDL's reasons may say "Error" too.
std::size_t messageCount(const std::string& log) {
    return occurrences(log, "Error: couldn't") + occurrences(log, "Error : loading") +
           occurrences(log, "Error: loading") + occurrences(log, "Error initialization");
}

// Found by the test framework through the namespace of Case, and used to print the parameter in
// readable form when a test fails.
void PrintTo(const Case& c, std::ostream* out) {
    *out << damageName(c.damage) << " " << c.file;
}

class DamagedDataTest : public ProgramTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DamagedDataTest, ProgramLogsTheFileAndStaysPlayable) {
    const Case& c = GetParam();
    stageAllDataFiles(workDir());
    const std::string path = workDir() + "/" + c.file;
    // Read before the damage is done, since the truncated kind needs the intact bytes.
    const std::string original = readFile(path);
    switch (c.damage) {
        case Damage::MISSING:
            std::filesystem::remove(path);
            break;
        case Damage::EMPTY:
            writeFile(path, "");
            break;
        case Damage::TRUNCATED:
            writeFile(path, original.substr(0, original.size() / 2));
            break;
        case Damage::NOT_A_PNG:
            writeFile(path, "This is a text file, not a picture.\n");
            break;
    }
    const bool replayBroken = c.file == "textures/btnReplay.png";
    // With a damaged replay picture there is no button to click at the end, so the plan closes the
    // window on the finished board instead.
    Player player({{pairsFor(c.file), replayBroken ? Ending::CLOSE_REPLAY : Ending::WIN}});
    player.install();
    bool won = false;
    bool textsMissing = false;
    // Looks at the game just before it is released, the last moment its fields can be read. The
    // lambda writes to locals by reference, so it must run within this function, which runGame
    // ensures.
    driver().beforeGameRelease = [&](GameData* game) {
        won = game->cards.pickState == PickState::GAME_FINISHED;
        textsMissing =
            game->wellDoneText.texture == nullptr && game->drawsCountText.texture == nullptr;
    };

    runGame();

    EXPECT_EQ(driver().gamesReleased, 1u);
    EXPECT_TRUE(won) << "the game could not be played to its end";
    EXPECT_TRUE(driver().liveTextures.empty());
    const std::string log = this->log();
    ASSERT_EQ(log.rfind("SDL2 was properly initialized\nSDL2 TTF was properly initialized\n", 0),
              0u)
        << log;
    const std::vector<std::string> expected = expectedMessages(c.file);
    const bool truncatedFont = c.file == "fonts/arial.ttf" && c.damage == Damage::TRUNCATED;
    // Whether half a font opens is left to the font library. If no message was logged, it did
    // open, and the message checks below do not apply.
    if (truncatedFont && messageCount(log) == 0) {
        // Half a font may still open; then it must render the game's texts as usual.
        EXPECT_FALSE(textsMissing);
        return;
    }
    for (const std::string& message : expected) {
        EXPECT_EQ(occurrences(log, message), 1u) << "'" << message << "' in:\n" << log;
    }
    // Together with the single occurrence checked above, the equal total proves that no other
    // message was logged: 2 for the font, 3 for textures/5.png.
    EXPECT_EQ(messageCount(log), expected.size()) << log;
    if (c.file == "fonts/arial.ttf") {
        EXPECT_TRUE(textsMissing);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDataFile, DamagedDataTest, ::testing::ValuesIn(allCases()), caseName);

}  // namespace

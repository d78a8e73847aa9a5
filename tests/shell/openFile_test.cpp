// Files named by UTF-8 paths, as SDL's preference path gives them.
#include "shell/openFile.h"

#include <array>
#include <string>

#include "harness.h"

namespace {

using tavrin_test::TempDir;

TEST(OpenUtf8FileTest, AccentedSpacedPathIsEmptiedThenWrittenAndReadBack) {
    TempDir dir;
    // The two accented letters are spelled as UTF-8 bytes. Neither hex escape swallows the next
    // character, as l and n are not hex digits.
    const std::string folder = dir.path() + "/Jeux de H\xc3\xa9l\xc3\xa8ne";
    const std::string path = folder + "/gameLogs.txt";
    // Longer than the new text, so a mode that failed to truncate would leave a tail in the final
    // comparison.
    tavrin_test::writeFile(path, "left over from an earlier run\n");

    std::FILE* file = openUtf8File(path.c_str(), "w+");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    // An update stream needs a reposition between writing and reading.
    std::rewind(file);
    std::array<char, 16> read{};
    EXPECT_EQ(std::fread(read.data(), 1, read.size() - 1, file), 3u);
    EXPECT_STREQ(read.data(), "new");
    std::fclose(file);
    EXPECT_EQ(tavrin_test::readFile(path), "new");
}

TEST(OpenUtf8FileTest, PathInAMissingFolderGivesNull) {
    TempDir dir;
    EXPECT_EQ(openUtf8File((dir.path() + "/no such folder/gameLogs.txt").c_str(), "w+"), nullptr);
}

}  // namespace

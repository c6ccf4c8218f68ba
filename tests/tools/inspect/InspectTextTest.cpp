// spinwright-inspect read, learn and checksum, run as a separate program.

#include "platform/BmpFile.h"
#include "tests/support/Glyphs.h"
#include "tests/support/InspectTool.h"
#include "tests/support/ScratchFolder.h"
#include "tools/common/PngFile.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace spw {
namespace {

using test::ScratchFolder;

using test::Outcome;

// Runs the tool with the words in the folder (the current one when empty).
Outcome run(const std::vector<std::string>& words, const std::string& folder = "",
            const std::string& tool = SPW_INSPECT_TOOL) {
    return test::runTool(tool, words, folder);
}

// The first records of fonts 2001 ('0') and 2005 ('5').
const test::GlyphRows TokenZero = {"...###...", "..##..#..", "..#...##.", "..#...##.", ".##....#.",
                                   ".##....#.", ".##....#.", "..#...##.", "..##..##.", "...####.."};
const test::GlyphRows CoinFive = {".####..", ".#.....", ".#.....", ".#.....", ".#..#..", ".#.##..",
                                  ".#..##.", "....##.", "....##.", "....##.", "....##.", ".#..##.",
                                  ".#..##.", ".#..##.", ".#..#..", ".####..", "..##..."};

// Two copies side by side sharing their empty column, two empty rows above and one below.
test::GlyphRows twice(const test::GlyphRows& glyph) {
    const std::string empty(glyph[0].size() * 2 - 1, '.');
    test::GlyphRows rows = {empty, empty};
    for (const auto& row : glyph)
        rows.push_back(row + row.substr(1));
    rows.push_back(empty);
    return rows;
}

constexpr Pixel TokenInk = makePixel(36, 35, 35);
constexpr Pixel White = makePixel(255, 255, 255);
constexpr Pixel CoinInk = makePixel(0, 203, 255);
constexpr Pixel Black = makePixel(0, 0, 0);

class InspectText : public ::testing::Test {
protected:
    void SetUp() override {
        tokens = test::drawGlyph(twice(TokenZero), TokenInk, White); // 17 x 13
        ASSERT_TRUE(writeBmpFile(tokens, folder.file("tokens.bmp")));
        ASSERT_TRUE(writePngFile(test::drawGlyph(twice(CoinFive), CoinInk, Black),
                                 folder.file("coins.png")));
        // The same tokens as an 8-bit palette picture.
        Image indexed = Image::palette(tokens.width(), tokens.height(), {White, TokenInk});
        for (int y = 0; y < tokens.height(); ++y)
            for (int x = 0; x < tokens.width(); ++x)
                indexed.setPixel(x, y, tokens.pixel(x, y));
        ASSERT_TRUE(writeBmpFile(indexed, folder.file("tokens8.bmp")));
    }
    ScratchFolder folder;
    Image tokens;
};

TEST_F(InspectText, ChecksumPrintsEightHexDigits) {
    ASSERT_TRUE(
        writeBmpFile(Image::trueColour(1, 1, makePixel(0x63, 0x62, 0x61)), folder.file("one.bmp")));
    const Outcome one = run({"checksum", folder.file("one.bmp")});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.output, "a6ffbcb0\n");
    // A palette picture gives no bytes to the sum.
    EXPECT_EQ(run({"checksum", folder.file("tokens8.bmp")}).output, "ffffffff\n");
}

TEST_F(InspectText, ReadPrintsTheTextAndTheNumber) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::string expected;
    };
    const std::string tokens24 = folder.file("tokens.bmp");
    const std::vector<std::string> tokenArgs = {"--font", "2001",    "--rect",       "0,0,16,12",
                                                "--ink",  "#242323", "--background", "#FFFFFF"};
    // The token '0' as a '7', written as the built-in table's data is.
    std::string sevens = "// a table of one record\n2001, 75, 0,\n";
    for (const std::int32_t v : test::glyphRecord(TokenZero, test::glyphCode('7')))
        sevens += std::to_string(v) + (v == 0 ? ", " : ",");
    ScratchFolder::write(folder.file("sevens.inc"), sevens + "\n2000, // end\n");
    const auto with = [&](std::string image, std::vector<std::string> extra) {
        std::vector<std::string> words = {"read", std::move(image)};
        words.insert(words.end(), tokenArgs.begin(), tokenArgs.end());
        words.insert(words.end(), extra.begin(), extra.end());
        return words;
    };
    const Case cases[] = {
        {"24-bit BMP", with(tokens24, {}), "text 00\nnumber 0\n"},
        {"8-bit BMP", with(folder.file("tokens8.bmp"), {}), "text 00\nnumber 0\n"},
        {"PNG, colours as 0xBBGGRR",
         {"read", folder.file("coins.png"), "--font", "2005", "--rect", "0,0,12,19", "--ink",
          "0xFFCB00", "--background", "0x000000"},
         "text 55\nnumber 55\n"},
        {"untrimmed rows keep the empty rows above", with(tokens24, {"--no-trim"}),
         "text ..\nnumber 0\n"},
        {"the rectangle cuts the second glyph at the right edge",
         {"read", tokens24, "--font", "2001", "--rect", "0,0,15,12", "--ink", "#242323",
          "--background", "#FFFFFF"},
         "text 0\nnumber 0\n"},
        {"no ink within the tolerance",
         {"read", tokens24, "--font", "2001", "--rect", "0,0,16,12", "--ink", "#303030",
          "--background", "#FFFFFF", "--tolerance", "5"},
         "text \nnumber 0\n"},
        {"a gap past the next glyph", with(tokens24, {"--gap", "3"}), "text 0\nnumber 0\n"},
        {"another table, where the glyph is a '7'",
         with(tokens24, {"--table", folder.file("sevens.inc")}), "text 77\nnumber 77\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.words);
        EXPECT_EQ(o.status, 0) << c.name;
        EXPECT_EQ(o.output, c.expected) << c.name;
    }
}

TEST_F(InspectText, BadArgumentsAndFilesExitWithTwoAndAReason) {
    const std::string image = folder.file("tokens.bmp");
    ScratchFolder::write(folder.file("tokens-only.inc"), "2001, 75, 0, 2000,\n");
    ScratchFolder::write(folder.file("words.inc"), "2001, 75, 0,\n1,seven,0,-7, 2000,\n");
    struct Case {
        std::vector<std::string> words;
        std::string reason;
    };
    const Case cases[] = {
        {{"read", image, "--rect", "0,0,16,12", "--ink", "#242323", "--background", "#FFFFFF"},
         "needs --font, --rect, --ink and --background"},
        {{"read", image, "--font", "2003", "--rect", "0,0,16,12", "--ink", "#242323",
          "--background", "#FFFFFF"},
         "no font 2003"},
        {{"read", image, "--font", "2001", "--rect", "5,0,4,12", "--ink", "#242323", "--background",
          "#FFFFFF"},
         "the rectangle is empty"},
        {{"read", image, "--font", "2001", "--rect", "0,0,16,12", "--ink", "red", "--background",
          "#FFFFFF"},
         "red"},
        {{"read", image, "--font", "2001", "--rect", "0,0,16,12", "--ink", "#242323",
          "--background", "#FFFFFF", "--gap", "-1"},
         "--gap"},
        {{"read", folder.file("missing.bmp"), "--font", "2001", "--rect", "0,0,16,12", "--ink",
          "#242323", "--background", "#FFFFFF"},
         "missing.bmp"},
        {{"learn", image, "--font", "2001", "--rect", "0,0,16,12", "--ink", "#242323",
          "--background", "#FFFFFF", "--log-folder", folder.file("nowhere")},
         "nowhere: the folder for DebugLog.txt does not exist"},
        {{"learn", image, "--font", "2001", "--rect", "0,0,16,12", "--ink", "#242323",
          "--background", "#FFFFFF", "--log-folder", "/proc/self"},
         "/proc/self: cannot write in the folder"},
        {{"read", image, "--font", "2005", "--rect", "0,0,16,12", "--ink", "#242323",
          "--background", "#FFFFFF", "--table", folder.file("tokens-only.inc")},
         "the glyph table file has no font 2005"},
        {{"read", image, "--font", "2001", "--rect", "0,0,16,12", "--ink", "#242323",
          "--background", "#FFFFFF", "--table", folder.file("words.inc")},
         "words.inc:2: \"seven\" is not a number"},
        {{"learn", image, "--font", "2001", "--rect", "0,0,16,12", "--ink", "#242323",
          "--background", "#FFFFFF", "--table", folder.file("none.inc")},
         "none.inc: there is no such file (the glyph table file)"},
        {{"checksum", folder.file("coins.png"), "--rect", "0,0,1,1"}, "--rect"},
        {{"checksum"}, "checksum takes one image"},
    };
    // Run from a folder of their own: a refused command leaves nothing there (no glyph folder).
    const ScratchFolder working;
    for (const Case& c : cases) {
        const Outcome o = run(c.words, working.path());
        EXPECT_EQ(o.status, 2) << c.reason;
        EXPECT_NE(o.output.find(c.reason), std::string::npos) << o.output;
        EXPECT_EQ(working.listing(), "") << c.reason;
    }
}

// The glyph files go beside the program's build folder: everything before the last capital 'R'
// of its path. A copy of the tool under <folder>/Release puts them into <folder>/unknown.
TEST_F(InspectText, LearnCollectsUnknownGlyphsAndSaysWhere) {
    const std::string tool = folder.file("Release/spinwright-inspect");
    std::filesystem::create_directories(folder.file("Release"));
    std::filesystem::copy_file(SPW_INSPECT_TOOL, tool);
    std::filesystem::create_directories(folder.file("logs"));
    const std::vector<std::string> words = {"learn",        folder.file("coins.png"),
                                            "--font",       "2001",
                                            "--rect",       "0,0,12,19",
                                            "--ink",        "0xFFCB00",
                                            "--background", "0x000000",
                                            "--log-folder", folder.file("logs")};

    const Outcome first = run(words, folder.path(), tool);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(first.output, "created folder " + folder.file("unknown") +
                                "\ntext ..\nnumber 0\ncollected 1 (new_lett_1.bmp)\n"
                                "glyph folder " +
                                folder.file("unknown") + "\nlog " +
                                folder.file("logs/DebugLog.txt") + "\n");
    std::string error;
    EXPECT_EQ(readBmpFile(folder.file("unknown/new_lett_1.bmp"), error),
              test::drawGlyph(CoinFive, CoinInk, Black));
    const std::string log = ScratchFolder::read(folder.file("logs/DebugLog.txt"));
    EXPECT_EQ(log.rfind("case 0x", 0), 0u) << log;
    EXPECT_NE(log.find("return 'new lett 1' ; ,1,4,2,0,1,1,5,0,"), std::string::npos) << log;

    // The folder is there now; a known glyph is not collected.
    const Outcome second =
        run({"learn", folder.file("tokens.bmp"), "--font", "2001", "--rect", "0,0,16,12", "--ink",
             "#242323", "--background", "#FFFFFF", "--log-folder", folder.file("logs")},
            folder.path(), tool);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.rfind("text 00\nnumber 0\ncollected 0\n", 0), 0u) << second.output;

    // Against a table without that glyph it is unknown again: training starts from that table.
    ScratchFolder::write(folder.file("empty.inc"), "2001, 75, 0, 2000,\n");
    const Outcome third =
        run({"learn", folder.file("tokens.bmp"), "--font", "2001", "--rect", "0,0,16,12", "--ink",
             "#242323", "--background", "#FFFFFF", "--log-folder", folder.file("logs"), "--table",
             folder.file("empty.inc")},
            folder.path(), tool);
    EXPECT_EQ(third.status, 0) << third.output;
    EXPECT_EQ(third.output.rfind("text ..\nnumber 0\ncollected 1 (new_lett_1.bmp)\n", 0), 0u)
        << third.output;
    EXPECT_NE(ScratchFolder::read(folder.file("logs/DebugLog.txt"))
                  .find("return 'new lett 1' ; ,3,3,3,0,2,2,2,1,2,0,"),
              std::string::npos);
}

} // namespace
} // namespace spw

#include "vision/TextRecog.h"

#include "platform/BmpFile.h"
#include "platform/sim/SimDesktop.h"
#include "tests/support/Glyphs.h"
#include "tests/support/ScratchFolder.h"
#include "vision/Capture.h"
#include "vision/DebugLog.h"
#include "vision/ImageChecksum.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace spw {
namespace {

using test::GlyphRows;

constexpr Pixel Ink = makePixel(36, 35, 35);
constexpr Pixel Paper = makePixel(255, 255, 255);

GlyphRows block(int extraInkBelow) {
    GlyphRows rows(10, ".##########.");
    if (extraInkBelow > 0)
        rows.push_back("." + std::string(static_cast<std::size_t>(extraInkBelow), '#') +
                       std::string(static_cast<std::size_t>(11 - extraInkBelow), '.'));
    return rows;
}
// The known glyph (100 ink pixels); with one more pixel below it scores 100 / 101: 99.
const GlyphRows Known = block(0);
const GlyphRows Near = block(1);
const GlyphRows Cross = {".#.#.", "..#..", ".#.#."};
const GlyphRows Bar = {".###.", ".#.#.", ".###."};

// Glyphs that share their empty columns, above an empty row.
GlyphRows scene(const std::vector<const GlyphRows*>& glyphs) {
    std::size_t height = 0;
    for (const auto* g : glyphs)
        height = std::max(height, g->size());
    GlyphRows out(height + 1);
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        for (std::size_t y = 0; y <= height; ++y) {
            const std::size_t width = (*glyphs[i])[0].size();
            std::string row = y < glyphs[i]->size() ? (*glyphs[i])[y] : std::string(width, '.');
            out[y] += i == 0 ? row : row.substr(1);
        }
    return out;
}

std::string signatureOf(const GlyphRows& rows) {
    std::string text;
    for (const std::int32_t n : test::glyphRecord(rows, -1))
        text.append(",").append(std::to_string(n));
    return text;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class TrainingModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDesktop(&sim);
        setProgramPath(folder.path() + "/Release/spinwright");
        setDebugLogFolder(folder.path());
        std::filesystem::create_directory(folder.file("unknown"));
    }
    void TearDown() override {
        clearWindowSnapshot();
        setProgramPath("");
        setDesktop(nullptr);
    }

    std::string read(const GlyphRows& rows, bool collect) {
        setWindowSnapshot(test::drawGlyph(rows, Ink, Paper));
        recog.Init(0x4711, 2001);
        const int right = static_cast<int>(rows[0].size()) - 1;
        const int bottom = static_cast<int>(rows.size()) - 1;
        return recog.ReadText({0, 0, right, bottom}, colourFromPixel(Ink), colourFromPixel(Paper),
                              collect, 25, 1, true);
    }
    std::string glyphFile(int n) const {
        return folder.file("unknown/new_lett_" + std::to_string(n) + ".bmp");
    }

    SimDesktop sim{{100, 100}};
    test::ScratchFolder folder;
    const std::vector<std::int32_t> table =
        test::glyphTable(2001, 75, {test::glyphRecord(Known, test::glyphCode('8'))});
    TextRecog recog{table};
};

TEST_F(TrainingModeTest, CollectsEachUnknownGlyphOnceAndLogsItsSignature) {
    test::ScratchFolder::write(folder.file("DebugLog.txt"), "a line of an earlier run\n");
    const GlyphRows line = scene({&Near, &Near, &Cross, &Known});
    EXPECT_EQ(pathFromUtf8(trainingFilePrefix()).lexically_normal(),
              pathFromUtf8(folder.file("unknown/new_lett_")).lexically_normal());
    EXPECT_EQ(read(line, false), "88.8") << "99 is enough without collecting";

    const int before = collectedGlyphCount();
    EXPECT_EQ(read(line, true), "...8");
    EXPECT_EQ(collectedGlyphCount(), before + 2);

    // The files hold the glyphs as cut: both empty columns, the rows with ink.
    std::string error;
    EXPECT_EQ(readBmpFile(glyphFile(before + 1), error), test::drawGlyph(Near, Ink, Paper));
    EXPECT_EQ(readBmpFile(glyphFile(before + 2), error), test::drawGlyph(Cross, Ink, Paper));
    EXPECT_FALSE(std::filesystem::exists(glyphFile(before + 3)));

    char expected[2][512];
    std::snprintf(expected[0], sizeof expected[0], "case 0x%x: return 'new lett %d' ; %s",
                  ImageChecksum(test::drawGlyph(Near, Ink, Paper)), before + 1,
                  signatureOf(Near).c_str());
    std::snprintf(expected[1], sizeof expected[1], "case 0x%x: return 'new lett %d' ; %s",
                  ImageChecksum(test::drawGlyph(Cross, Ink, Paper)), before + 2,
                  signatureOf(Cross).c_str());
    EXPECT_EQ(lines(test::ScratchFolder::read(folder.file("DebugLog.txt"))),
              (std::vector<std::string>{expected[0], expected[1]}));

    // Met again in the same process, the glyphs are not collected again; a new one takes the next
    // number.
    EXPECT_EQ(read(scene({&Cross, &Bar, &Near}), true), "...");
    EXPECT_EQ(collectedGlyphCount(), before + 3);
    EXPECT_EQ(readBmpFile(glyphFile(before + 3), error), test::drawGlyph(Bar, Ink, Paper));
    const auto log = lines(test::ScratchFolder::read(folder.file("DebugLog.txt")));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[2].find("'new lett " + std::to_string(before + 3) + "'"), std::string::npos);
}

TEST_F(TrainingModeTest, ALoggedSignatureIsARecordThatReadsTheGlyphBack) {
    const GlyphRows odd = {".##..", "..#..", "..##.", "...#.", "..##."};
    const int before = collectedGlyphCount();
    EXPECT_EQ(read(scene({&odd}), true), ".");
    const auto log = lines(test::ScratchFolder::read(folder.file("DebugLog.txt")));
    ASSERT_EQ(log.size(), 1u);

    // Everything after " ; " is the record with -1 for its character: give it one.
    std::vector<std::int32_t> learned = {2001, 75, 0};
    std::istringstream numbers(log[0].substr(log[0].find(" ; ") + 3));
    std::string word;
    std::getline(numbers, word, ',');
    EXPECT_EQ(word, "") << "the signature starts with a comma";
    while (std::getline(numbers, word, ','))
        learned.push_back(std::stoi(word));
    ASSERT_EQ(learned.back(), -1);
    learned.back() = test::glyphCode('x');
    learned.push_back(GlyphGroupEnd);

    std::string error;
    const Image saved = readBmpFile(glyphFile(before + 1), error);
    TextRecog trained(learned);
    trained.Init(0x4711, 2001);
    EXPECT_EQ(trained.ClassifyGlyph(saved, colourFromPixel(Paper), true), 'x');
}

TEST_F(TrainingModeTest, AMissingFolderLosesTheFileButNotTheLogLine) {
    std::filesystem::remove(folder.file("unknown"));
    const GlyphRows hook = {".#...", ".#...", ".###."};
    const int before = collectedGlyphCount();
    EXPECT_EQ(read(scene({&hook}), true), ".");
    EXPECT_FALSE(std::filesystem::exists(folder.file("unknown")));
    const auto log = lines(test::ScratchFolder::read(folder.file("DebugLog.txt")));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("'new lett " + std::to_string(before + 1) + "'"), std::string::npos);
}

TEST(TrainingMode, FilePrefixIsTakenFromTheProgramPath) {
    const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
    struct Case {
        const char* program;
        std::string prefix;
    };
    const Case cases[] = {
        {"/opt/spin/Release/spinwright", "/opt/spin/unknown" + sep + "new_lett_"},
        {"/home/Rita/RelWithDebInfo/spinwright", "/home/Rita/unknown" + sep + "new_lett_"},
        {"/usr/bin/spinwright", "unknown" + sep + "new_lett_"},
        {"/srv/Rr/R", "/srv/Rr/unknown" + sep + "new_lett_"},
    };
    for (const Case& c : cases) {
        setProgramPath(c.program);
        EXPECT_EQ(programPath(), c.program);
        EXPECT_EQ(trainingFilePrefix(), c.prefix) << c.program;
    }
    setProgramPath("");
    // Without one set, the running program's path (tested with the well-known folders).
    EXPECT_EQ(programPath(), executablePath());
}

TEST(ImageChecksum, WalksBlueGreenRedRowsFromTheTop) {
    Image one = Image::trueColour(1, 1, makePixel(0x63, 0x62, 0x61));
    EXPECT_EQ(ImageChecksum(one), 0xA6FFBCB0u);
    // The unused byte of a stored pixel is not part of the picture.
    one.pixels()[0] |= 0xFF000000u;
    EXPECT_EQ(ImageChecksum(one), 0xA6FFBCB0u);

    // Pixels are taken row by row from the top without padding: a 2 x 1 and a 1 x 2 picture with
    // the same pixels in that order agree, and turning the column upside down changes the sum.
    const Pixel p = makePixel(1, 2, 3), q = makePixel(200, 100, 50);
    Image wide = Image::trueColour(2, 1), tall = Image::trueColour(1, 2), flipped = tall;
    wide.setPixel(0, 0, p);
    wide.setPixel(1, 0, q);
    tall.setPixel(0, 0, p);
    tall.setPixel(0, 1, q);
    flipped.setPixel(0, 0, q);
    flipped.setPixel(0, 1, p);
    EXPECT_EQ(ImageChecksum(wide), ImageChecksum(tall));
    EXPECT_NE(ImageChecksum(tall), ImageChecksum(flipped));

    EXPECT_EQ(ImageChecksum(Image::palette(3, 3, {p, q}, 1)), 0xFFFFFFFFu);
    EXPECT_EQ(ImageChecksum(Image()), 0xFFFFFFFFu);
}

} // namespace
} // namespace spw

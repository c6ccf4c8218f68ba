#include "vision/GlyphTable.h"

#include "platform/sim/SimDesktop.h"
#include "tests/support/Glyphs.h"
#include "vision/Capture.h"
#include "vision/TextRecog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace spw {
namespace {

// The first record of group 2001, '0'.
const test::GlyphRows TokenZero = {"...###...", "..##..#..", "..#...##.", "..#...##.", ".##....#.",
                                   ".##....#.", ".##....#.", "..#...##.", "..##..##.", "...####.."};
// The first record of group 2005, '5'.
const test::GlyphRows CoinFive = {".####..", ".#.....", ".#.....", ".#.....", ".#..#..", ".#.##..",
                                  ".#..##.", "....##.", "....##.", "....##.", "....##.", ".#..##.",
                                  ".#..##.", ".#..##.", ".#..#..", ".####..", "..##..."};

std::vector<std::int32_t> recordAt(std::span<const std::int32_t> table, std::size_t start) {
    std::vector<std::int32_t> record;
    for (std::size_t i = start; i < table.size(); ++i) {
        record.push_back(table[i]);
        if (table[i] < 0)
            break;
    }
    return record;
}

TEST(GlyphTable, HoldsTheFourFontGroupsInOrder) {
    const auto groups = indexGlyphGroups(GlyphTable());
    ASSERT_EQ(groups.size(), 4u);
    const std::int32_t ids[] = {2013, 2001, 2004, 2005};
    const std::int32_t minimums[] = {50, 75, 75, 50};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(groups[i].fontId, ids[i]);
        EXPECT_EQ(groups[i].minimumScore, minimums[i]);
        EXPECT_EQ(groups[i].records.size(), groups[i].recordInk.size());
    }
    // The table ends with the last group's end marker: nothing is left over.
    EXPECT_EQ(GlyphTable().back(), GlyphGroupEnd);

    ASSERT_FALSE(groups[1].records.empty());
    EXPECT_EQ(recordAt(GlyphTable(), groups[1].records[0]),
              test::glyphRecord(TokenZero, GlyphCodeZero));
    EXPECT_EQ(groups[1].recordInk[0], 32);
    ASSERT_FALSE(groups[3].records.empty());
    EXPECT_EQ(recordAt(GlyphTable(), groups[3].records[0]), test::glyphRecord(CoinFive, -5));
}

TEST(GlyphTable, EveryRecordHasRowsOfOneWidthAndAKnownCharacter) {
    const auto table = GlyphTable();
    for (const GlyphGroup& group : indexGlyphGroups(table))
        for (const std::size_t start : group.records) {
            std::int32_t width = -1, rowWidth = 0;
            std::size_t i = start;
            for (; table[i] >= 0; ++i) {
                if (table[i] != 0) {
                    rowWidth += table[i];
                    continue;
                }
                if (width == -1)
                    width = rowWidth;
                EXPECT_EQ(rowWidth, width) << "font " << group.fontId << " record at " << start;
                rowWidth = 0;
            }
            EXPECT_NE(glyphCharacter(table[i]), '.') << "record at " << start;
        }
}

TEST(GlyphTable, IndexingStopsSafelyOnABrokenTable) {
    const std::vector<std::int32_t> twoGroups = {7,  60,   0, 1,  2, 0, -1, 3,   0,
                                                 -2, 2000, 8, 70, 0, 2, 0,  -65, 2000};
    struct Case {
        const char* name;
        std::size_t keep; // entries of twoGroups kept
        std::size_t groups;
        std::size_t recordsInLast;
    };
    const Case cases[] = {
        {"whole", twoGroups.size(), 2, 1},
        {"without the last end marker", twoGroups.size() - 1, 2, 1},
        {"broken inside a record", twoGroups.size() - 3, 2, 0},
        {"broken inside the first group", 8, 1, 1},
        {"only an id and a score", 2, 0, 0},
        {"empty", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto groups =
            indexGlyphGroups(std::span<const std::int32_t>(twoGroups.data(), c.keep));
        ASSERT_EQ(groups.size(), c.groups) << c.name;
        if (c.groups > 0) {
            EXPECT_EQ(groups.back().records.size(), c.recordsInLast) << c.name;
        }
    }
    const auto whole = indexGlyphGroups(twoGroups);
    EXPECT_EQ(whole[0].records, (std::vector<std::size_t>{3, 7}));
    EXPECT_EQ(whole[0].recordInk, (std::vector<std::int64_t>{2, 0}));
    EXPECT_EQ(whole[1].fontId, 8);
    EXPECT_EQ(whole[1].minimumScore, 70);
}

TEST(GlyphTable, CharacterCodes) {
    EXPECT_EQ(glyphCharacter(GlyphCodeZero), '0');
    EXPECT_EQ(glyphCharacter(-1), '1');
    EXPECT_EQ(glyphCharacter(-9), '9');
    EXPECT_EQ(glyphCharacter(-82), 'R');
    EXPECT_EQ(glyphCharacter(-97), 'a');
    EXPECT_EQ(glyphCharacter(-114), 'r');
    EXPECT_EQ(glyphCharacter(-5000), '.');
}

// The two printed records, drawn as the game shows them, read back through the whole reader with
// the readers' own colours and settings.
TEST(GlyphTable, ThePrintedRecordsReadBack) {
    SimDesktop sim{{100, 100}};
    setDesktop(&sim);
    struct Case {
        std::int32_t font;
        const test::GlyphRows* glyph;
        Colour ink, background;
        std::int32_t expected;
    };
    const Case cases[] = {
        {2001, &TokenZero, 0x232324, 0xFFFFFF, 0},
        {2005, &CoinFive, 0xFFCB00, 0x000000, 55},
    };
    for (const Case& c : cases) {
        // Two copies sharing the empty column between them, and an empty row below.
        const Image glyph =
            test::drawGlyph(*c.glyph, pixelFromColour(c.ink), pixelFromColour(c.background));
        Image window = Image::trueColour(60, 40, pixelFromColour(c.background));
        for (int copy = 0; copy < 2; ++copy)
            for (int y = 0; y < glyph.height(); ++y)
                for (int x = 0; x < glyph.width(); ++x)
                    if (glyph.pixel(x, y) == pixelFromColour(c.ink))
                        window.setPixel(10 + copy * (glyph.width() - 1) + x, 5 + y,
                                        glyph.pixel(x, y));
        setWindowSnapshot(window);
        TextRecog recog;
        recog.Init(0x4711, c.font);
        const std::string text =
            recog.ReadText({8, 3, 40, 5 + glyph.height()}, c.ink, c.background, false, 25, 1, true);
        EXPECT_EQ(text, c.font == 2001 ? "00" : "55") << c.font;
        EXPECT_EQ(TextRecog::ToNumber(text), c.expected) << c.font;
    }
    clearWindowSnapshot();
    setDesktop(nullptr);
}

} // namespace
} // namespace spw

#include "vision/TextRecog.h"

#include "platform/sim/SimDesktop.h"
#include "tests/support/Glyphs.h"
#include "vision/Capture.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace spw {
namespace {

using test::GlyphRows;

constexpr Pixel Ink = makePixel(0, 203, 255);
constexpr Pixel Paper = makePixel(0, 0, 0);
const Colour InkColour = colourFromPixel(Ink);
const Colour PaperColour = colourFromPixel(Paper);

// A small font, ink columns only; records get one empty column on each side.
const GlyphRows One = {".#", "##", ".#", ".#", ".#"};
const GlyphRows Two = {"##.", "..#", ".#.", "#..", "###"};
const GlyphRows Seven = {"###", "..#", ".#.", ".#.", ".#."};
const GlyphRows Dash = {"##"};

// Pieces side by side, tops aligned, shorter ones padded below with background.
GlyphRows beside(const std::vector<GlyphRows>& pieces) {
    std::size_t height = 0;
    for (const auto& p : pieces)
        height = std::max(height, p.size());
    GlyphRows out(height);
    for (const auto& p : pieces) {
        const std::size_t width = p.empty() ? 0 : p[0].size();
        for (std::size_t y = 0; y < height; ++y)
            out[y] += y < p.size() ? p[y] : std::string(width, '.');
    }
    return out;
}
GlyphRows blank(std::size_t width, std::size_t height = 1) {
    return GlyphRows(height, std::string(width, '.'));
}
GlyphRows below(std::size_t emptyRows, const GlyphRows& rows) {
    GlyphRows out(emptyRows, std::string(rows[0].size(), '.'));
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}
GlyphRows bordered(const GlyphRows& ink) {
    return beside({blank(1), ink, blank(1)});
}
// A line of text with an empty row below it: the row search of a trimmed read leaves out the
// area's last row, so the game's readers keep one below their digits.
GlyphRows line(const std::vector<GlyphRows>& pieces) {
    GlyphRows out = beside(pieces);
    out.push_back(std::string(out[0].size(), '.'));
    return out;
}

const std::vector<std::int32_t> SmallFont =
    test::glyphTable(9, 75,
                     {test::glyphRecord(bordered(One), test::glyphCode('1')),
                      test::glyphRecord(bordered(Two), test::glyphCode('2')),
                      test::glyphRecord(bordered(Seven), test::glyphCode('7'))});

class TextRecogTest : public ::testing::Test {
protected:
    void SetUp() override { setDesktop(&sim); }
    void TearDown() override {
        clearWindowSnapshot();
        setDesktop(nullptr);
    }

    // Puts the scene into the window at (7, 4) and reads exactly its rectangle.
    std::string read(TextRecog& recog, const GlyphRows& scene, int gap = 1, bool trim = true,
                     Pixel ink = Ink, int tolerance = 25) {
        Image window = Image::trueColour(80, 40, Paper);
        const Image picture = test::drawGlyph(scene, ink, Paper);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                window.setPixel(7 + x, 4 + y, picture.pixel(x, y));
        setWindowSnapshot(window);
        recog.Init(game, 9);
        return recog.ReadText({7, 4, 7 + picture.width() - 1, 4 + picture.height() - 1}, InkColour,
                              PaperColour, false, tolerance, gap, trim);
    }

    SimDesktop sim{{200, 200}};
    const WindowId game = 0x4711;
};

TEST_F(TextRecogTest, ReadTextCutsGlyphsAtEmptyColumns) {
    TextRecog recog(SmallFont);
    struct Case {
        const char* name;
        GlyphRows scene;
        int gap;
        bool trim;
        std::string expected;
    };
    const Case cases[] = {
        {"one empty column between", line({blank(1), One, blank(1), Two, blank(1)}), 1, true, "12"},
        {"no empty column between: one glyph", line({blank(1), One, Two, blank(1)}), 1, true, "."},
        {"several empty columns", line({blank(3), Seven, blank(4), One, blank(2)}), 1, true, "71"},
        {"a glyph touching column 0 is skipped", line({One, blank(1), Two, blank(1)}), 1, true,
         "2"},
        {"a glyph touching the right edge ends the reading",
         line({blank(1), One, blank(1), Two, blank(1), Seven}), 1, true, "12"},
        {"nothing but a glyph at the right edge", line({blank(2), Seven}), 1, true, ""},
        {"empty area", blank(6, 5), 1, true, ""},
        // Ink in the area's last row is cut off the glyph: '2' loses its foot and scores 62.
        {"a glyph's last row in the area's last row", beside({blank(1), Two, blank(1)}), 1, true,
         "."},
        {"gap 2 after two empty columns", line({blank(1), One, blank(2), Seven, blank(1)}), 2, true,
         "17"},
        {"gap 2 after one empty column skips the next glyph",
         line({blank(1), One, blank(1), Seven, blank(1), Two, blank(1)}), 2, true, "12"},
        {"gap 0", line({blank(1), One, blank(1), Two, blank(1)}), 0, true, "12"},
        {"a negative gap still moves on", line({blank(1), One, blank(1), Two, blank(1)}), -6, true,
         "12"},
        {"trimmed rows find glyphs lower in the area",
         below(3, line({blank(1), Two, blank(1), Seven, blank(1)})), 1, true, "27"},
        {"untrimmed rows keep the empty rows above",
         below(3, line({blank(1), Two, blank(1), Seven, blank(1)})), 1, false, ".."},
        {"untrimmed rows of a full-height line", beside({blank(1), Two, blank(1), Seven, blank(1)}),
         1, false, "27"},
        // The row search leaves out the area's last row, so ink only there has no rows: that glyph
        // is unknown and the next one is still read.
        {"ink only in the last row", beside({blank(1), below(5, Dash), blank(1), One, blank(1)}), 1,
         true, ".1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(recog, c.scene, c.gap, c.trim), c.expected) << c.name;
}

TEST_F(TextRecogTest, InkIsWhatLiesWithinTheTolerance) {
    TextRecog recog(SmallFont);
    const GlyphRows scene = line({blank(1), Seven, blank(1), Two, blank(1)});
    const Pixel nearInk = makePixel(20, 183, 235);
    EXPECT_EQ(read(recog, scene, 1, true, nearInk, 20), "72");
    EXPECT_EQ(read(recog, scene, 1, true, nearInk, 19), "");
}

TEST_F(TextRecogTest, AFontWithoutAGroupReadsEveryGlyphAsUnknown) {
    TextRecog recog(SmallFont);
    setWindowSnapshot(
        test::drawGlyph(beside({blank(1), One, blank(1), Two, blank(1)}), Ink, Paper));
    recog.Init(game, 2004);
    EXPECT_EQ(recog.ReadText({0, 0, 7, 4}, InkColour, PaperColour, false, 25, 1, true), "..");
    // A run length that happens to equal the font id is not taken for a group.
    recog.Init(game, 2);
    EXPECT_EQ(recog.ReadText({0, 0, 7, 4}, InkColour, PaperColour, false, 25, 1, true), "..");
}

TEST(TextRecogScore, IsATruncatedDoublePrecisionQuotient) {
    struct Case {
        std::int64_t overlap, inkA, inkB;
        int expected;
    };
    const Case cases[] = {
        {29, 29, 100, 28}, {57, 100, 57, 56}, {3, 3, 4, 75}, {38, 40, 50, 76},
        {37, 40, 50, 74},  {5, 5, 5, 100},    {0, 0, 0, 0},  {0, 7, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glyphScore(c.overlap, c.inkA, c.inkB), c.expected)
            << c.overlap << " of " << c.inkA << " and " << c.inkB;
}

// A 10 x 5 block of ink inside one empty column on each side: 50 ink pixels.
const GlyphRows Block = {".##########.", ".##########.", ".##########.", ".##########.",
                         ".##########."};

char classify(const std::vector<std::int32_t>& table, std::int32_t font, const GlyphRows& glyph,
              bool collectUnknown = false) {
    TextRecog recog(table);
    recog.Init(0x4711, font);
    return recog.ClassifyGlyph(test::drawGlyph(glyph, Ink, Paper), PaperColour, collectUnknown);
}

TEST(TextRecogClassify, AcceptsTheBestRecordAtOrAboveTheMinimumScore) {
    const auto table = test::glyphTable(2001, 75, {test::glyphRecord(Block, test::glyphCode('8'))});
    struct Case {
        const char* name;
        GlyphRows glyph;
        char expected;
    };
    const Case cases[] = {
        {"identical", Block, '8'},
        // 40 ink pixels, 38 of them on the record's 50: 76.
        {"scores 76",
         {".##########.", ".##########.", ".##########.", ".########...", "#..........#"},
         '8'},
        // 40 ink pixels, 37 of them on the record: 74.
        {"scores 74",
         {".##########.", ".##########.", ".##########.", ".#######....", "#...........##"},
         '.'},
        {"more rows than the record",
         {".##########.", ".##########.", ".##########.", ".##########.", ".##########.",
          ".#.........."},
         '8'},
        {"no overlap", {"............", "#..........#"}, '.'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classify(table, 2001, c.glyph), c.expected) << c.name;
}

TEST(TextRecogClassify, MinimumScoreEdges) {
    const auto record = test::glyphRecord(Block, test::glyphCode('8'));
    // 50 ink, 49 of them on the record, 1 beside it: 98. And one with no ink on the record: 0.
    const GlyphRows near = {".##########.", ".##########.", ".##########.", ".##########.",
                            ".#########.#"};
    const GlyphRows apart = {"#..........#"};
    struct Case {
        const char* name;
        int minimum;
        GlyphRows glyph;
        bool collectUnknown;
        char expected;
    };
    const Case cases[] = {
        {"a perfect match passes a minimum of 100", 100, Block, false, '8'},
        {"98 against a minimum of 98", 98, near, false, '8'},
        {"98 against a minimum of 99", 99, near, false, '.'},
        {"collecting unknown glyphs asks for 100", 50, near, true, '.'},
        {"collecting unknown glyphs still takes a perfect match", 50, Block, true, '8'},
        {"a score of 0 is never accepted", 0, apart, false, '.'},
        {"nor below a negative minimum", -5, apart, false, '.'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classify(test::glyphTable(5, c.minimum, {record}), 5, c.glyph, c.collectUnknown),
                  c.expected)
            << c.name;
}

TEST(TextRecogClassify, TiesGoToTheEarlierRecordAndAHigherScoreBeatsIt) {
    const GlyphRows glyph = {".####.", ".####.", ".####.", ".####.", ".####."}; // 20 ink
    // Each scores 90: 18 of the glyph's pixels, nothing else.
    const GlyphRows left = {".####.", ".####.", ".####.", ".####.", ".##..."};
    const GlyphRows right = {".####.", ".####.", ".####.", ".####.", "...##."};
    // 19 of 20: 95.
    const GlyphRows better = {".####.", ".####.", ".####.", ".####.", ".###.."};
    const auto l = test::glyphRecord(left, test::glyphCode('L'));
    const auto r = test::glyphRecord(right, test::glyphCode('R'));
    const auto b = test::glyphRecord(better, test::glyphCode('B'));
    EXPECT_EQ(classify(test::glyphTable(5, 50, {l, r}), 5, glyph), 'L');
    EXPECT_EQ(classify(test::glyphTable(5, 50, {r, l}), 5, glyph), 'R');
    EXPECT_EQ(classify(test::glyphTable(5, 50, {l, r, b}), 5, glyph), 'B');
    EXPECT_EQ(classify(test::glyphTable(5, 50, {b, l, r}), 5, glyph), 'B');
}

// The one-pass comparison against laying the two pictures over each other pixel by pixel, for
// glyphs and records of every mix of sizes, also rows that start with ink.
TEST(TextRecogClassify, OnePassComparisonEqualsThePixelOverlay) {
    std::mt19937 random(20240611);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int trial = 0; trial < 400; ++trial) {
        GlyphRows glyph(static_cast<std::size_t>(pick(1, 12)));
        const int glyphWidth = pick(1, 12);
        for (auto& row : glyph)
            for (int x = 0; x < glyphWidth; ++x)
                row += pick(0, 2) == 0 ? '#' : '.';
        GlyphRows record(static_cast<std::size_t>(pick(1, 12)));
        for (auto& row : record) {
            row.assign(1, '.');
            for (int x = pick(0, 12); x > 0; --x)
                row += pick(0, 1) == 0 ? '#' : '.';
        }
        std::vector<std::int32_t> table = {3, 3, 3};
        const auto encoded = test::glyphRecord(record, -77);
        table.insert(table.end(), encoded.begin(), encoded.end());
        table.push_back(GlyphGroupEnd);

        std::int64_t overlap = 0, inkGlyph = 0, inkRecord = 0;
        const auto inkAt = [](const GlyphRows& rows, std::size_t x, std::size_t y) {
            return y < rows.size() && x < rows[y].size() && rows[y][x] == '#';
        };
        for (std::size_t y = 0; y < 12; ++y)
            for (std::size_t x = 0; x < 13; ++x) {
                overlap += inkAt(glyph, x, y) && inkAt(record, x, y);
                inkGlyph += inkAt(glyph, x, y);
                inkRecord += inkAt(record, x, y);
            }

        const GlyphOverlap o =
            compareGlyph(encodeGlyph(test::drawGlyph(glyph, Ink, Paper), PaperColour), table, 3);
        ASSERT_EQ(o.overlap, overlap) << "trial " << trial;
        ASSERT_EQ(o.inkGlyph, inkGlyph) << "trial " << trial;
        ASSERT_EQ(o.inkRecord, inkRecord) << "trial " << trial;
        ASSERT_EQ(table[o.codeAt], -77) << "trial " << trial;

        // Asked for a score, the walk may stop early, but only for a record that cannot reach it.
        const int required = pick(1, 100);
        const GlyphOverlap early =
            compareGlyph(encodeGlyph(test::drawGlyph(glyph, Ink, Paper), PaperColour), table, 3,
                         required, inkRecord);
        const bool reaches = glyphScore(overlap, inkGlyph, inkRecord) >= required;
        ASSERT_EQ(early.complete, reaches) << "trial " << trial << ", score " << required;
        if (early.complete) {
            ASSERT_EQ(early.overlap, overlap) << "trial " << trial;
        }
    }
}

TEST(TextRecogGlyphs, FindGlyphStartAndEnd) {
    // One-row pictures: '#' ink. Start answers the empty column before the next glyph once an
    // empty column has been passed; end answers the first empty column.
    struct Case {
        const char* columns;
        int start;
        int glyphStart;
        int glyphEnd;
    };
    const Case cases[] = {
        {"..##..#.", 0, 1, 0},  {"..##..#.", 1, 1, 1}, {"..##..#.", 2, 5, 4}, {"..##..#.", 3, 5, 4},
        {"..##..#.", 6, -1, 7}, {"##.#", 0, 2, 2},     {"####", 0, -1, -1},   {"....", 0, -1, 0},
        {"..##", 2, -1, -1},    {".#", -3, 0, 0},      {".#..", 9, -1, -1},
    };
    for (const Case& c : cases) {
        const Image row = test::drawGlyph({c.columns}, Ink, Paper);
        const int w = row.width();
        EXPECT_EQ(TextRecog::FindGlyphStart(row, w, 1, c.start, InkColour), c.glyphStart)
            << c.columns << " from " << c.start;
        EXPECT_EQ(TextRecog::FindGlyphEnd(row, w, 1, c.start, InkColour), c.glyphEnd)
            << c.columns << " from " << c.start;
    }
    // A column holds ink when any of its rows does; sizes past the picture are cut to it.
    const Image tall = test::drawGlyph({"....", "..#.", "...."}, Ink, Paper);
    EXPECT_EQ(TextRecog::FindGlyphStart(tall, 50, 50, 0, InkColour), 1);
    EXPECT_EQ(TextRecog::FindGlyphEnd(tall, 50, 50, 2, InkColour), 3);
    // Only the given rows count.
    EXPECT_EQ(TextRecog::FindGlyphStart(tall, 4, 1, 0, InkColour), -1);
}

TEST(TextRecogNumbers, ToNumber) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"-12", -12},
        {"12-", 12},
        {"1.5", 15},
        {"", 0},
        {"...", 0},
        {"R4a2nk", 42},
        {"007", 7},
        {"2147483647", 2147483647},
        {"99999999999", std::numeric_limits<std::int32_t>::max()},
        {"-99999999999", -std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextRecog::ToNumber(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
} // namespace spw

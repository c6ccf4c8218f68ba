#include "tools/artgen/GlyphFonts.h"

#include <gtest/gtest.h>

#include <set>

namespace spw::art {
namespace {

// The two glyph records the recogniser's table is built around, run for run (rows ended by 0).
TEST(GlyphFonts, TheTwoPrintedRecordsAreGlyphsOfOurFonts) {
    const std::vector<int> tokenZero = {3, 3, 3, 0, 2, 2, 2, 1, 2, 0, 2, 1, 3, 2, 1, 0, 2, 1, 3,
                                        2, 1, 0, 1, 2, 4, 1, 1, 0, 1, 2, 4, 1, 1, 0, 1, 2, 4, 1,
                                        1, 0, 2, 1, 3, 2, 1, 0, 2, 2, 2, 2, 1, 0, 3, 4, 2, 0};
    const std::vector<int> coinFive = {
        1, 4, 2, 0, 1, 1, 5, 0, 1, 1, 5, 0, 1, 1, 5, 0, 1, 1, 2, 1, 2, 0, 1, 1, 1, 2, 2, 0,
        1, 1, 2, 2, 1, 0, 4, 2, 1, 0, 4, 2, 1, 0, 4, 2, 1, 0, 4, 2, 1, 0, 1, 1, 2, 2, 1, 0,
        1, 1, 2, 2, 1, 0, 1, 1, 2, 2, 1, 0, 1, 1, 2, 1, 2, 0, 1, 4, 2, 0, 2, 2, 3, 0};
    ASSERT_EQ(tokenFont().id, 2001);
    ASSERT_EQ(coinFont().id, 2005);
    ASSERT_NE(findGlyph(tokenFont(), '0'), nullptr);
    ASSERT_NE(findGlyph(coinFont(), '5'), nullptr);
    EXPECT_EQ(glyphRuns(*findGlyph(tokenFont(), '0')), tokenZero);
    EXPECT_EQ(glyphRuns(*findGlyph(coinFont(), '5')), coinFive);
}

// Every glyph must be one the reader can cut out whole: ink in its first and last row and
// column, no empty column inside (it would split the glyph), and sizes in the font's ranges.
TEST(GlyphFonts, EveryGlyphCutsOutWholeAndFitsItsFont) {
    struct Case {
        const BitmapFont* font;
        int minRows, maxRows, minWidth, maxWidth; // width with the two empty columns
        std::string characters;
    };
    const Case cases[] = {
        {&tokenFont(), 9, 13, 6, 10, "0123456789"},
        {&betFont(), 16, 18, 5, 7, "0123456789"},
        {&coinFont(), 16, 18, 5, 7, "0123456789"},
        {&rankFont(), 8, 10, 4, 10, "0123456789Rankr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font->use);
        std::string have;
        std::set<std::vector<std::string>> shapes;
        for (const BitmapGlyph& g : c.font->glyphs) {
            SCOPED_TRACE(std::string(1, g.ch));
            have += g.ch;
            EXPECT_TRUE(shapes.insert(g.rows).second) << "two characters share one shape";
            const int rows = static_cast<int>(g.rows.size());
            const int width = static_cast<int>(g.rows[0].size());
            EXPECT_GE(rows, c.minRows);
            EXPECT_LE(rows, c.maxRows);
            EXPECT_GE(width + 2, c.minWidth);
            EXPECT_LE(width + 2, c.maxWidth);
            EXPECT_LE(g.top + rows, c.font->lineHeight);
            for (const std::string& r : g.rows)
                EXPECT_EQ(static_cast<int>(r.size()), width);
            EXPECT_NE(g.rows.front().find('#'), std::string::npos);
            EXPECT_NE(g.rows.back().find('#'), std::string::npos);
            for (int col = 0; col < width; ++col) {
                bool inked = false;
                for (const std::string& r : g.rows)
                    inked |= r[col] == '#';
                EXPECT_TRUE(inked) << "column " << col << " is empty";
            }
        }
        EXPECT_EQ(have, c.characters);
    }
}

TEST(GlyphFonts, NeighbouringGlyphsShareOneEmptyColumn) {
    const BitmapFont& f = coinFont();
    const std::vector<PlacedGlyph> placed = layoutText(f, "105");
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].x, 0);
    EXPECT_EQ(placed[1].x, 4); // '1' is 3 wide: its right empty column is the next one's left
    EXPECT_EQ(placed[2].x, 10);
    EXPECT_EQ(textColumns(f, "105"), 17);
    Image line = Image::trueColour(20, f.lineHeight, f.background);
    drawText(line, f, "105", 0, 0);
    for (const int emptyColumn : {0, 4, 10, 16})
        for (int y = 0; y < f.lineHeight; ++y)
            EXPECT_EQ(line.pixel(emptyColumn, y), f.background) << emptyColumn << "," << y;
    EXPECT_EQ(line.pixel(1, 0), f.background); // '1' starts ".##"
    EXPECT_EQ(line.pixel(2, 0), f.ink);
}

} // namespace
} // namespace spw::art

#include "vision/TemplateMatch.h"

#include "tests/support/Pictures.h"
#include "vision/Capture.h"

#include <gtest/gtest.h>

namespace spw {
namespace {

TEST(TemplateMatch, FindsTheFirstOccurrenceInRowMajorOrder) {
    const Image tmpl = test::noise(4, 3, 5);
    struct Case {
        const char* name;
        std::vector<Point> placed; // top-left corners
        Point expected;            // centre
    };
    const Case cases[] = {
        {"rows come first", {{10, 5}, {3, 7}}, {12, 6}},
        {"then columns", {{10, 5}, {3, 5}}, {5, 6}},
        {"at the origin", {{0, 0}}, {2, 1}},
        {"at the far corner", {{36, 27}}, {38, 28}},
    };
    for (const Case& c : cases) {
        Image image = Image::trueColour(40, 30, makePixel(1, 2, 3));
        for (const Point p : c.placed)
            test::paste(image, tmpl, p.x, p.y);
        Point centre;
        ASSERT_TRUE(MatchTemplate(image, tmpl, centre)) << c.name;
        EXPECT_EQ(centre, c.expected) << c.name;
    }
}

TEST(TemplateMatch, CentreTruncatesAndSizesDecidePositions) {
    const struct {
        int side;
        Point centre;
    } cases[] = {{19, {9, 9}}, {20, {10, 10}}};
    for (const auto& c : cases) {
        Image image = Image::trueColour(40, 40, makePixel(1, 2, 3));
        const Image tmpl = test::noise(c.side, c.side);
        test::paste(image, tmpl, 0, 0);
        Point centre;
        ASSERT_TRUE(MatchTemplate(image, tmpl, centre));
        EXPECT_EQ(centre, c.centre);
    }
    // A template of the image's own size is tested once; a larger one never.
    const Image same = test::noise(7, 5);
    Point centre{-1, -1};
    EXPECT_TRUE(MatchTemplate(same, same, centre));
    EXPECT_EQ(centre, (Point{3, 2}));
    Point untouched{-5, -5};
    EXPECT_FALSE(MatchTemplate(same, test::noise(8, 5), untouched));
    EXPECT_FALSE(MatchTemplate(same, test::noise(7, 6), untouched));
    EXPECT_FALSE(MatchTemplate(Image(), same, untouched));
    EXPECT_EQ(untouched, (Point{-5, -5}));
}

TEST(TemplateMatch, ToleranceAppliesPerChannelOnTrueColourOnly) {
    const Pixel t = makePixel(100, 100, 100);
    struct Case {
        int tolerance;
        Pixel imagePixel;
        bool matches;
    };
    // (blue, green, red) = (125, 75, 100) is within 25; (126, 100, 100) is not.
    const Case cases[] = {
        {25, makePixel(100, 75, 125), true},
        {25, makePixel(100, 100, 126), false},
        {0, makePixel(100, 100, 100), true},
        {0, makePixel(100, 100, 101), false},
    };
    for (const Case& c : cases) {
        const Image tmpl = Image::trueColour(1, 1, t);
        const Image image = Image::trueColour(1, 1, c.imagePixel);
        ScopedMatchTolerance tolerance(c.tolerance);
        Point centre;
        EXPECT_EQ(MatchTemplate(image, tmpl, centre), c.matches) << c.tolerance;
    }
    // A palette picture must match exactly, whatever the tolerance.
    Image palette = Image::palette(1, 1, {makePixel(100, 75, 125)});
    ScopedMatchTolerance tolerance(25);
    Point centre;
    EXPECT_FALSE(MatchTemplate(palette, Image::trueColour(1, 1, t), centre));
    EXPECT_TRUE(MatchTemplate(palette, Image::trueColour(1, 1, makePixel(100, 75, 125)), centre));
}

TEST(TemplateMatch, PartialMatchSpendsASinglePrecisionMissBudget) {
    EXPECT_EQ(MissBudget(15, 23, 23), 79); // 15 / 100 * 529 = 79.35
    EXPECT_EQ(MissBudget(0, 23, 23), 0);
    EXPECT_EQ(MissBudget(100, 19, 19), 361);

    const Image tmpl = test::noise(23, 23, 3);
    for (const int misses : {0, 1, 79, 80}) {
        Image image = Image::trueColour(40, 40, makePixel(1, 2, 3));
        test::paste(image, tmpl, 9, 11);
        for (int i = 0; i < misses; ++i) // spoil `misses` pixels of the occurrence
            image.setPixel(9 + i % 23, 11 + i / 23,
                           image.pixel(9 + i % 23, 11 + i / 23) ^ 0x808080u);
        Point centre{-1, -1};
        const bool found = MatchTemplatePartial(image, tmpl, 15, centre);
        EXPECT_EQ(found, misses <= 79) << misses;
        if (found) {
            EXPECT_EQ(centre, (Point{20, 22})) << misses;
        }
        EXPECT_EQ(MatchTemplate(image, tmpl, centre), misses == 0) << misses;
    }
}

} // namespace
} // namespace spw

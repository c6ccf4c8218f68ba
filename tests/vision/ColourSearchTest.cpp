#include "vision/ColourSearch.h"

#include "vision/Capture.h"
#include "vision/TwoColourRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace spw {
namespace {

constexpr Pixel Ink = makePixel(255, 0, 0);

Image withInkAt(std::initializer_list<Point> points, int side = 12) {
    Image image = Image::trueColour(side, side, makePixel(0, 0, 0));
    for (const Point p : points)
        image.setPixel(p.x, p.y, Ink);
    return image;
}

TEST(ColourSearch, FindColorPixelModesAndDirections) {
    struct Case {
        const char* name;
        std::initializer_list<Point> ink;
        int mode, direction;
        Point expected;
    };
    const Case cases[] = {
        {"first row, down", {{2, 5}, {7, 1}}, ScanFirstRow, 0, {7, 1}},
        {"first row, up", {{2, 5}, {7, 1}}, ScanFirstRow, 1, {2, 5}},
        {"smallest x", {{2, 5}, {7, 1}}, ScanExtremeColumn, 0, {2, 5}},
        {"largest x", {{2, 5}, {7, 1}}, ScanExtremeColumn, 1, {7, 1}},
        {"smallest x, equal x", {{4, 2}, {4, 6}}, ScanExtremeColumn, 0, {4, 2}},
        {"largest x, equal x", {{4, 2}, {4, 6}}, ScanExtremeColumn, 1, {4, 2}},
        {"leftmost in the row", {{6, 3}, {1, 3}}, ScanFirstRow, 1, {1, 3}},
        {"unknown mode", {{2, 5}}, 2, 0, {-1, -1}},
        {"unknown direction", {{2, 5}}, ScanFirstRow, 2, {-1, -1}},
    };
    for (const Case& c : cases) {
        Point found{9, 9};
        const bool ok = FindColorPixel(withInkAt(c.ink), colourFromPixel(Ink), {0, 0, 12, 12},
                                       c.mode, c.direction, false, found);
        EXPECT_EQ(found, c.expected) << c.name;
        EXPECT_EQ(ok, c.expected.x != -1) << c.name;
    }
}

TEST(ColourSearch, FindColorPixelRectangleRules) {
    const Colour red = colourFromPixel(Ink);
    Point found;
    // Exclusive: column and row 10 are outside (0, 0, 10, 10); inclusive takes them in.
    EXPECT_FALSE(
        FindColorPixel(withInkAt({{10, 10}}), red, {0, 0, 10, 10}, ScanFirstRow, 0, false, found));
    EXPECT_EQ(found, (Point{-1, -1}));
    EXPECT_TRUE(
        FindColorPixel(withInkAt({{10, 10}}), red, {0, 0, 10, 10}, ScanFirstRow, 0, true, found));
    EXPECT_EQ(found, (Point{10, 10}));
    // An inclusive area reaching beyond the picture stops at its edge.
    EXPECT_TRUE(
        FindColorPixel(withInkAt({{11, 11}}), red, {0, 0, 11, 11}, ScanFirstRow, 0, true, found));
    // An area starting at the right or bottom edge searches nothing and leaves the point alone.
    found = {5, 5};
    EXPECT_FALSE(
        FindColorPixel(withInkAt({{11, 11}}), red, {12, 0, 20, 12}, ScanFirstRow, 0, false, found));
    EXPECT_FALSE(
        FindColorPixel(withInkAt({{11, 11}}), red, {0, 12, 12, 20}, ScanFirstRow, 0, false, found));
    EXPECT_EQ(found, (Point{5, 5}));
}

TEST(ColourSearch, FindColorPixelUsesMatchToleranceOnTrueColourOnly) {
    Image image = Image::trueColour(3, 1, makePixel(0, 0, 0));
    image.setPixel(2, 0, makePixel(230, 10, 0));
    Point found;
    EXPECT_FALSE(
        FindColorPixel(image, colourFromPixel(Ink), {0, 0, 3, 1}, ScanFirstRow, 0, false, found));
    {
        ScopedMatchTolerance tolerance(25);
        EXPECT_TRUE(FindColorPixel(image, colourFromPixel(Ink), {0, 0, 3, 1}, ScanFirstRow, 0,
                                   false, found));
    }
    EXPECT_EQ(matchTolerance(), 0);
    Image palette = Image::palette(3, 1, {makePixel(0, 0, 0), makePixel(230, 10, 0)});
    palette.setPixel(2, 0, makePixel(230, 10, 0));
    ScopedMatchTolerance tolerance(25);
    EXPECT_FALSE(
        FindColorPixel(palette, colourFromPixel(Ink), {0, 0, 3, 1}, ScanFirstRow, 0, false, found));
}

TEST(ColourSearch, CountColorPixelsBoundsAreInclusive) {
    const Colour gold = makeColour(0, 203, 255);
    Image image = Image::trueColour(4, 1, makePixel(0, 203, 255));
    image.setPixel(1, 0, makePixel(0, 203, 230)); // blue 230: counted
    image.setPixel(2, 0, makePixel(0, 203, 229)); // blue 229: not
    image.setPixel(3, 0, makePixel(25, 178, 255));
    EXPECT_EQ(CountColorPixels(image, gold, 25), 3);
    EXPECT_EQ(CountColorPixels(image, gold, 0), 1);
    EXPECT_EQ(CountColorPixels(Image(), gold, 25), 0);
}

TEST(ColourSearch, MakeTwoColorBitmapSplitsInkFromBackground) {
    Image source = Image::trueColour(3, 1, makePixel(10, 10, 10));
    source.setPixel(1, 0, makePixel(0, 190, 240));
    Image two;
    EXPECT_TRUE(MakeTwoColorBitmap(source, makeColour(0, 203, 255), 0, two, 25));
    EXPECT_EQ(two.pixel(0, 0), 0u);
    EXPECT_EQ(two.pixel(1, 0), makePixel(0, 203, 255));

    // No ink: false and an all-background picture. The result may replace the source.
    EXPECT_FALSE(
        MakeTwoColorBitmap(source, makeColour(255, 255, 255), makeColour(1, 2, 3), source, 25));
    EXPECT_EQ(source, Image::trueColour(3, 1, makePixel(1, 2, 3)));
    EXPECT_FALSE(MakeTwoColorBitmap(Image(), 0, 0, two, 25));
    EXPECT_TRUE(two.empty());
}

TEST(ColourSearch, MakeTwoColorBitmapAgreesWithThePerChannelRuleAtEveryWidthAndTolerance) {
    // Pixels a few steps from the ink in each channel, with rubbish in the unused byte; widths
    // around the four pixels the fast path takes at once; tolerances at and beyond a byte's range.
    const Pixel ink = makePixel(200, 3, 128), background = makePixel(7, 8, 9);
    const int tolerances[] = {INT_MIN, -1, 0, 1, 2, 25, 254, 255, 256, INT_MAX};
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int width = 1; width <= 9; ++width)
        for (const int tolerance : tolerances) {
            Image source = Image::trueColour(width, 3);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x) {
                    const auto near = [&](int channel) {
                        const int step = static_cast<int>(next() >> 16) % 7 - 3;
                        return std::clamp(channel + step * (1 + static_cast<int>(next() >> 29)), 0,
                                          255);
                    };
                    const Pixel p = (next() >> 20) % 5 == 0
                                        ? (next() & PixelRgbMask)
                                        : makePixel(near(pixelRed(ink)), near(pixelGreen(ink)),
                                                    near(pixelBlue(ink)));
                    source.row(y)[x] = p | (next() & ~PixelRgbMask);
                }
            Image two;
            bool expectInk = false;
            const bool anyInk = MakeTwoColorBitmap(source, colourFromPixel(ink),
                                                   colourFromPixel(background), two, tolerance);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x) {
                    const Pixel p = source.pixel(x, y);
                    const bool isInk = std::abs(pixelRed(p) - pixelRed(ink)) <= tolerance &&
                                       std::abs(pixelGreen(p) - pixelGreen(ink)) <= tolerance &&
                                       std::abs(pixelBlue(p) - pixelBlue(ink)) <= tolerance;
                    expectInk = expectInk || isInk;
                    ASSERT_EQ(two.pixel(x, y), isInk ? ink : background)
                        << "width " << width << ", tolerance " << tolerance << ", at " << x;
                }
            EXPECT_EQ(anyInk, expectInk) << "width " << width << ", tolerance " << tolerance;
        }
}

TEST(ColourSearch, EveryTwoColourKernelFollowsThePerChannelRule) {
    // Rows of every length around the four pixels the SSE2 kernel takes at once, each pixel near
    // the ink or anywhere: the kernels MakeTwoColorBitmap does not pick on this processor are
    // checked here.
    const Pixel ink = makePixel(40, 250, 6), background = makePixel(1, 1, 1);
    const int tolerances[] = {INT_MIN, -1, 0, 3, 255, 256, INT_MAX};
    std::uint32_t seed = 777;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (const twocolour::RowKernel* kernel : twocolour::supportedKernels())
        for (int width = 0; width <= 13; ++width)
            for (const int tolerance : tolerances) {
                std::vector<Pixel> in(static_cast<std::size_t>(width));
                for (Pixel& p : in)
                    p = (next() >> 20) % 3 == 0 ? next() : (ink ^ ((next() >> 28) * 0x010101u));
                std::vector<Pixel> out(in.size()), expected(in.size());
                const bool anyInk =
                    kernel->paintRow(in.data(), out.data(), width, ink, background, tolerance);
                bool expectInk = false;
                for (std::size_t x = 0; x < in.size(); ++x) {
                    const Pixel p = in[x];
                    const bool isInk = std::abs(pixelRed(p) - pixelRed(ink)) <= tolerance &&
                                       std::abs(pixelGreen(p) - pixelGreen(ink)) <= tolerance &&
                                       std::abs(pixelBlue(p) - pixelBlue(ink)) <= tolerance;
                    expectInk = expectInk || isInk;
                    expected[x] = isInk ? ink : background;
                }
                EXPECT_EQ(out, expected) << kernel->name << ", width " << width;
                EXPECT_EQ(anyInk, expectInk) << kernel->name << ", width " << width;
            }
}

TEST(ColourSearch, MarkRectDrawsAClosedGreenOutline) {
    Image image = Image::trueColour(6, 6, makePixel(0, 0, 0));
    MarkRect(image, {1, 1, 3, 4});
    const Pixel green = makePixel(0, 255, 0);
    int marked = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool onOutline = (x >= 1 && x <= 3 && (y == 1 || y == 4)) ||
                                   (y >= 1 && y <= 4 && (x == 1 || x == 3));
            EXPECT_EQ(image.pixel(x, y) == green, onOutline) << x << "," << y;
            marked += onOutline;
        }
    EXPECT_EQ(marked, 10);
    MarkRect(image, {-10, -10, 100000, 100000}); // clipped, never out of bounds
    EXPECT_EQ(image.pixel(2, 2), 0u);
}

} // namespace
} // namespace spw

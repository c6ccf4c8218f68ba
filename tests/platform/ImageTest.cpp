#include "platform/Image.h"

#include <gtest/gtest.h>

namespace spw {
namespace {

TEST(Image, FactoriesRefuseSidesOutsideTheAcceptedRange) {
    EXPECT_TRUE(Image::trueColour(0, 5).empty());
    EXPECT_TRUE(Image::trueColour(5, -1).empty());
    EXPECT_TRUE(Image::trueColour(Image::MaxSide + 1, 1).empty());
    EXPECT_FALSE(Image::trueColour(Image::MaxSide, 1).empty());
    EXPECT_TRUE(Image::palette(2, 2, {}).empty());
}

TEST(Image, CropCopiesInclusiveRectangleAndReadsBlackOutside) {
    Image image = Image::trueColour(4, 3, makePixel(10, 20, 30));
    image.setPixel(3, 2, makePixel(1, 2, 3));
    const Image crop = image.crop({2, 1, 5, 3}); // 4 x 3, reaching beyond both edges
    ASSERT_EQ(crop.size(), (Size{4, 3}));
    EXPECT_EQ(crop.pixel(0, 0), makePixel(10, 20, 30));
    EXPECT_EQ(crop.pixel(1, 1), makePixel(1, 2, 3));
    EXPECT_EQ(crop.pixel(2, 0), 0u);
    EXPECT_EQ(crop.pixel(0, 2), 0u);
    EXPECT_EQ(image.crop({-3, -3, -1, -1}), Image::trueColour(3, 3));
    EXPECT_TRUE(image.crop({2, 2, 1, 2}).empty());
}

TEST(Image, EqualPicturesHaveTheSameSizeAndColoursWhateverTheUnusedByteOrTheKind) {
    const Pixel grey = makePixel(90, 90, 90);
    const Image base = Image::trueColour(5, 3, grey);
    Image unusedByte = base;
    unusedByte.pixels()[7] |= 0xFF000000u;
    Image lastPixel = base;
    lastPixel.setPixel(4, 2, makePixel(90, 90, 91));
    Image firstOfARow = base;
    firstOfARow.setPixel(0, 1, 0);
    const Image palette = Image::palette(5, 3, {0, grey}, 1);
    struct Case {
        const char* name;
        const Image& other;
        bool equal;
    };
    const Image wider = Image::trueColour(6, 3, grey);
    const Image flipped = Image::trueColour(3, 5, grey);
    const Case cases[] = {
        {"the unused byte", unusedByte, true},
        {"the last pixel", lastPixel, false},
        {"a row's first pixel", firstOfARow, false},
        {"a palette picture", palette, true},
        {"wider", wider, false},
        {"the sides swapped", flipped, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base == c.other, c.equal) << c.name;
        EXPECT_EQ(c.other == base, c.equal) << c.name;
    }
}

TEST(Image, PaletteSetPixelStoresNearestEntry) {
    Image image =
        Image::palette(2, 1, {makePixel(0, 0, 0), makePixel(250, 0, 0), makePixel(0, 0, 250)});
    image.setPixel(0, 0, makePixel(200, 30, 10));
    image.setPixel(1, 0, makePixel(5, 5, 5));
    EXPECT_EQ(image.pixel(0, 0), makePixel(250, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), makePixel(0, 0, 0));
    EXPECT_EQ(image.toTrueColour().pixel(0, 0), makePixel(250, 0, 0));
}

TEST(Image, ColourAndPixelConvertBothWays) {
    EXPECT_EQ(makeColour(0, 203, 255), 0xFFCB00u);
    EXPECT_EQ(pixelFromColour(0xFFCB00u), makePixel(0, 203, 255));
    EXPECT_EQ(colourFromPixel(makePixel(36, 35, 35)), 0x232324u);
}

} // namespace
} // namespace spw

// The tools' and tests' PNG module: a picture comes back pixel for pixel from memory and from a
// file, and broken or lying files are refused with a reason instead of being decoded.

#include "tools/common/PngFile.h"

#include "tests/support/Pictures.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spw {
namespace {

using test::ScratchFolder;

TEST(PngFile, APictureComesBackPixelForPixel) {
    const Image picture = test::noise(37, 23, 5);
    const std::vector<std::uint8_t> bytes = encodePng(picture);
    ASSERT_TRUE(hasPngSignature(bytes));
    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE(readPngHeader(bytes, width, height));
    EXPECT_EQ(width, 37u);
    EXPECT_EQ(height, 23u);
    std::string error;
    EXPECT_EQ(decodePng(bytes, error), picture) << error;

    // A palette picture is written as its colours.
    const Image palette = Image::palette(3, 2, {makePixel(1, 2, 3), makePixel(200, 100, 50)}, 1);
    EXPECT_EQ(decodePng(encodePng(palette), error), palette.toTrueColour()) << error;

    const ScratchFolder folder;
    const std::string path = folder.file("picture.png");
    ASSERT_TRUE(writePngFile(picture, path, error)) << error;
    EXPECT_EQ(ScratchFolder::read(path), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(readPngFile(path), picture);
}

TEST(PngFile, RefusesWhatItCannotDecodeSayingWhy) {
    const std::vector<std::uint8_t> good = encodePng(test::noise(16, 16, 2));
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 20);
    std::vector<std::uint8_t> taller = good; // the header says 17 rows; the data holds 16
    taller[23] = 17;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"nothing", {}, "not a readable PNG file (no image header)"},
        {"the signature alone", {good.begin(), good.begin() + 8}, "no image header"},
        {"a BMP",
         {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "not a readable PNG file"},
        {"cut short", truncated, "broken PNG data"},
        {"a header that lies", taller, "not a readable PNG file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(decodePng(c.bytes, error).empty()) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }

    const ScratchFolder folder;
    std::string error;
    EXPECT_TRUE(readPngFile(folder.file("missing.png"), error).empty());
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    EXPECT_FALSE(writePngFile(test::noise(4, 4), folder.file("no/such/folder/out.png"), error));
    EXPECT_NE(error.find("out.png: cannot write the PNG file"), std::string::npos) << error;
    EXPECT_FALSE(writePngFile(Image(), folder.file("empty.png"), error));
    EXPECT_NE(error.find("nothing to write"), std::string::npos) << error;
}

} // namespace
} // namespace spw

#include "platform/BmpFile.h"

#include "tests/support/Pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace spw {
namespace {

// A BMP assembled by hand, so that layouts the program never writes can be read.
struct RawBmp {
    int width = 2, height = 2, bpp = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint8_t> palette; // 4 bytes an entry
    std::vector<std::uint8_t> pixels;  // already padded rows, in storage order
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> b;
        const auto put = [&](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        const std::uint32_t offset = 54 + static_cast<std::uint32_t>(palette.size());
        b.push_back('B');
        b.push_back('M');
        put(offset + static_cast<std::uint32_t>(pixels.size()), 4);
        put(0, 4);
        put(offset, 4);
        put(40, 4);
        put(static_cast<std::uint32_t>(width), 4);
        put(static_cast<std::uint32_t>(height), 4);
        put(1, 2);
        put(static_cast<std::uint32_t>(bpp), 2);
        put(compression, 4);
        put(static_cast<std::uint32_t>(pixels.size()), 4);
        put(0, 4);
        put(0, 4);
        put(static_cast<std::uint32_t>(palette.size() / 4), 4);
        put(0, 4);
        b.insert(b.end(), palette.begin(), palette.end());
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};

TEST(BmpFile, RoundTripsTrueColourAndPalettePictures) {
    for (const int width : {1, 3, 4, 5, 19}) {
        const Image picture = test::noise(width, 7, static_cast<std::uint32_t>(width));
        std::string error;
        const auto bytes = encodeBmp(picture);
        EXPECT_EQ(bytes.size(), 54u + ((width * 3 + 3) / 4 * 4) * 7u);
        EXPECT_EQ(decodeBmp(bytes, error), picture) << error;
    }
    Image palette = Image::palette(3, 2, {makePixel(0, 0, 0), makePixel(9, 8, 7)});
    palette.setPixel(1, 1, makePixel(9, 8, 7));
    std::string error;
    const Image back = decodeBmp(encodeBmp(palette), error);
    EXPECT_TRUE(back.isPalette());
    EXPECT_EQ(back, palette);
}

TEST(BmpFile, ReadsEveryStoredLayout) {
    struct Case {
        const char* name;
        RawBmp raw;
        Pixel topLeft, topRight, bottomLeft;
    };
    const Pixel red = makePixel(255, 0, 0), blue = makePixel(0, 0, 255),
                white = makePixel(255, 255, 255);
    const std::vector<std::uint8_t> twoColours = {0, 0, 255, 0, 255, 0, 0, 0}; // red, blue (BGRA)
    const Case cases[] = {
        // 24 bits, bottom-up: the first stored row is the bottom one. Rows pad to 8 bytes.
        {"24 bottom-up",
         {2, 2, 24, 0, {}, {255, 255, 255, 0, 0, 0, 0, 0, /**/ 0, 0, 255, 255, 0, 0, 0, 0}},
         red,
         blue,
         white},
        {"24 top-down",
         {2, -2, 24, 0, {}, {0, 0, 255, 255, 0, 0, 0, 0, /**/ 255, 255, 255, 0, 0, 0, 0, 0}},
         red,
         blue,
         white},
        {"32 bottom-up",
         {2, 2, 32, 0, {}, {255, 255, 255, 0, 0, 0, 0, 0, /**/ 0, 0, 255, 0, 255, 0, 0, 0}},
         red,
         blue,
         white},
        {"8 palette", {2, 2, 8, 0, twoColours, {1, 0, 0, 0, /**/ 0, 1, 0, 0}}, red, blue, blue},
        {"4 palette",
         {2, 2, 4, 0, twoColours, {0x10, 0, 0, 0, /**/ 0x01, 0, 0, 0}},
         red,
         blue,
         blue},
        {"1 palette",
         {2, 2, 1, 0, twoColours, {0x80, 0, 0, 0, /**/ 0x40, 0, 0, 0}},
         red,
         blue,
         blue},
    };
    for (const Case& c : cases) {
        std::string error;
        const Image image = decodeBmp(c.raw.bytes(), error);
        ASSERT_EQ(image.size(), (Size{2, 2})) << c.name << ": " << error;
        EXPECT_EQ(image.pixel(0, 0), c.topLeft) << c.name;
        EXPECT_EQ(image.pixel(1, 0), c.topRight) << c.name;
        EXPECT_EQ(image.pixel(0, 1), c.bottomLeft) << c.name;
        EXPECT_EQ(image.isPalette(), c.raw.bpp <= 8) << c.name;
    }
}

TEST(BmpFile, RejectsMalformedFilesWithAReason) {
    RawBmp good{2, 2, 24, 0, {}, std::vector<std::uint8_t>(16, 0)};
    const auto valid = good.bytes();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    auto patched = [&](std::size_t at, std::uint32_t value) {
        auto b = valid;
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return b;
    };
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"no signature",
         [&] {
             auto b = valid;
             b[0] = 'X';
             return b;
         }(),
         "no BM signature"},
        {"truncated pixels", std::vector<std::uint8_t>(valid.begin(), valid.end() - 1),
         "truncated"},
        {"zero width", patched(18, 0), "zero or negative"},
        {"negative width", patched(18, 0xFFFFFFFEu), "zero or negative"},
        {"huge width", patched(18, 16385), "larger than 16384"},
        {"huge height", patched(22, 0x7FFFFFFFu), "larger than 16384"},
        {"most negative height", patched(22, 0x80000000u), "larger than 16384"},
        {"data offset beyond file", patched(10, 0xFFFFFFF0u), "truncated"},
        {"run-length", patched(30, 1), "compressed"},
        {"odd depth",
         [&] {
             auto b = valid;
             b[28] = 7;
             return b;
         }(),
         "bit depth"},
        {"header size", patched(14, 1000), "header size"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(decodeBmp(c.bytes, error).empty()) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(BmpFile, FileErrorsNameTheFileAndWritesReplaceWholeFiles) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("spw-bmp-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "a.bmp").string();

    std::string error;
    EXPECT_TRUE(readBmpFile(path, error).empty());
    EXPECT_NE(error.find(path), std::string::npos);

    std::ofstream(path, std::ios::binary) << "BM short";
    EXPECT_TRUE(readBmpFile(path, error).empty());
    EXPECT_NE(error.find("a.bmp: too short"), std::string::npos) << error;

    const Image picture = test::noise(5, 4);
    ASSERT_TRUE(writeBmpFile(picture, path));
    EXPECT_EQ(readBmpFile(path, error), picture);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1); // no temporary left
    EXPECT_FALSE(writeBmpFile(picture, (dir / "missing" / "b.bmp").string()));
    EXPECT_FALSE(writeBmpFile(Image(), path));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace spw

// The tools' and tests' PNG module: a picture comes back pixel for pixel from memory and from a
// file, and broken or lying files are refused with a reason instead of being decoded.

#include "tools/common/PngFile.h"

#include "platform/BmpFile.h"

#include "tests/support/Pictures.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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
    EXPECT_NE(error.find("out.png: cannot make a temporary file beside it"), std::string::npos)
        << error;
    EXPECT_FALSE(writePngFile(Image(), folder.file("empty.png"), error));
    EXPECT_NE(error.find("nothing to write"), std::string::npos) << error;
}

// A picture written where a device, a FIFO or a folder is, or onto a full disk: refused with a
// reason, whatever was there left as it was (a device node is never removed), no wait on a FIFO
// and nothing left behind.
#ifndef _WIN32 // device nodes, FIFOs and the file-size limit; Windows' refusals: FilesWindowsTest
TEST(PngFile, AFailedWriteLeavesTheTargetAsItWas) {
    const ScratchFolder folder;
    const Image picture = test::noise(64, 64, 3);
    // A copy of /dev/full: every write to it fails with "no space left".
    ASSERT_EQ(::mknod(folder.file("full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0)
        << "making a device node needs root";
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.file("folder").c_str(), 0700), 0);
    struct Case {
        const char* name;
        mode_t type;
        const char* reason;
    };
    for (const Case& c : {Case{"full", S_IFCHR, "is a device"}, Case{"fifo", S_IFIFO, "is a FIFO"},
                          Case{"folder", S_IFDIR, "is a folder"}}) {
        std::string error;
        EXPECT_FALSE(writePngFile(picture, folder.file(c.name), error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        struct stat st {};
        ASSERT_EQ(::lstat(folder.file(c.name).c_str(), &st), 0) << c.name << " is gone";
        EXPECT_EQ(st.st_mode & S_IFMT, c.type) << c.name;
    }

    // A full disk, as the file-size limit makes one, in a child that alone gets the limit.
    const std::string old = folder.file("old.png");
    ASSERT_TRUE(writePngFile(test::noise(2, 2), old));
    const std::string before = ScratchFolder::read(old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        ::_exit(!writePngFile(picture, old, error) &&
                        error.find("old.png: could not write") != std::string::npos
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail";
    EXPECT_EQ(ScratchFolder::read(old), before);
    EXPECT_EQ(folder.listing(), "fifo folder full old.png");
}
#endif

// The name's extension chooses the format, in any case; a name that says neither is refused and
// nothing is written.
TEST(PngFile, APictureFileIsWrittenInTheFormatItsNameSays) {
    const ScratchFolder folder;
    const Image picture = test::noise(5, 3, 9);
    std::string error;
    for (const char* name : {"a.png", "b.PNG"}) {
        ASSERT_TRUE(writePictureFile(picture, folder.file(name), error)) << error;
        EXPECT_EQ(readPngFile(folder.file(name)), picture) << name;
    }
    for (const char* name : {"c.bmp", "d.Bmp"}) {
        ASSERT_TRUE(writePictureFile(picture, folder.file(name), error)) << error;
        EXPECT_EQ(ScratchFolder::read(folder.file(name)).substr(0, 2), "BM") << name;
        EXPECT_EQ(readBmpFile(folder.file(name), error), picture) << name << ": " << error;
    }
    for (const char* name : {"e.jpg", "f", "g.png.txt", "dot.png/h"}) {
        EXPECT_FALSE(writePictureFile(picture, folder.file(name), error)) << name;
        EXPECT_NE(error.find("neither .png nor .bmp"), std::string::npos) << name << ": " << error;
    }
    EXPECT_EQ(folder.listing(), "a.png b.PNG c.bmp d.Bmp");
}

} // namespace
} // namespace spw

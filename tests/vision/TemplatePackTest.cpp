#include "resources/TemplatePack.h"
#include "platform/BmpFile.h"
#include "resources/ResourceStore.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace spw {
namespace {

namespace fs = std::filesystem;

// The compiled-in picture of an id, copied before any pack can replace it.
Image compiledIn(int id) {
    ResourceStore::clearRegistered();
    const Image* picture = ResourceStore::bitmap(id);
    return picture != nullptr ? *picture : Image{};
}

class TemplatePackTest : public ::testing::Test {
protected:
    void TearDown() override { ResourceStore::clearRegistered(); }

    void writePicture(const std::string& name, const Image& picture) {
        ASSERT_TRUE(writeBmpFile(picture, scratch.file(name)));
    }
    // A pack of the compiled-in pictures 220 and 173, unchanged.
    void writeGoodFiles() {
        writePicture("220.bmp", compiledIn(220));
        writePicture("173.bmp", compiledIn(173));
    }
    test::ScratchFolder scratch;
};

TEST_F(TemplatePackTest, CompiledInPicturesHaveTheSizesThePackIsCheckedAgainst) {
    for (int id : templateIds()) {
        const Image picture = compiledIn(id);
        ASSERT_FALSE(picture.empty()) << id;
        EXPECT_EQ(picture.size(), templateSize(id).value()) << id;
    }
    EXPECT_FALSE(templateSize(128).has_value()); // a skin picture, not looked for in the game
}

TEST_F(TemplatePackTest, TakesAPackOfUnchangedPicturesAndAnswersThemForTheirIds) {
    ASSERT_FALSE(scratch.path().empty());
    const Image changed = test::noise(19, 19, 7);
    writePicture("220.bmp", changed);
    writePicture("173.bmp", compiledIn(173));
    const PackReport report = useTemplatePack(scratch.path());
    ASSERT_TRUE(report.accepted());
    const std::vector<std::string> lines = report.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "173.bmp: taken (12x27)");
    EXPECT_EQ(lines[1], "220.bmp: taken (19x19)");
    EXPECT_EQ(lines[2],
              "pack " + scratch.path() + " taken: 2 pictures replace the compiled-in ones");
    ASSERT_NE(ResourceStore::bitmap(220), nullptr);
    EXPECT_TRUE(*ResourceStore::bitmap(220) == changed);
    EXPECT_TRUE(*ResourceStore::bitmap(173) == compiledIn(173));
}

// Each bad file spoils a pack that is otherwise good: the pack is refused whole, the reason given
// for that file, and the compiled-in pictures stay in use.
TEST_F(TemplatePackTest, RefusesThePackWholeWhenAnyFileFails) {
    struct Case {
        const char* what;
        std::string name;
        std::function<void(const std::string& path)> make;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"wrong size", "994.bmp",
         [](const std::string& p) { ASSERT_TRUE(writeBmpFile(test::noise(24, 23), p)); },
         "the picture is 24x23; the program expects 23x23 for 994"},
        {"not a BMP", "994.bmp",
         [](const std::string& p) { test::ScratchFolder::write(p, "GIF89a, not a bitmap at all"); },
         "not a BMP file (no BM signature)"},
        {"unknown id", "999.bmp",
         [](const std::string& p) { ASSERT_TRUE(writeBmpFile(test::noise(9, 9), p)); },
         "999 is not a picture the program looks for"},
        {"skin picture", "128.bmp",
         [](const std::string& p) { ASSERT_TRUE(writeBmpFile(test::noise(32, 32), p)); },
         "128 is not a picture the program looks for"},
        {"empty file", "994.bmp", [](const std::string& p) { test::ScratchFolder::write(p, ""); },
         "too short to be a BMP file"},
        {"larger than any 23x23 picture needs", "994.bmp",
         [](const std::string& p) {
             ASSERT_TRUE(writeBmpFile(test::noise(23, 23), p));
             fs::resize_file(p, largestTemplateFile({23, 23}) + 1);
         },
         "the file is 3279 bytes, larger than the limit of 3278 bytes"},
#ifndef _WIN32 // Windows has no FIFOs in its file system
        {"a FIFO, never waited on", "994.bmp",
         [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is a FIFO (named pipe), not a regular file"},
#endif
        {"a folder", "994.bmp", [](const std::string& p) { fs::create_directory(p); },
         "is a folder, not a file"},
        {"other name", "994.BMP",
         [](const std::string& p) { ASSERT_TRUE(writeBmpFile(test::noise(23, 23), p)); },
         "not named <id>.bmp"},
        {"leading zero", "0994.bmp",
         [](const std::string& p) { ASSERT_TRUE(writeBmpFile(test::noise(23, 23), p)); },
         "not named <id>.bmp"},
#ifndef _WIN32 // Wine makes no symbolic links
        {"link out of the folder", "994.bmp",
         [](const std::string& p) {
             static const test::ScratchFolder outside;
             ASSERT_TRUE(writeBmpFile(test::noise(23, 23), outside.file("994.bmp")));
             fs::create_symlink(outside.file("994.bmp"), p);
         },
         "a link, not a file of the pack"},
#endif
    };
    const Image compiled220 = compiledIn(220);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchFolder pack;
        ASSERT_FALSE(pack.path().empty());
        ASSERT_TRUE(writeBmpFile(test::noise(19, 19, 3), pack.file("220.bmp")));
        c.make(pack.file(c.name));
        const PackReport report = useTemplatePack(pack.path());
        EXPECT_FALSE(report.accepted());
        const std::vector<std::string> lines = report.lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.name + ": refused: " + c.reason),
                  lines.end())
            << testing::PrintToString(lines);
        EXPECT_EQ(lines.back(), "pack " + pack.path() +
                                    " refused: 1 of 2 files failed; the compiled-in pictures are "
                                    "kept");
        ASSERT_NE(ResourceStore::bitmap(220), nullptr);
        EXPECT_TRUE(*ResourceStore::bitmap(220) == compiled220);
    }
}

TEST_F(TemplatePackTest, RefusesAMissingOrEmptyFolder) {
    ASSERT_FALSE(scratch.path().empty());
    EXPECT_EQ(checkTemplatePack(scratch.path()).lines().back(),
              "pack " + scratch.path() +
                  " refused: it holds no <id>.bmp files; the compiled-in pictures are kept");
    EXPECT_EQ(checkTemplatePack(scratch.file("nowhere")).lines().back(),
              "pack " + scratch.file("nowhere") +
                  " refused: no such folder; the compiled-in pictures are kept");
    writeGoodFiles();
    EXPECT_EQ(checkTemplatePack(scratch.file("220.bmp")).lines().back(),
              "pack " + scratch.file("220.bmp") +
                  " refused: not a folder; the compiled-in pictures are kept");
}

} // namespace
} // namespace spw

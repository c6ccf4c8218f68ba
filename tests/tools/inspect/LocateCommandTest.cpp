// spinwright-inspect locate, run as a program on picture files.

#include "platform/BmpFile.h"
#include "tests/support/InspectTool.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace spw {
namespace {

namespace fs = std::filesystem;

using test::Outcome;
using test::runInspect;

class LocateCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        folder = scratch.path();
        fs::create_directories(folder / "bitmaps");
        // Screen 2's anchor (19 x 19) and screen 10's (12 x 27).
        ASSERT_TRUE(
            writeBmpFile(test::noise(19, 19, 220), (folder / "bitmaps" / "220.bmp").string()));
        ASSERT_TRUE(
            writeBmpFile(test::noise(12, 27, 173), (folder / "bitmaps" / "173.bmp").string()));
    }

    std::string screenshot(const std::string& name, Size size, int anchorId, Size anchor,
                           Point centre) {
        Image picture = Image::trueColour(size.width, size.height, makePixel(30, 60, 90));
        if (anchorId != 0)
            test::paste(picture, test::noise(anchor.width, anchor.height, anchorId),
                        centre.x - anchor.width / 2, centre.y - anchor.height / 2);
        const fs::path path = folder / name;
        EXPECT_TRUE(writeBmpFile(picture, path.string()));
        return path.string();
    }

    std::string bitmaps() const { return " --bitmaps " + (folder / "bitmaps").string(); }

    test::ScratchFolder scratch;
    fs::path folder;
};

TEST_F(LocateCommandTest, AnswersWhereTheAnchorIs) {
    struct Case {
        const char* name;
        Size size;
        int anchorId;
        Size anchor;
        Point centre;
        std::string expected;
    };
    const Case cases[] = {
        {"first quarter", {800, 600}, 220, {19, 19}, {100, 80}, "screen 2 origin 100 80\n"},
        {"last band of the cycle",
         {800, 600},
         173,
         {12, 27},
         {150, 300},
         "screen 10 origin 150 300\n"},
        {"picture smaller than a game window",
         {300, 200},
         220,
         {19, 19},
         {250, 150},
         "screen 2 origin 250 150\n"},
        {"no anchor", {800, 600}, 0, {}, {}, "not located\n"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string file = screenshot("shot" + std::to_string(++index) + ".bmp", c.size,
                                            c.anchorId, c.anchor, c.centre);
        const Outcome out = runInspect("locate " + file + bitmaps());
        EXPECT_EQ(out.status, 0) << c.name;
        EXPECT_EQ(out.output, c.expected) << c.name;
    }
}

TEST_F(LocateCommandTest, BadInputIsReportedNotCrashedOn) {
    const std::string good = screenshot("good.bmp", {800, 600}, 220, {19, 19}, {100, 80});
    test::ScratchFolder::write((folder / "broken.bmp").string(), "BM not really");
    struct Case {
        const char* name;
        std::string arguments;
        std::string mentions;
    };
    const Case cases[] = {
        {"broken screenshot", "locate " + (folder / "broken.bmp").string() + bitmaps(),
         "broken.bmp"},
        {"missing bitmap folder", "locate " + good + " --bitmaps " + (folder / "nowhere").string(),
         "nowhere"},
        {"no screenshot", "locate", "usage"},
    };
    for (const Case& c : cases) {
        const Outcome out = runInspect(c.arguments);
        EXPECT_EQ(out.status, 2) << c.name;
        EXPECT_NE(out.output.find(c.mentions), std::string::npos) << c.name << ": " << out.output;
    }
}

} // namespace
} // namespace spw

// spinwright-inspect why, run as a user runs it on screenshots of the demo game.

#include "platform/BmpFile.h"
#include "tests/support/InspectTool.h"
#include "tests/support/ScratchFolder.h"
#include "tools/common/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace spw {
namespace {

namespace fs = std::filesystem;

using test::runInspect;

std::string fixture(const std::string& name) {
    return std::string(SPW_FIXTURES) + "/" + name;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(WhyCommandTest, ReportsEveryScreenInOrderThenTheCause) {
    const auto outcome = runInspect({"why", fixture("scaled/screen7-scale125.png")});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const auto all = lines(outcome.output);
    std::vector<std::string> verdicts;
    for (const std::string& line : all)
        if (line.rfind("screen ", 0) == 0)
            verdicts.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(verdicts, (std::vector<std::string>{"screen 8", "screen 1", "screen 2", "screen 3",
                                                  "screen 4", "screen 5", "screen 6", "screen 7",
                                                  "screen 9", "screen 10"}));
    // Each anchor's line comes before its screen's verdict and gives the place and the figures.
    EXPECT_NE(outcome.output.find("  anchor 157 (19 x 19) closest at "), std::string::npos);
    EXPECT_NE(outcome.output.find(", tolerance 35, "), std::string::npos);
    EXPECT_LT(outcome.output.find("  anchor 157 "), outcome.output.find("screen 7: not here"));
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(
        all.back(),
        "the page seems drawn at 125 %: set the browser zoom and the display scaling to 100 %");
}

TEST(WhyCommandTest, AnnotatedPictureBoxesEachScreensClosestPlace) {
    test::ScratchFolder scratch;
    const fs::path out = fs::path(scratch.path()) / "why.png";
    const std::string screenshot = fixture("screens/screen7-refill.png");
    const auto outcome = runInspect({"why", screenshot, "--annotate", out.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(lines(outcome.output).back(), "the game is here: screen 7 at 154, 115");
    const Image before = readPngFile(screenshot);
    const Image after = readPngFile(out.string());
    ASSERT_EQ(after.size(), before.size());
    // Anchor 157 (19 x 19, centred at 154, 115) found: a green frame just outside it, and its
    // label beside it. The other screens' closest places are boxed in magenta.
    const Pixel green = makePixel(40, 220, 60);
    const Pixel magenta = makePixel(255, 40, 200);
    EXPECT_EQ(after.pixel(143, 115), green);
    EXPECT_EQ(after.pixel(154, 104), green);
    EXPECT_EQ(after.pixel(165, 125), green);
    int missed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            missed += after.pixel(x, y) == magenta && before.pixel(x, y) != magenta ? 1 : 0;
    EXPECT_GT(missed, 9 * 4 * 19) << "fewer than nine other screens boxed";
    int labelled = 0;
    for (int y = 106; y < 120; ++y)
        for (int x = 168; x < 260; ++x)
            labelled += after.pixel(x, y) == green ? 1 : 0;
    EXPECT_GT(labelled, 20) << "no difference written beside the box";
}

// --bitmaps: the pictures in the folder answer for their ids, as in `locate`.
TEST(WhyCommandTest, LooksForTheBitmapsOfAFolder) {
    test::ScratchFolder scratch;
    const fs::path folder = fs::path(scratch.path()) / "bitmaps";
    fs::create_directories(folder);
    // Screen 1's anchor (23 x 23) replaced by the machine's swirl and what surrounds it.
    const std::string screenshot = fixture("screens/screen7-refill.png");
    ASSERT_TRUE(writeBmpFile(readPngFile(screenshot).crop({143, 104, 165, 126}),
                             (folder / "994.bmp").string()));
    const auto outcome = runInspect({"why", screenshot, "--bitmaps", folder.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("screen 1: found, anchor 994 at 154, 115"), std::string::npos)
        << outcome.output;
    EXPECT_EQ(lines(outcome.output).back(), "the game is here: screen 1 at 154, 115");
}

TEST(WhyCommandTest, BadInputGivesOneReasonAndStatus2) {
    test::ScratchFolder scratch;
    const fs::path text = fs::path(scratch.path()) / "notes.png";
    std::ofstream(text) << "not a picture\n";
    const std::string good = fixture("screens/screen1-welcome.png");
    struct Case {
        const char* what;
        std::vector<std::string> words;
        const char* reason;
    };
    const Case cases[] = {
        {"no screenshot", {"why"}, "why takes one screenshot"},
        {"two screenshots", {"why", good, good}, "why takes one screenshot"},
        {"a missing file", {"why", (fs::path(scratch.path()) / "gone.png").string()}, "gone.png"},
        {"not a picture", {"why", text.string()}, "notes.png"},
        {"an unknown option", {"why", good, "--zoom", "2"}, "zoom"},
        {"a missing bitmaps folder",
         {"why", good, "--bitmaps", (fs::path(scratch.path()) / "none").string()},
         "none"},
        {"an annotation nowhere",
         {"why", good, "--annotate", (fs::path(scratch.path()) / "no/dir/a.png").string()},
         "a.png"},
    };
    for (const Case& c : cases) {
        const auto outcome = runInspect(c.words);
        EXPECT_EQ(outcome.status, 2) << c.what << "\n" << outcome.output;
        const auto all = lines(outcome.output);
        ASSERT_FALSE(all.empty()) << c.what;
        EXPECT_EQ(all.front().rfind("spinwright-inspect why: ", 0), 0u) << c.what << "\n"
                                                                        << outcome.output;
        EXPECT_NE(all.front().find(c.reason), std::string::npos) << c.what << "\n"
                                                                 << outcome.output;
        EXPECT_EQ(outcome.output.find("anchor "), std::string::npos) << c.what;
    }
}

} // namespace
} // namespace spw

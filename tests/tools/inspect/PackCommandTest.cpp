// spinwright-inspect pack check and cut, and --bitmaps with a pack, run as a user runs them: packs
// cut from the committed screenshots of the demo game, and packs with a bad file in them.

#include "platform/BmpFile.h"
#include "resources/ResourceStore.h"
#include "resources/TemplatePack.h"
#include "tests/support/InspectTool.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace spw::test {
namespace {

const std::string Screens = SPW_SCREENSHOTS;

std::vector<std::string> linesOf(const std::string& output) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(output.substr(start, end - start));
    if (start < output.size())
        lines.push_back(output.substr(start));
    return lines;
}

Image readPicture(const std::string& path) {
    std::string error;
    return readBmpFile(path, error);
}

std::string sizeText(int id) {
    const Size size = templateSize(id).value();
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string pointText(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// On every committed screenshot, the screen's anchor cut near where the game origin lies (a few
// pixels off, as a user would point) is the compiled-in picture itself, and a step with the pack
// made of it reads the screen exactly as the step without it does.
TEST(PackCommand, CutNearTheAnchorGivesTheCompiledInPictureAndAPackThatReadsTheScreen) {
    struct Case {
        const char* screenshot;
        int id;
        Point origin;
    };
    const Case cases[] = {
        {"screen9-door.png", 205, {364, 317}},   {"screen1-welcome.png", 994, {244, 237}},
        {"screen7-refill.png", 157, {154, 115}}, {"screen7-freespins.png", 210, {154, 115}},
        {"screen4-chests.png", 209, {94, 227}},  {"screen5-tickets.png", 184, {194, 337}},
        {"screen6-gems.png", 182, {204, 257}},   {"screen2-treasure.png", 220, {304, 112}},
        {"screen3-refill.png", 217, {204, 157}}, {"screen8-playagain.png", 998, {154, 115}},
        {"screen10-rank.png", 173, {444, 407}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenshot);
        ScratchFolder scratch;
        ASSERT_FALSE(scratch.path().empty());
        const std::string shot = Screens + "/" + c.screenshot;
        const std::string pack = scratch.file("pack");
        const Outcome cut =
            runInspect({"cut", shot, "--id", std::to_string(c.id), "--near",
                        pointText({c.origin.x - 6, c.origin.y + 4}), "--out", pack});
        ASSERT_EQ(cut.status, 0) << cut.output;
        const std::string file = pack + "/" + std::to_string(c.id) + ".bmp";
        EXPECT_EQ(cut.output, "cut " + file + ": " + sizeText(c.id) + " centred at " +
                                  pointText(c.origin) + "\nbest match of the current " +
                                  std::to_string(c.id) + " within 25 pixels: centred at " +
                                  pointText(c.origin) + ", largest difference 0\n");
        const Image* compiled = ResourceStore::bitmap(c.id);
        ASSERT_NE(compiled, nullptr);
        EXPECT_TRUE(readPicture(file) == *compiled);

        const Outcome check = runInspect({"pack", "check", pack});
        EXPECT_EQ(check.status, 0) << check.output;
        EXPECT_EQ(check.output, std::to_string(c.id) + ".bmp: taken (" + sizeText(c.id) +
                                    ")\npack " + pack +
                                    " taken: 1 picture replaces the compiled-in ones\n");

        const Outcome plain = runInspect({"step", shot});
        const Outcome packed = runInspect({"step", shot, "--bitmaps", pack});
        ASSERT_EQ(packed.status, 0) << packed.output;
        EXPECT_NE(plain.output.find("origin " + std::to_string(c.origin.x) + " " +
                                    std::to_string(c.origin.y)),
                  std::string::npos)
            << plain.output;
        EXPECT_EQ(packed.output, plain.output);
    }
}

// A changed picture in a pack is what the step then looks for: with the welcome panel's anchor cut
// from elsewhere in the screenshot, the step no longer finds the panel's corner.
TEST(PackCommand, CutAtAPointTakesThatPlaceAndTheStepLooksForIt) {
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string shot = Screens + "/screen1-welcome.png";
    const Outcome cut =
        runInspect({"cut", shot, "--id", "994", "--at", "600,500", "--out", scratch.file("pack")});
    ASSERT_EQ(cut.status, 0) << cut.output;
    EXPECT_NE(cut.output.find("cut " + scratch.file("pack/994.bmp") + ": 23x23 centred at 600,500"),
              std::string::npos)
        << cut.output;
    const Outcome step = runInspect({"step", shot, "--bitmaps", scratch.file("pack")});
    EXPECT_EQ(step.status, 0) << step.output;
    EXPECT_EQ(step.output.find("origin 244 237"), std::string::npos) << step.output;
}

// --at is the picture's centre, as --near's best match is: with one marked pixel, the cut holds
// it in the middle (right of and below the middle for an even side), whichever the picture's size.
TEST(PackCommand, CutAtCentresThePictureOnThePoint) {
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    Image shot = Image::trueColour(200, 150);
    const Point mark{120, 70};
    shot.setPixel(mark.x, mark.y, makePixel(255, 0, 0));
    ASSERT_TRUE(writeBmpFile(shot, scratch.file("shot.bmp")));
    for (const int id : {994, 220, 176}) {
        const Size size = templateSize(id).value();
        SCOPED_TRACE(id);
        const Outcome cut = runInspect({"cut", scratch.file("shot.bmp"), "--id", std::to_string(id),
                                        "--at", pointText(mark), "--out", scratch.file("pack")});
        ASSERT_EQ(cut.status, 0) << cut.output;
        EXPECT_NE(cut.output.find(sizeText(id) + " centred at " + pointText(mark)),
                  std::string::npos)
            << cut.output;
        const Image picture = readPicture(scratch.file("pack/" + std::to_string(id) + ".bmp"));
        ASSERT_EQ(picture.size(), size);
        EXPECT_EQ(picture.pixel(size.width / 2, size.height / 2), makePixel(255, 0, 0));
        EXPECT_EQ(picture.pixel(0, 0), makePixel(0, 0, 0));
    }
}

// Each bad file makes the whole pack refused, with that file's reason; --bitmaps with it is bad
// input to the commands that read the screen.
TEST(PackCommand, RefusesAPackWithABadFileNamingTheReason) {
    struct Case {
        const char* what;
        std::string name;
        std::string content; // written as it is; empty with a picture
        Image picture;
        std::string reason;
    };
    const Case cases[] = {
        {"wrong size", "220.bmp", "", noise(20, 19),
         "the picture is 20x19; the program expects 19x19 for 220"},
        {"not a BMP",
         "220.bmp",
         "\x89PNG\r\n\x1a\n, a picture of another kind and not a bitmap at all",
         {},
         "not a BMP file (no BM signature)"},
        {"unknown id", "12345.bmp", "", noise(19, 19),
         "12345 is not a picture the program looks for"},
        {"empty file", "220.bmp", "", {}, "too short to be a BMP file"},
    };
    const std::string shot = Screens + "/screen2-treasure.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder pack;
        ASSERT_FALSE(pack.path().empty());
        ASSERT_TRUE(writeBmpFile(*ResourceStore::bitmap(994), pack.file("994.bmp")));
        if (c.picture.empty())
            ScratchFolder::write(pack.file(c.name), c.content);
        else
            ASSERT_TRUE(writeBmpFile(c.picture, pack.file(c.name)));

        const Outcome check = runInspect({"pack", "check", pack.path()});
        EXPECT_EQ(check.status, 1);
        const std::vector<std::string> lines = linesOf(check.output);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.name + ": refused: " + c.reason),
                  lines.end())
            << check.output;
        EXPECT_NE(std::find(lines.begin(), lines.end(), "994.bmp: taken (23x23)"), lines.end());
        const std::string verdict = "pack " + pack.path() +
                                    " refused: 1 of 2 files failed; the compiled-in pictures are "
                                    "kept";
        EXPECT_EQ(lines.back(), verdict);

        for (const char* command : {"step", "locate"}) {
            const Outcome step = runInspect({command, shot, "--bitmaps", pack.path()});
            EXPECT_EQ(step.status, 2) << command;
            EXPECT_NE(step.output.find(c.name + ": refused: " + c.reason), std::string::npos)
                << step.output;
            EXPECT_EQ(linesOf(step.output).back(),
                      std::string("spinwright-inspect ") + command + ": " + verdict);
        }
    }
}

TEST(PackCommand, BadInputToCutAndPackCheckIsOneLineAndStatusTwo) {
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string shot = Screens + "/screen2-treasure.png";
    const std::string out = scratch.file("pack");
    ScratchFolder::write(scratch.file("notes.txt"), "not a folder");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"cut", shot, "--id", "128", "--at", "300,100", "--out", out},
         "spinwright-inspect cut: --id 128 is not a picture the program looks for in the game"},
        {{"cut", shot, "--id", "220", "--at", "3,3", "--out", out},
         "spinwright-inspect cut: a 19x19 picture centred at 3,3 runs past the screenshot's edge"},
        {{"cut", shot, "--id", "220", "--at", "300;100", "--out", out},
         "spinwright-inspect cut: --at is not X,Y: 300;100"},
        {{"cut", scratch.file("missing.png"), "--id", "220", "--at", "300,100", "--out", out},
         "spinwright-inspect cut: " + scratch.file("missing.png") + ": there is no such file"},
        {{"cut", shot, "--id", "220", "--at", "300,100", "--out", scratch.file("notes.txt")},
         "spinwright-inspect cut: " + scratch.file("notes.txt/220.bmp") +
             ": a folder in the path is not a folder"},
        {{"pack", "check", scratch.file("nowhere")},
         "spinwright-inspect pack: " + scratch.file("nowhere") + ": no such folder"},
        {{"pack", "check", scratch.file("notes.txt")},
         "spinwright-inspect pack: " + scratch.file("notes.txt") + ": not a folder"},
    };
    for (const auto& [words, message] : cases) {
        const Outcome outcome = runInspect(words);
        EXPECT_EQ(outcome.status, 2) << message;
        EXPECT_EQ(outcome.output, message + "\n");
    }
}

} // namespace
} // namespace spw::test

// spinwright-inspect step and settings, run as a program on picture and settings files.

#include "platform/BmpFile.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScratchFolder.h"
#include "tools/common/PngFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace spw {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::string output;
    int status = -1;
};

Outcome runInspect(const std::string& arguments) {
    const std::string command = std::string(SPW_INSPECT_TOOL) + " " + arguments + " 2>&1";
    Outcome out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out.output += buffer;
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// The game bitmaps the tests use, by id, with their sizes.
const std::map<int, Size> Bitmaps = {
    {157, {19, 19}}, {182, {13, 13}}, {176, {39, 9}},  {211, {9, 7}},
    {213, {11, 6}},  {227, {27, 11}}, {183, {11, 11}},
};

class StepCommandTest : public ::testing::Test {
protected:
    static constexpr Point O{200, 150};
    static constexpr Pixel Grey = makePixel(120, 120, 120);

    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        fs::create_directories(scratch.file("bitmaps"));
        for (const auto& [id, size] : Bitmaps)
            ASSERT_TRUE(
                writeBmpFile(bitmap(id), scratch.file("bitmaps/" + std::to_string(id) + ".bmp")));
    }

    static Image bitmap(int id) {
        const Size s = Bitmaps.at(id);
        return test::noise(s.width, s.height, static_cast<std::uint32_t>(id));
    }
    static void put(Image& picture, int id, Point offset) {
        const Image b = bitmap(id);
        test::paste(picture, b, O.x + offset.x - b.width() / 2, O.y + offset.y - b.height() / 2);
    }
    std::string save(const Image& picture, const std::string& name) {
        const std::string path = scratch.file(name);
        EXPECT_TRUE(writeBmpFile(picture, path));
        return path;
    }
    std::string settingsFile(const std::string& text) {
        const std::string path = scratch.file("Corvell.ini");
        test::ScratchFolder::write(path, text);
        return path;
    }
    std::string bitmaps() const { return " --bitmaps " + scratch.file("bitmaps"); }

    // Screen 7 with its green button, the plus button and the refill entry showing.
    static Image machineScreen() {
        Image picture = Image::trueColour(900, 800, Grey);
        put(picture, 157, {0, 0});
        put(picture, 176, {337, 532});
        put(picture, 211, {269, 520});
        put(picture, 227, {-25, 510});
        return picture;
    }

    test::ScratchFolder scratch;
};

TEST_F(StepCommandTest, PrintsWhatOneStepSees) {
    Image targets = Image::trueColour(900, 800, Grey);
    put(targets, 182, {0, 0});
    put(targets, 183, {200, 100});
    put(targets, 183, {100, 0});
    struct Case {
        const char* name;
        Image picture;
        std::string expected;
    };
    const Case cases[] = {
        {"machine", machineScreen(),
         "screen 7\norigin 200 150\nactions ..X....X.....X..........\nbet 0\ncoins 0\n"
         "tokens 0\n"},
        {"targets", targets,
         "screen 6\norigin 200 150\nactions ........................\nbet 0\ncoins 0\n"
         "tokens 0\ntargets1 300,150 400,250\n"},
        {"nothing", Image::trueColour(900, 800, Grey), "not located\n"},
    };
    // "betper" 2 aims at 300: nothing legible reads 0, so plus is offered.
    const std::string settings = settingsFile("[GAME]\r\nbetper=2\r\nlowerstakes=0\r\n");
    for (const Case& c : cases) {
        const Outcome out = runInspect("step " + save(c.picture, std::string(c.name) + ".bmp") +
                                       bitmaps() + " --settings " + settings);
        EXPECT_EQ(out.status, 0) << c.name;
        EXPECT_EQ(out.output, c.expected) << c.name;
    }
}

TEST_F(StepCommandTest, AnnotatedCopyOutlinesTheExaminedSpotsAndMarksTheFinds) {
    const Image picture = machineScreen();
    const std::string out = scratch.file("annotated.png");
    const Outcome run =
        runInspect("step " + save(picture, "machine.bmp") + bitmaps() + " --settings " +
                   settingsFile("[GAME]\nbetper=2\n") + " --annotate " + out);
    ASSERT_EQ(run.status, 0) << run.output;
    const Image annotated = readPngFile(out);
    ASSERT_EQ(annotated.size(), picture.size());
    const auto at = [&](Point offset) { return annotated.pixel(O.x + offset.x, O.y + offset.y); };
    const Pixel found = makePixel(0, 255, 0), searched = makePixel(255, 255, 0);
    // Spots 13 and 7 found: their rectangles in green, the centres found marked in red.
    EXPECT_EQ(at({300, 509}), found);
    EXPECT_EQ(at({263, 514}), found);
    EXPECT_EQ(at({337, 532}), makePixel(255, 0, 0));
    // Spot 5 (lower stakes on by default) searched in vain; spot 6 never examined.
    EXPECT_EQ(at({272, 312}), searched);
    EXPECT_EQ(at({276, 539}), Grey);
    // Everything else is the picture.
    EXPECT_EQ(at({-150, 400}), Grey);
}

TEST_F(StepCommandTest, RefusesWhatItCannotRead) {
    const std::string picture = save(machineScreen(), "machine.bmp");
    const std::string cases[] = {
        "step " + picture + " --settings " + scratch.file("missing.ini"),
        "step " + scratch.file("missing.bmp"),
        "step",
        "step " + picture + " --speed 3",
    };
    for (const std::string& arguments : cases) {
        const Outcome out = runInspect(arguments);
        EXPECT_EQ(out.status, 2) << arguments;
        EXPECT_NE(out.output.find("spinwright-inspect step:"), std::string::npos) << out.output;
    }
}

TEST_F(StepCommandTest, SettingsShowWhatAHandEditedFileLoadsAs) {
    const std::string text = "; edited by hand\r\n"
                             "[SPEED]\r\n"
                             "PlaySpeed:=0\r\n"
                             "PlaySpeed=4\r\n"
                             "[auto-play]\r\n"
                             "PlayTime:=3\r\n"
                             "AlwaysPlayAgain:=0\r\n"
                             "[GAME]\r\n"
                             "lines=2\r\n"
                             "lines=4\r\n"
                             "betper=13\r\n"
                             "useall=7\r\n"
                             "refillbucket=\r\n"
                             "[SOUND]\r\n"
                             "SoundFile:=\"ding.wav\"\r\n"
                             "[game]\r\n"
                             "lines=9\r\n"
                             "stockpilerank=3";
    const std::string path = settingsFile(text);
    const Outcome out = runInspect("settings " + path);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.output, "file " + path +
                              "\n"
                              "SPEED PlaySpeed: 10 (file says 0)\n"
                              "GENERAL AlwaysHint: 1 (default)\n"
                              "GENERAL MinimizeToTray: 0 (default)\n"
                              "GENERAL AlwaysOnTop: 1 (default)\n"
                              "AUTO-PLAY AlwaysPlayAgain: 1 (file says 0)\n"
                              "AUTO-PLAY PlayTime: 3\n"
                              "SOUND PlaySoundOnStart2: 0 (default)\n"
                              "SOUND SoundFile: ding.wav\n"
                              "GAME stockpilerank 3\n"
                              "GAME stockpile_mode 0 (default)\n"
                              "GAME refillbucket 1 (file says nothing)\n"
                              "GAME lowerstakes 1 (default)\n"
                              "GAME highestrank 0 (default)\n"
                              "GAME useall 1 (file says 7)\n"
                              "GAME lines 2\n"
                              "GAME betper 0 (file says 13)\n"
                              "GENERAL TemplatePack: \"\" (default)\n");
    // Looking never writes.
    EXPECT_EQ(test::ScratchFolder::read(path), text);
}

TEST_F(StepCommandTest, SettingsOfAMissingOrGarbledFileAreTheDefaults) {
    std::string garbage(1 << 20, 'x');
    for (int i = 0; i < 4096; ++i)
        garbage[static_cast<std::size_t>(i) * 200] = static_cast<char>(i % 256);
    const std::string cases[] = {scratch.file("missing.ini"), settingsFile(garbage)};
    for (const std::string& path : cases) {
        const Outcome out = runInspect("settings " + path);
        EXPECT_EQ(out.status, 0) << path;
        EXPECT_NE(out.output.find("SPEED PlaySpeed: 10 (default)\n"), std::string::npos)
            << out.output.substr(0, 400);
        EXPECT_NE(out.output.find("GAME betper 0 (default)\n"), std::string::npos) << path;
    }
    EXPECT_FALSE(fs::exists(scratch.file("missing.ini")));
}

} // namespace
} // namespace spw

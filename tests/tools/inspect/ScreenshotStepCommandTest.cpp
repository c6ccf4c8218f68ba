// spinwright-inspect step on the committed screenshots of the demo game (tests/fixtures/screens/),
// run as a user runs it: the screen, origin, action string and numbers it prints for each. The
// same screens in the page's dusk theme (tests/fixtures/screens/dusk/) are found by none of the
// program's own pictures, and read exactly as the usual ones with the theme's own (artgen's
// templates drawn in that theme): the theme changes every picture the program looks for and
// nothing it reads or checks by colour.

#include "tests/support/DemoScreens.h"
#include "tests/support/InspectTool.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace spw::test {
namespace {

// Where the page area lies in the captured browser windows: the usual screenshots were grabbed
// with the shadow Chromium draws around its window, the dusk ones without it.
constexpr Point PageInWindow{4, 87};
constexpr Point DuskPageInWindow{0, 87};

// The printed lines by their first word ("origin" -> "244 237").
std::map<std::string, std::string> printed(const std::string& output) {
    std::map<std::string, std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const auto space = line.find(' ');
        lines[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return lines;
}

std::size_t words(const std::string& text) {
    std::istringstream in(text);
    std::size_t n = 0;
    for (std::string w; in >> w;)
        ++n;
    return n;
}

class ScreenshotStepCommand : public ::testing::TestWithParam<DemoScreen> {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        // An empty settings file: every setting at its default, whatever the user's file says.
        ScratchFolder::write(scratch.file("settings.ini"), "");
    }

    // step on the picture prints what the program should make of the screen.
    void expectStep(const DemoScreen& s, const std::string& picture, Point pageInWindow,
                    const std::vector<std::string>& moreArguments = {}) {
        std::vector<std::string> arguments = {"step", picture, "--settings",
                                              scratch.file("settings.ini")};
        arguments.insert(arguments.end(), moreArguments.begin(), moreArguments.end());
        const Outcome out = runInspect(arguments);
        ASSERT_EQ(out.status, 0) << out.output;
        auto lines = printed(out.output);
        EXPECT_EQ(lines["screen"], std::to_string(s.screen)) << out.output;
        EXPECT_EQ(lines["origin"], std::to_string(s.pageOrigin.x + pageInWindow.x) + " " +
                                       std::to_string(s.pageOrigin.y + pageInWindow.y))
            << out.output;
        EXPECT_EQ(lines["actions"], s.actions) << out.output;
        if (s.countersShown) {
            EXPECT_EQ(lines["bet"], std::to_string(s.bet)) << out.output;
            EXPECT_EQ(lines["coins"], std::to_string(s.coins)) << out.output;
            EXPECT_EQ(lines["tokens"], std::to_string(s.tokens)) << out.output;
        }
        const std::map<int, std::string> lists = {
            {2, "targets3"}, {5, "targets2"}, {6, "targets1"}};
        for (const auto& [listScreen, name] : lists)
            EXPECT_EQ(words(lines[name]), listScreen == s.screen ? std::size_t(s.targets) : 0u)
                << name << "\n"
                << out.output;
    }

    ScratchFolder scratch;
};

TEST_P(ScreenshotStepCommand, PrintsTheScreenOriginActionsAndNumbers) {
    const DemoScreen& s = GetParam();
    expectStep(s, std::string(SPW_SCREENSHOTS) + "/" + s.file, PageInWindow);
}

INSTANTIATE_TEST_SUITE_P(DemoGame, ScreenshotStepCommand, ::testing::ValuesIn(demoScreens()),
                         [](const auto& info) { return demoScreenName(info.param); });

class DuskScreenshot : public ScreenshotStepCommand {};

std::string duskPicture(const DemoScreen& s) {
    return std::string(SPW_SCREENSHOTS) + "/dusk/" + s.file;
}

// artgen's templates of the dusk theme, made once in the test's process (removed at its end).
const std::string& duskTemplates(Outcome& made) {
    static ScratchFolder folder;
    static const Outcome outcome =
        runTool(SPW_ARTGEN_TOOL, {"--theme", "dusk", "--templates", folder.path()});
    made = outcome;
    return folder.path();
}

TEST_P(DuskScreenshot, IsNotFoundByTheProgramsOwnPictures) {
    const DemoScreen& s = GetParam();
    const Outcome located = runInspect({"locate", duskPicture(s)});
    EXPECT_EQ(located.status, 0) << located.output;
    EXPECT_EQ(located.output, "not located\n");
    const Outcome stepped =
        runInspect({"step", duskPicture(s), "--settings", scratch.file("settings.ini")});
    EXPECT_EQ(stepped.status, 0) << stepped.output;
    EXPECT_EQ(stepped.output, "not located\n");
}

TEST_P(DuskScreenshot, ReadsAsTheUsualLookWithTheThemesOwnPictures) {
    Outcome made;
    const std::string& templates = duskTemplates(made);
    ASSERT_EQ(made.status, 0) << made.output;
    const DemoScreen& s = GetParam();
    expectStep(s, duskPicture(s), DuskPageInWindow, {"--bitmaps", templates});
}

INSTANTIATE_TEST_SUITE_P(DemoGame, DuskScreenshot, ::testing::ValuesIn(demoScreens()),
                         [](const auto& info) { return demoScreenName(info.param); });

} // namespace
} // namespace spw::test

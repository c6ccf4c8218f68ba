// spinwright-inspect step on the committed screenshots of the demo game (tests/fixtures/screens/),
// run as a user runs it: the screen, origin, action string and numbers it prints for each.

#include "tests/support/DemoScreens.h"
#include "tests/support/InspectTool.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace spw::test {
namespace {

// Where the page area lies in the captured browser windows.
constexpr Point PageInWindow{4, 87};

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
    ScratchFolder scratch;
};

TEST_P(ScreenshotStepCommand, PrintsTheScreenOriginActionsAndNumbers) {
    const DemoScreen& s = GetParam();
    const Outcome out = runInspect({"step", std::string(SPW_SCREENSHOTS) + "/" + s.file,
                                    "--settings", scratch.file("settings.ini")});
    ASSERT_EQ(out.status, 0) << out.output;
    auto lines = printed(out.output);
    EXPECT_EQ(lines["screen"], std::to_string(s.screen)) << out.output;
    EXPECT_EQ(lines["origin"], std::to_string(s.pageOrigin.x + PageInWindow.x) + " " +
                                   std::to_string(s.pageOrigin.y + PageInWindow.y))
        << out.output;
    EXPECT_EQ(lines["actions"], s.actions) << out.output;
    if (s.countersShown) {
        EXPECT_EQ(lines["bet"], std::to_string(s.bet)) << out.output;
        EXPECT_EQ(lines["coins"], std::to_string(s.coins)) << out.output;
        EXPECT_EQ(lines["tokens"], std::to_string(s.tokens)) << out.output;
    }
    const std::map<int, std::string> lists = {{2, "targets3"}, {5, "targets2"}, {6, "targets1"}};
    for (const auto& [listScreen, name] : lists)
        EXPECT_EQ(words(lines[name]), listScreen == s.screen ? std::size_t(s.targets) : 0u)
            << name << "\n"
            << out.output;
}

INSTANTIATE_TEST_SUITE_P(DemoGame, ScreenshotStepCommand, ::testing::ValuesIn(demoScreens()),
                         [](const auto& info) { return demoScreenName(info.param); });

} // namespace
} // namespace spw::test

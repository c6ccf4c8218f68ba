// Every screen of the demo game on a live Chromium page: one desktop and one browser for the whole
// program, each screen opened by its URL in turn, and the program's own core on live grabs of the
// browser window: the screen and origin it finds, the action string of one step, and the bet,
// coins and tokens read exactly as the game's title says.

#include "tests/e2e/LiveDesktop.h"

#include "game/GameScreen.h"
#include "game/PlayStateMachine.h"
#include "locate/AnchorSearch.h"
#include "play/Engine.h"
#include "tests/support/DemoScreens.h"

// Xlib's macros (RootWindow, None, ...) would break the headers above, so it comes after them.
#include "tests/platform/x11/TestClient.h"

#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace spw::test {
namespace {

using namespace std::chrono_literals;

// The demo portal's home icon: its box on the page is (812, 30) with 23 x 23 pixels, so location
// finds its centre here, in page pixels.
constexpr Point HomeIconOnPage{823, 41};

// "Demo Slots | screen S | coins C | bet B | tokens T | spins N": the named fields.
std::map<std::string, int> titleFields(const std::string& title) {
    std::map<std::string, int> fields;
    std::istringstream parts(title);
    for (std::string part; std::getline(parts, part, '|');) {
        std::istringstream words(part);
        std::string name;
        int value = 0;
        if (words >> name >> value)
            fields[name] = value;
    }
    return fields;
}

class LiveScreens : public ::testing::TestWithParam<DemoScreen> {
protected:
    static void SetUpTestSuite() { live = std::make_unique<LiveDesktop>(); }
    static void TearDownTestSuite() { live.reset(); }

    // Each screen is looked at as by a program started afresh.
    void SetUp() override { startProgramAfresh(); }
    void TearDown() override { endProgramRun(); }

    static std::unique_ptr<LiveDesktop> live;
    static std::string previousTitle;
    // Where the page area lies in the browser window, as the first screen found it.
    static std::optional<Point> pageOffset;
};

std::unique_ptr<LiveDesktop> LiveScreens::live;
std::string LiveScreens::previousTitle;
std::optional<Point> LiveScreens::pageOffset;

TEST_P(LiveScreens, LocatedRecognisedAndRead) {
    const DemoScreen& s = GetParam();
    ASSERT_TRUE(live && live->ready()) << (live ? live->error() : "no desktop");
    ASSERT_TRUE(live->openPage(LiveDesktop::demoPage(s.query))) << live->browserLog();
    const WindowId game = live->waitForTitle(
        "Demo Slots | screen " + std::to_string(s.screen) + " |", 90s, previousTitle);
    ASSERT_NE(game, 0u) << "Chromium did not show " << s.query << "; the end of its log:\n"
                        << live->browserLog();
    const std::string title = live->desktop().windowTitle(game);
    previousTitle = title;
    // The page shows what the table says it does.
    auto fields = titleFields(title);
    ASSERT_EQ(fields["coins"], s.coins) << title;
    ASSERT_EQ(fields["bet"], s.bet) << title;
    ASSERT_EQ(fields["tokens"], s.tokens) << title;

    // The browser is the frontmost candidate; location finds the screen in one search cycle or
    // two (the page may still be painting when the title changes).
    GameScreen screen;
    ASSERT_TRUE(waitUntil([&] { return screen.Locate() && currentScreen() == s.screen; }, 30s))
        << "last seen: screen " << currentScreen() << " in window " << screen.window()
        << " (the game's is " << game << ")";
    EXPECT_EQ(screen.window(), game);

    const std::string actions = screen.Step();
    ASSERT_EQ(currentScreen(), s.screen);
    EXPECT_EQ(actions, s.actions);

    // The origin lies where the page puts the screen's anchor, measured from the page's home icon
    // (which location finds on every call), and the page stays at one place in the window.
    ASSERT_TRUE(locationState().homeIconSeen);
    const Point offset{locationState().homeIconPoint.x - HomeIconOnPage.x,
                       locationState().homeIconPoint.y - HomeIconOnPage.y};
    if (!pageOffset)
        pageOffset = offset;
    EXPECT_EQ(offset.x, pageOffset->x);
    EXPECT_EQ(offset.y, pageOffset->y);
    EXPECT_EQ(screen.origin().x, s.pageOrigin.x + offset.x);
    EXPECT_EQ(screen.origin().y, s.pageOrigin.y + offset.y);

    if (s.countersShown) {
        const Point o = screen.origin();
        EXPECT_EQ(screen.ReadBet({o.x + BetArea.left, o.y + BetArea.top, o.x + BetArea.right,
                                  o.y + BetArea.bottom}),
                  s.bet);
        EXPECT_EQ(screen.ReadCoins(), s.coins);
        EXPECT_EQ(screen.ReadTokens(), s.tokens);
        EXPECT_EQ(screen.HasRedMarker(), s.redLamp);
    }
    const std::map<int, const std::vector<Point>*> lists = {
        {2, &targetList3()}, {5, &targetList2()}, {6, &targetList1()}};
    if (lists.count(s.screen)) {
        EXPECT_EQ(lists.at(s.screen)->size(), static_cast<std::size_t>(s.targets));
    }
    if (s.screen == 4) {
        ASSERT_EQ(pickPoints().size(), 4u);
        EXPECT_EQ(pickPoints()[0].x, screen.origin().x + 88);
        EXPECT_EQ(pickPoints()[0].y, screen.origin().y + 196);
    }
}

INSTANTIATE_TEST_SUITE_P(DemoGame, LiveScreens, ::testing::ValuesIn(demoScreens()),
                         [](const auto& info) { return demoScreenName(info.param); });

} // namespace
} // namespace spw::test

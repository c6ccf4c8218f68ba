// The built-in glyph table against the demo game's own drawing: every number the game can show,
// drawn by artgen exactly as the page shows it, read by the real readers at their real rectangles
// after the real location has found the game.

#include "game/GameScreen.h"
#include "game/GameScreenDetectors.h"
#include "game/PlayStateMachine.h"
#include "locate/AnchorSearch.h"
#include "locate/WindowDiscovery.h"
#include "platform/sim/SimDesktop.h"
#include "tests/support/Pictures.h"
#include "tools/artgen/GameArt.h"
#include "vision/Capture.h"
#include "vision/TextRecog.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace spw {
namespace {

// The page sits below a browser's toolbar, in a window larger than the page.
constexpr Point PageAt{12, 87};
constexpr Size WindowSize{1000, 760};
constexpr Pixel ChromeGrey = makePixel(60, 63, 68);

Rect around(Point origin, const Rect& offsets) {
    return {origin.x + offsets.left, origin.y + offsets.top, origin.x + offsets.right,
            origin.y + offsets.bottom};
}

class GameNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        setDesktop(&sim);
        forget();
        SimDesktop::WindowDescription description;
        description.title = "Demo Slots - Chromium";
        description.className = "Chromium";
        description.rect = {0, 0, WindowSize.width, WindowSize.height};
        description.picture = Image::trueColour(WindowSize.width, WindowSize.height, ChromeGrey);
        browser = sim.addWindow(description);
        sim.setForeground(browser);
        screen = std::make_unique<GameScreen>();
    }
    void TearDown() override {
        screen.reset();
        forget();
        clearWindowSnapshot();
        setDesktop(nullptr);
    }
    static void forget() {
        resetLocationState();
        resetGameWindow();
        setMainWindowHandle(0);
        setMatchTolerance(0);
    }

    // The browser window showing the screen with these texts, in the screen's usual looks unless
    // others are given.
    Image window(int screenId, const std::map<std::string, std::string>& texts,
                 const std::map<std::string, std::string>& looks = {}) {
        const art::Screen& s = art::screen(screenId);
        art::SceneState state = s.typical;
        state.texts = texts;
        if (!looks.empty())
            state.looks = looks;
        Image picture = Image::trueColour(WindowSize.width, WindowSize.height, ChromeGrey);
        test::paste(picture, art::render(s, state), PageAt.x, PageAt.y);
        return picture;
    }

    // Shows the picture and finds the game in it as a step would.
    void locate(Image picture, int screenId) {
        sim.setPicture(browser, std::move(picture));
        bool found = false;
        for (int call = 0; call < UnlockedSearchPhases && !found; ++call)
            found = screen->Locate();
        ASSERT_TRUE(found) << "screen " << screenId;
        ASSERT_EQ(currentScreen(), screenId);
        const Point expected = art::screen(screenId).origin;
        ASSERT_EQ(screen->origin().x, expected.x + PageAt.x);
        ASSERT_EQ(screen->origin().y, expected.y + PageAt.y);
    }

    // Shows another picture of the located game: the next step's grab.
    void show(Image picture) {
        sim.setPicture(browser, std::move(picture));
        RefreshWindowSnapshot(screen->window());
    }

    SimDesktop sim{{1280, 1024}};
    WindowId browser = 0;
    std::unique_ptr<GameScreen> screen;
};

// Screens 7 and 8 share the counters: every balance and token count from one digit to the most
// the game holds, every digit at several places, and every bet level, on both screens.
TEST_F(GameNumbers, CoinsBetAndTokensReadExactlyOnBothMachineScreens) {
    const std::vector<int> bets = {100,  200,  300,  400,  500,  800,
                                   1100, 1400, 1700, 2000, 2500, 3000};
    struct Case {
        int coins, tokens;
    };
    const Case cases[] = {
        {0, 0},          {7, 1},
        {10, 10},        {105, 999},
        {4821, 4096},    {10000, 23456789},
        {36, 901234567}, {1234567, 999999999},
        {89012345, 68},  {99999999, 271828182},
        {31415926, 735}, {1000000, 5},
    };
    for (const int screenId : {7, 8}) {
        locate(window(screenId, {{"coins", "10000"}, {"bet", "300"}, {"tokens", "0"}}), screenId);
        for (std::size_t i = 0; i < bets.size(); ++i) {
            const Case& c = cases[i];
            const std::string coins = std::to_string(c.coins), bet = std::to_string(bets[i]),
                              tokens = std::to_string(c.tokens);
            show(window(screenId,
                        {{"coins", coins}, {"bet", bet}, {"tokens", tokens}, {"win", "2500"}}));
            SCOPED_TRACE("screen " + std::to_string(screenId) + ": coins " + coins + ", bet " +
                         bet + ", tokens " + tokens);
            EXPECT_EQ(screen->ReadCoins(), c.coins);
            EXPECT_EQ(screen->ReadBet(around(screen->origin(), BetArea)), bets[i]);
            EXPECT_EQ(screen->ReadTokens(), c.tokens);
        }
    }
}

// The rank label has no reader; its font reads every label the card can show, at both places
// where the play state machine takes the label's picture: the first beside the word PLAYER, the
// second (after a rank was gained) beside the NEW ribbon.
TEST_F(GameNumbers, RankLabelReadsAtBothPlaces) {
    const Rect places[] = {{-184, -267, -123, -252}, {-308, -267, -247, -252}};
    const char* fields[] = {"rankA", "rankB"};
    const std::map<std::string, std::string> looks[] = {{{"player", "normal"}, {"ok", "normal"}},
                                                        {{"ribbon", "normal"}, {"ok", "normal"}}};
    const std::string labels[] = {"Rank 1", "Rank 12", "Rank 345", "Rank 678", "Rank 909", "rank"};
    locate(window(10, {{"rankA", "Rank 7"}}), 10);
    for (int place = 0; place < 2; ++place)
        for (const std::string& label : labels) {
            show(window(10, {{fields[place], label}}, looks[place]));
            TextRecog recog;
            recog.Init(screen->window(), 2013);
            std::string expected = label;
            std::erase(expected, ' ');
            EXPECT_EQ(recog.ReadText(around(screen->origin(), places[place]), 0x212121, 0xD0E4EC,
                                     false, 25, 1, true),
                      expected)
                << fields[place];
        }
}

} // namespace
} // namespace spw

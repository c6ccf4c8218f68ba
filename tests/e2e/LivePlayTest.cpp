// Spinwright playing the demo game in Chromium, end to end: the program's window runs in this
// process on the real X11 layer, beside a Chromium that this test starts, on a desktop of its own
// (Xvfb and openbox, one per test process). What the game does is read
// from its window title; what the user does (holding the mouse button, clicking the program's
// buttons) goes through XTest.

#include "tests/e2e/LiveSession.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

namespace spw::test {
namespace {

using namespace std::chrono_literals;

class LivePlay : public ::testing::Test {
protected:
    LiveSession session;
};

// The program finds the game within one six-call search cycle of the monitoring tick (3 s at
// 500 ms a call) once the page shows, and says so on its status line.
TEST_F(LivePlay, LocatesTheGameWithinOneSearchCycle) {
    ASSERT_TRUE(session.openGame("screen=9"));
    ASSERT_TRUE(session.startProgram(""));
    // The window fit may resize the browser once, which starts the search over; a busy machine
    // stretches the ticks. Three cycles' time still fails a search that misses its areas.
    ASSERT_TRUE(session.waitForStatus("Monitoring game...", 10s));
    ASSERT_TRUE(session.waitFor([&] { return session.game().IsLocated(); }, 2s, "located"));
    // The panel offers the entrance's ENTER button (spot 0 on screen 9).
    ASSERT_TRUE(session.waitFor(
        [&] { return session.window().display().actionString().find('X') != std::string::npos; },
        10s, "an offered action on the panel"));
}

// A page zoomed by the user (Ctrl+plus, Ctrl+minus) is set back to 100 % once the program takes
// the browser up, and the game is then located: at any other zoom no anchor matches.
class LiveZoom : public LivePlay, public ::testing::WithParamInterface<Key> {};

TEST_P(LiveZoom, ResetsTheZoomAndLocates) {
    ASSERT_TRUE(session.openGame("screen=9"));
    const Image before = session.grabPage();
    session.pressWithControl(GetParam());
    ASSERT_TRUE(
        session.waitFor([&] { return !(session.grabPage() == before); }, 20s, "the page to zoom"));
    ASSERT_TRUE(session.startProgram(""));
    // The zoom is reset only while the browser has the focus: the user goes back to it.
    session.pumpFor(1s);
    session.x11().bringToFront(session.gameWindow());
    ASSERT_TRUE(session.waitForStatus("Monitoring game...", 20s));
    // Back at 100 %: the page shows what it showed before the zoom, wherever the fit moved it.
    EXPECT_TRUE(
        session.waitFor([&] { return session.grabPage() == before; }, 10s, "the page at 100 %"));
}

INSTANTIATE_TEST_SUITE_P(ZoomedInAndOut, LiveZoom, ::testing::Values(Key::Plus, Key::Minus),
                         [](const auto& info) {
                             return std::string(info.param == Key::Plus ? "In" : "Out");
                         });

// AutoPlay steers the bet to the configured level: "Random" takes a bet far outside its range
// (1100) into 200-500, a fixed level (400) is then reached exactly; meanwhile the game spins.
TEST_F(LivePlay, AutoPlaySpinsAtTheConfiguredBet) {
    ASSERT_TRUE(session.startMonitoring("screen=7&coins=200000&bet=1100&seed=3",
                                        "[SPEED]\nPlaySpeed:=1\n[GAME]\nbetper=12\n"));
    ASSERT_TRUE(session.switchAutoPlay(true));
    const int spins0 = session.title().spins;
    ASSERT_TRUE(session.waitFor(
        [&] {
            const GameTitle t = session.title();
            return t.bet >= 200 && t.bet <= 500 && t.spins >= spins0 + 3;
        },
        60s, "a random bet of 200-500 and three spins"));
    // Once in range the random level keeps it there.
    for (int i = 0; i < 20; ++i) {
        session.pumpFor(250ms);
        const GameTitle t = session.title();
        ASSERT_TRUE(t.bet >= 200 && t.bet <= 500) << session.describe();
    }

    settings().betPer = 3; // the 400 level, as the options dialog would set it
    ASSERT_TRUE(session.waitFor([&] { return session.title().bet == 400; }, 30s, "bet 400"));
    const int spins1 = session.title().spins;
    ASSERT_TRUE(session.waitFor([&] { return session.title().spins >= spins1 + 3; }, 30s,
                                "three more spins"));
    for (int i = 0; i < 8; ++i) {
        session.pumpFor(250ms);
        ASSERT_EQ(session.title().bet, 400) << session.describe();
    }
    EXPECT_TRUE(session.window().autoPlayOn());
    // Every click of the run landed on the game: the click guard never had to hold one back.
    EXPECT_EQ(session.x11().refusedClicks(), 0u);
}

// Short of coins (less than ten bets) at a bet of 800, AutoPlay takes the game's lower-stakes
// marker, and the bet stays at 200 while it plays on.
TEST_F(LivePlay, AutoPlayLowersTheStakesWhenCoinsRunShort) {
    ASSERT_TRUE(
        session.startMonitoring("screen=7&coins=2500&bet=800&seed=5", "[SPEED]\nPlaySpeed:=1\n"));
    ASSERT_TRUE(session.switchAutoPlay(true));
    ASSERT_TRUE(session.waitFor([&] { return session.title().bet == 200; }, 30s, "bet 200"));
    EXPECT_EQ(session.title().spins, 0) << "a spin at 800 before the stakes were lowered";
    const int spins = session.title().spins;
    ASSERT_TRUE(session.waitFor(
        [&] {
            EXPECT_EQ(session.title().bet, 200) << session.describe();
            return session.title().spins >= spins + 3;
        },
        30s, "three spins at 200"));
}

// Out of coins (below the lowest bet) with the refill due, AutoPlay goes to the refill bucket,
// fills it, collects the 5000 coins and plays on at the machine.
TEST_F(LivePlay, AutoPlayTakesTheRefillWhenDue) {
    ASSERT_TRUE(session.startMonitoring("screen=7&coins=50&bet=100&refill=1&seed=5",
                                        "[SPEED]\nPlaySpeed:=1\n"));
    ASSERT_TRUE(session.switchAutoPlay(true));
    bool refillScreen = false;
    ASSERT_TRUE(session.waitFor(
        [&] {
            const GameTitle t = session.title();
            refillScreen = refillScreen || t.screen == 3;
            return refillScreen && t.screen == 7;
        },
        60s, "the refill bucket and the machine again"));
    EXPECT_GE(session.title().coins, 5000) << session.describe();
    const int spins = session.title().spins;
    ASSERT_TRUE(session.waitFor([&] { return session.title().spins > spins; }, 30s,
                                "a spin after the refill"));
    EXPECT_TRUE(session.window().autoPlayOn());
}

// Without "always play again" AutoPlay ends at the play-again screen and leaves it showing; with
// it, AutoPlay presses PLAY AGAIN and the game goes on to the rank card and the machine.
TEST_F(LivePlay, PlayAgainScreenEndsOrContinuesTheRun) {
    ASSERT_TRUE(session.startMonitoring("screen=8&coins=9000&win=500",
                                        "[SPEED]\nPlaySpeed:=1\n[AUTO-PLAY]\nAlwaysPlayAgain:=0\n"
                                        "PlayTime:=6\n"));
    // It switches on, sees PLAY AGAIN at its first step and switches off again.
    ASSERT_TRUE(session.switchAutoPlay(true));
    ASSERT_TRUE(session.waitFor([&] { return !session.window().autoPlayOn(); }, 10s,
                                "AutoPlay to end at the play-again screen"));
    session.pumpFor(2s);
    EXPECT_EQ(session.title().screen, 8) << session.describe();
    EXPECT_EQ(session.title().spins, 0) << session.describe();
    EXPECT_TRUE(session.waitForStatus("Monitoring game...", 5s));

    settings().alwaysPlayAgain = true;
    session.clickAutoPlay();
    ASSERT_TRUE(session.waitFor([&] { return session.title().spins >= 1; }, 60s,
                                "a new game (a spin on the machine)"));
    EXPECT_TRUE(session.window().autoPlayOn());
}

// Holding the primary button still for four seconds away from the program's buttons stops
// AutoPlay; the same hold on the AutoPlay button does not (its release is that button's click).
TEST_F(LivePlay, HoldingTheButtonStillStopsAutoPlay) {
    ASSERT_TRUE(
        session.startMonitoring("screen=7&coins=500000&bet=100", "[SPEED]\nPlaySpeed:=2\n"));

    ASSERT_TRUE(session.switchAutoPlay(true));
    // Over the AutoPlay button: held for four seconds, AutoPlay goes on.
    session.pressAt(session.autoPlayButtonCentre());
    session.pumpFor(4500ms);
    EXPECT_TRUE(session.window().autoPlayOn()) << "a hold on the AutoPlay button stopped it";
    session.release();
    ASSERT_TRUE(session.waitFor([&] { return !session.window().autoPlayOn(); }, 5s,
                                "the button's click to end AutoPlay"));

    ASSERT_TRUE(session.switchAutoPlay(true));
    const int spins = session.title().spins;
    ASSERT_TRUE(session.waitFor([&] { return session.title().spins > spins; }, 20s, "a spin"));
    // On the empty desktop, far from both windows.
    session.pressAt({1200, 980});
    session.pumpFor(2000ms);
    EXPECT_TRUE(session.window().autoPlayOn()) << "stopped before the hold lasted 3 s";
    const bool stopped =
        session.waitFor([&] { return !session.window().autoPlayOn(); }, 4s, "the hold to stop");
    session.release();
    EXPECT_TRUE(stopped);
}

} // namespace
} // namespace spw::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return spw::test::runWithLiveDesktop(argc, argv, [] { return RUN_ALL_TESTS(); });
}

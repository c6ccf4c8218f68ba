// Where the user's windows are, end to end: the browser partly off the screen, and a second
// browser window in front of the game. On a wide desktop of the tests' own, with the browser's
// page just the game's size, so that the portal's home icon lies in the strip along its right
// edge.

#include "tests/e2e/LiveSession.h"

#include "game/GameScreen.h"

#include <gtest/gtest.h>

// Xlib last: its macros clash with names in the headers above.
#include "tests/platform/x11/TestClient.h"

namespace spw::test {
namespace {

using namespace std::chrono_literals;

const char* const Settings = "[SPEED]\nPlaySpeed:=1\n[GENERAL]\nAlwaysHint:=0\n";

::testing::AssertionResult spinsGoOn(LiveSession& session, const char* after) {
    const int spins = session.title().spins;
    return session.waitFor([&] { return session.title().spins >= spins + 2; }, 60s,
                           std::string("two more spins after ") + after);
}

TEST(LiveWindowPlaces, GamePartlyOffTheScreenIsBroughtOnAndPlayed) {
    LiveSession session;
    ASSERT_TRUE(session.startMonitoring("screen=9&coins=500000&bet=100", Settings));
    const WindowId game = session.gameWindow();
    const Rect before = session.x11().windowRect(game);
    // The program's window out of the way at the right, where the browser will not come.
    session.window().move(1400, 20);
    session.pumpFor(1s);

    // The user pushes the browser 200 pixels past the screen's left edge: the door's ENTER button
    // stays in view, the machine's anchor would not.
    TestClient other;
    ASSERT_TRUE(other.ok());
    XMoveWindow(other.display(), static_cast<Window>(game), -200, before.top);
    XFlush(other.display());
    ASSERT_TRUE(session.waitFor([&] { return session.x11().windowRect(game).left < 0; }, 10s,
                                "the browser to go partly off the screen"));

    ASSERT_TRUE(session.switchAutoPlay(true));
    // The program brings the game onto the screen and plays on.
    ASSERT_TRUE(session.waitFor([&] { return session.x11().windowRect(game).left >= 0; }, 30s,
                                "the program to bring the browser onto the screen"));
    ASSERT_TRUE(
        session.waitFor([&] { return session.title().screen == 7; }, 60s, "the machine screen"));
    ASSERT_TRUE(spinsGoOn(session, "the game came onto the screen"));
    EXPECT_EQ(locationNote(), "");
}

// Wider than the page, so that the portal's home icon lies left of the strip along the window's
// right edge where location looks for it, and with its bottom 139 rows below the screen's edge,
// where the SPIN button is: the machine's anchor alone places the game, and the program brings
// the window up and plays.
TEST(LiveWindowPlaces, AWideWindowWithItsBottomBelowTheScreenIsBroughtUpAndPlayed) {
    LiveSession session;
    ASSERT_TRUE(session.openGame("screen=7&coins=500000&bet=100"));
    const WindowId game = session.gameWindow();
    const Size screen = session.x11().screenSize();
    ASSERT_TRUE(session.x11().resizeWindow(game, 900, 691));
    ASSERT_TRUE(session.x11().moveWindow(game, {260, screen.height - 691 + 139}));
    ASSERT_EQ(session.x11().windowRect(game).bottom, screen.height + 139);

    ASSERT_TRUE(session.startProgram(Settings));
    session.window().move(1400, 20);
    ASSERT_TRUE(session.switchAutoPlay(true));
    ASSERT_TRUE(
        session.waitFor([&] { return session.x11().windowRect(game).bottom <= screen.height; }, 30s,
                        "the program to bring the browser's bottom onto the screen"));
    EXPECT_EQ(session.x11().windowRect(game).width(), 900) << "the user's width is kept";
    ASSERT_TRUE(spinsGoOn(session, "the game came onto the screen"));
    EXPECT_EQ(locationNote(), "");
    EXPECT_EQ(session.x11().refusedClicks(), 0u);
}

TEST(LiveWindowPlaces, SecondBrowserWindowInFrontIsNamedAndTheGamePlaysOnceInFront) {
    LiveSession session;
    ASSERT_TRUE(session.openGame("screen=7&coins=500000&bet=100"));
    const WindowId game = session.gameWindow();
    const Rect gameRect = session.x11().windowRect(game);

    // A blank page in a second window, in front, beside the game rather than over it.
    ASSERT_TRUE(session.openWindow("about:blank"));
    const WindowId blank = session.waitForWindow("about:blank", 60s);
    ASSERT_NE(blank, 0u);
    ASSERT_TRUE(session.x11().moveWindow(blank, {gameRect.right + 20, gameRect.top}));
    ASSERT_TRUE(session.x11().resizeWindow(blank, 600, 600));
    session.x11().bringToFront(blank);

    ASSERT_TRUE(session.startProgram(Settings));
    const std::string title = session.x11().windowTitle(blank);
    // After a whole search cycle in it, the blank window's grab is diagnosed and the window named.
    ASSERT_TRUE(session.waitFor([&] { return locationNote() == "No game found in " + title; }, 60s,
                                "the status to name the blank window"));
    EXPECT_EQ(session.window().slotToolTip(0).toStdString(),
              "In " + title + ", the game is not in this window.");

    // The user brings the game to the front: found, and it plays.
    session.x11().bringToFront(game);
    ASSERT_TRUE(session.waitForStatus("Monitoring game...", 40s));
    EXPECT_EQ(locationNote(), "");
    ASSERT_TRUE(session.switchAutoPlay(true));
    ASSERT_TRUE(spinsGoOn(session, "the game came to the front"));
}

} // namespace
} // namespace spw::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    spw::test::LiveDesktop::Options options;
    options.screen = "1920x1080x24";
    options.browserPosition = {260, 20};
    return spw::test::runWithLiveDesktop(
        argc, argv, [] { return RUN_ALL_TESTS(); }, options);
}

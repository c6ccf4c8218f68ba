// The program on a Wayland desktop, end to end: sway on its headless backend with Xwayland
// (scripts/with-wayland starts it and runs this test in it, as the desktop's user), Chromium on
// the demo game as an X11 program and the program's window in this process. The root window of a
// rootless Xwayland holds no picture, so every grab here goes through the windows' own contents.
// Every click the X server sees is recorded.

#include "tests/e2e/LiveSession.h"

#include "locate/WindowDiscovery.h"
#include "platform/x11/ClickRecorder.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

// Xlib last: its macros clash with names in the headers above.
#include "tests/platform/x11/TestClient.h"

namespace spw::test {
namespace {

using namespace std::chrono_literals;

// sway places a floating window in the middle of the screen and puts back an X11 program's own
// moves; a move through its IPC (swaymsg, SWAYSOCK from scripts/with-wayland) stays.
bool placeBySway(WindowId window, Point topLeft) {
    return ChildProcess::run({"swaymsg", "[id=" + std::to_string(window) + "] move position " +
                                             std::to_string(topLeft.x) + " " +
                                             std::to_string(topLeft.y)}) == 0;
}

// The browser beside the program, as on a desktop where the user put them so.
constexpr Point BrowserAt{260, 20};
constexpr Point ProgramAt{10, 20};

class LiveWayland : public ::testing::Test {
protected:
    // The game opened at `query` and the program started beside it, each placed by sway.
    ::testing::AssertionResult startPlaced(const std::string& query, const std::string& settings) {
        if (auto opened = session.openGame(query); !opened)
            return opened;
        // sway takes a window only once it has managed its mapping, which may come after the X
        // server shows it: swaymsg is asked again until it finds the window.
        if (auto moved =
                session.waitFor([&] { return placeBySway(session.gameWindow(), BrowserAt); }, 10s,
                                "swaymsg to move the browser");
            !moved)
            return moved;
        if (auto started = session.startProgram(settings); !started)
            return started;
        if (auto moved = session.waitFor([&] { return placeBySway(mainWindowHandle(), ProgramAt); },
                                         10s, "swaymsg to move the program's window");
            !moved)
            return moved;
        return session.waitFor(
            [&] {
                return session.x11().windowRect(session.gameWindow()).left == BrowserAt.x &&
                       session.x11().windowRect(mainWindowHandle()).left == ProgramAt.x;
            },
            10s, "sway to place the windows");
    }

    LiveSession session;
};

// Location, then half a minute of AutoPlay: the game spins, and every click the program made landed
// in the game's window (the minute of the demo run with the program's own binary is the
// demo_run_one_minute_wayland test).
// FIXME: Show Hint's markers on the panel are not checked here: on Xwayland they did not show in
// about one run in five although the clicks reached the button (AutoPlay's click right after did
// work), for a reason not found yet; on Xvfb the LiveFaults test checks them.
TEST_F(LiveWayland, LocatesAndPlays) {
    std::string error;
    const auto recorder = ClickRecorder::start(nullptr, error);
    ASSERT_TRUE(recorder) << "the click recorder (RECORD) does not run on Xwayland: " << error;
    ASSERT_TRUE(startPlaced("screen=6", "[SPEED]\nPlaySpeed:=1\n[GENERAL]\nAlwaysHint:=0\n"));
    ASSERT_TRUE(session.waitForStatus("Monitoring game...", 40s)) << session.describe();

    ASSERT_TRUE(session.switchAutoPlay(true));
    // The user's clicks end here: from now on every click is the program's.
    session.pumpFor(300ms);
    const std::size_t programFrom = recorder->count();
    const int spins0 = std::max(session.title().spins, 0);
    session.pumpFor(30s);
    EXPECT_TRUE(session.window().autoPlayOn()) << session.describe();
    EXPECT_GT(session.title().spins, spins0) << session.describe();

    const std::vector<RecordedClick> clicks = recorder->clicks();
    ASSERT_GT(clicks.size(), programFrom) << "no click of the program was recorded";
    for (std::size_t i = programFrom; i < clicks.size(); ++i) {
        const RecordedClick& c = clicks[i];
        EXPECT_TRUE(c.windowTitle.rfind("Demo Slots", 0) == 0 &&
                    clickLandedIn(c, c.window, c.windowRect))
            << "click " << i << " at (" << c.root.x << ", " << c.root.y << ") in \""
            << c.windowTitle << "\"";
    }
}

// A grab shows what the screen shows, as from a readable root: the window in front where two
// overlap (the covered one's own contents stay hidden there), each window where it alone is, black
// where no X window is and off the screen; through MIT-SHM, which the desktop's user shares.
TEST_F(LiveWayland, GrabsShowTheWindowsInTheirStackingOrder) {
    TestClient client;
    ASSERT_TRUE(client.ok());
    const Pixel red = makePixel(220, 30, 30), blue = makePixel(30, 40, 210);
    const Window back = client.create(
        {"Spw back", {}, "SpwTest", {0, 0, 200, 150}, Image::trueColour(200, 150, red)});
    ASSERT_NE(back, None);
    ASSERT_TRUE(session.waitFor(
        [&] {
            return placeBySway(back, {0, 0});
        },
        10s, "swaymsg to move a window"));
    const Window front = client.create(
        {"Spw front", {}, "SpwTest", {0, 0, 200, 150}, Image::trueColour(200, 150, blue)});
    ASSERT_NE(front, None);
    ASSERT_TRUE(session.waitFor(
        [&] {
            return placeBySway(front, {100, 50});
        },
        10s, "swaymsg to move a window"));
    X11Desktop& d = session.x11();
    ASSERT_TRUE(session.waitFor(
        [&] {
            return d.windowRect(back) == Rect{0, 0, 200, 150} &&
                   d.windowRect(front) == Rect{100, 50, 300, 200};
        },
        10s, "sway to place the windows"));
    session.pumpFor(300ms);

    Image grab;
    ASSERT_TRUE(d.grabScreen({-20, -10, 319, 219}, grab));
    EXPECT_TRUE(d.usesSharedMemory());
    const struct {
        const char* where;
        Point at; // on the screen
        Pixel expected;
    } cases[] = {
        {"the back window alone", {20, 20}, red},
        {"where the front window covers the back one", {150, 100}, blue},
        {"the front window alone", {250, 180}, blue},
        {"no window", {250, 20}, 0},
        {"off the screen", {-5, 100}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grab.pixel(c.at.x + 20, c.at.y + 10), c.expected) << c.where;
}

// A Chromium that runs as a native Wayland window is not among the X11 windows: the status line
// says how to start it so that the program sees it.
TEST_F(LiveWayland, ANativeWaylandBrowserIsNamedOnTheStatusLine) {
    session.setBrowserFlags({"--ozone-platform=wayland"});
    ASSERT_TRUE(session.startProgram("[SPEED]\nPlaySpeed:=1\n"));
    ASSERT_TRUE(session.startBrowser(LiveDesktop::demoPage()));
    // The browser is up once sway lists its window.
    ASSERT_TRUE(session.waitFor(
        [&] {
            return ChildProcess::run({"sh", "-c", "swaymsg -t get_tree | grep -q 'Demo Slots'"}) ==
                   0;
        },
        60s, "sway to show the Wayland Chromium's window"));
    EXPECT_TRUE(session.waitForStatus(std::string(WaylandBrowserNote), 10s));
}

} // namespace
} // namespace spw::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    spw::test::LiveDesktop::Options options;
    options.givenDisplay = true;
    return spw::test::runWithLiveDesktop(
        argc, argv, [] { return RUN_ALL_TESTS(); }, options);
}

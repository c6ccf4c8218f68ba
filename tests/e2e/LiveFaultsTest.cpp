// What happens to the browser during AutoPlay, end to end: moved, resized, covered by another
// window, minimised, closed and opened again. Every click the X server sees is recorded; the
// program's clicks all land inside the game's window, wherever it went. Then, on a collecting
// screen, Show Hint puts its markers on the panel's thumbnail.

#include "tests/e2e/LiveSession.h"

#include "present/StatusAdvice.h"

#include "platform/x11/ClickRecorder.h"

#include <gtest/gtest.h>

// Xlib last: its macros clash with names in the headers above.
#include "tests/platform/x11/TestClient.h"

namespace spw::test {
namespace {

using namespace std::chrono_literals;

class LiveFaults : public ::testing::Test {
protected:
    // The user's own clicks on the program's buttons, as ranges of the recorder's list, which the
    // check of the program's clicks leaves out.
    void userClick(Point at) {
        session.pumpFor(300ms);
        const std::size_t first = recorder->count();
        session.clickAt(at);
        session.pumpFor(300ms);
        userClicks.emplace_back(first, recorder->count());
    }

    // Every click since the recording began that the user did not make landed inside a window of
    // the demo game.
    void expectClicksOnlyInTheGame(const char* when) {
        const std::vector<RecordedClick> clicks = recorder->clicks();
        int programClicks = 0;
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            bool byUser = false;
            for (const auto& [first, end] : userClicks)
                byUser = byUser || (i >= first && i < end);
            if (byUser)
                continue;
            const RecordedClick& c = clicks[i];
            ++programClicks;
            EXPECT_TRUE(c.windowTitle.rfind("Demo Slots", 0) == 0 &&
                        clickLandedIn(c, c.window, c.windowRect))
                << when << ": click " << i << (c.press ? " press" : " release") << " at ("
                << c.root.x << ", " << c.root.y << ") on window " << c.window << " \""
                << c.windowTitle << "\" (" << c.windowRect.left << ", " << c.windowRect.top << ", "
                << c.windowRect.right << ", " << c.windowRect.bottom << ")";
        }
        EXPECT_GT(programClicks, 0) << when << ": the program made no click at all";
    }

    ::testing::AssertionResult spinsGoOn(const char* after) {
        const int spins = session.title().spins;
        return session.waitFor([&] { return session.title().spins >= spins + 2; }, 40s,
                               std::string("two more spins after ") + after);
    }

    LiveSession session;
    std::unique_ptr<ClickRecorder> recorder;
    std::vector<std::pair<std::size_t, std::size_t>> userClicks;
};

TEST_F(LiveFaults, AutoPlaySurvivesTheBrowserAndStopsWhenItGoes) {
    ASSERT_TRUE(session.startMonitoring("screen=7&coins=500000&bet=100",
                                        "[SPEED]\nPlaySpeed:=1\n[GENERAL]\nAlwaysHint:=0\n"));
    std::string error;
    recorder = ClickRecorder::start(nullptr, error);
    ASSERT_TRUE(recorder) << error;
    TestClient other;
    ASSERT_TRUE(other.ok());

    userClick(session.autoPlayButtonCentre());
    ASSERT_TRUE(session.waitFor([&] { return session.window().autoPlayOn(); }, 5s, "AutoPlay"));
    ASSERT_TRUE(spinsGoOn("switching AutoPlay on"));

    // Moved: the clicks follow the window.
    WindowId game = session.gameWindow();
    const Rect before = session.x11().windowRect(game);
    XMoveWindow(other.display(), static_cast<Window>(game), before.left + 120, before.top + 90);
    XFlush(other.display());
    ASSERT_TRUE(session.waitFor([&] { return session.x11().windowRect(game).left != before.left; },
                                10s, "the browser to move"));
    ASSERT_TRUE(spinsGoOn("the move"));

    // Resized: located again (and fitted back to the game's size) and played on.
    ASSERT_TRUE(session.x11().resizeWindow(game, before.width() - 60, before.height() - 40));
    ASSERT_TRUE(spinsGoOn("the resize"));

    // Covered by another program's window: no click goes to it; the game is brought back to the
    // front and played on.
    const Rect shown = session.x11().windowRect(game);
    TestWindow cover;
    cover.title = "Covering window";
    cover.rect = {shown.left + 40, shown.top + 40, shown.right - 40, shown.bottom - 40};
    const Window covering = other.create(cover);
    ASSERT_NE(covering, 0u);
    ASSERT_TRUE(spinsGoOn("the browser was covered"));
    EXPECT_TRUE(session.window().autoPlayOn());
    other.destroy(covering);
    expectClicksOnlyInTheGame("moved, resized, covered");

    // Minimised: the game is gone for the program, AutoPlay stops and the status line says so,
    // and it comes back by itself once the window does.
    other.iconify(static_cast<Window>(game));
    ASSERT_TRUE(session.waitFor([&] { return !session.window().autoPlayOn(); }, 15s,
                                "AutoPlay to stop with the browser minimised"));
    ASSERT_TRUE(session.waitForStatus(AutoPlayStoppedNote, 10s));
    const int spinsMinimised = session.title().spins;
    session.pumpFor(2s);
    EXPECT_EQ(session.title().spins, spinsMinimised);
    session.x11().bringToFront(game);
    ASSERT_TRUE(session.waitForStatus("Monitoring game...", 30s));

    // Closed during AutoPlay: it stops and says that it stopped.
    userClick(session.autoPlayButtonCentre());
    ASSERT_TRUE(session.waitFor([&] { return session.window().autoPlayOn(); }, 5s, "AutoPlay"));
    ASSERT_TRUE(spinsGoOn("AutoPlay on again"));
    ASSERT_TRUE(session.closeGame());
    ASSERT_TRUE(session.waitFor([&] { return !session.window().autoPlayOn(); }, 10s,
                                "AutoPlay to stop with the browser closed"));
    ASSERT_TRUE(session.waitForStatus(AutoPlayStoppedNote, 10s));
    expectClicksOnlyInTheGame("minimised, closed");

    // Opened again on a collecting screen: monitoring resumes; Show Hint marks a gem on
    // the panel's thumbnail (the markers show for one paint without "always hint").
    ASSERT_TRUE(session.openGame("screen=6"));
    ASSERT_TRUE(session.waitForStatus("Monitoring game...", 40s));
    session.pumpFor(1500ms);
    const int withoutHint = session.mostHintMarkerPixels(1500ms);
    session.x11().setCursorPos(session.showHintButtonCentre());
    session.x11().sendMouseButton(MouseButton::Left, true);
    session.x11().sendMouseButton(MouseButton::Left, false);
    const int withHint = session.mostHintMarkerPixels(2500ms);
    EXPECT_GE(withHint, withoutHint + 30)
        << "red marker pixels on the panel: " << withoutHint << " before Show Hint, " << withHint
        << " after; " << session.describe();
}

} // namespace
} // namespace spw::test

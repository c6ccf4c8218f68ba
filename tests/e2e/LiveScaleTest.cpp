// The page drawn at another scale, end to end: Chromium at a device scale of 1.25, as with the
// desktop's display scaling at 125 %. After a whole search cycle without the game the program says
// so on its status line, the whole sentence in the status line's tool tip; with the browser back
// at 1, it finds the game and plays.

#include "tests/e2e/LiveSession.h"

#include "game/GameScreen.h"

#include <gtest/gtest.h>

namespace spw::test {
namespace {

using namespace std::chrono_literals;

const char* const Settings = "[SPEED]\nPlaySpeed:=1\n[GENERAL]\nAlwaysHint:=0\n";

TEST(LiveScale, StatusNamesTheScaleAndTheGamePlaysBackAtOne) {
    LiveSession session;
    session.setBrowserDeviceScale(1.25);
    ASSERT_TRUE(session.openGame("screen=7&coins=500000&bet=100"));
    ASSERT_TRUE(session.startProgram(Settings));
    const auto status = [&] { return session.window().slotText(0).toStdString(); };
    const auto tip = [&] { return session.window().slotToolTip(0).toStdString(); };
    const std::string scaleSentence = "the page seems drawn at 125 %: set the browser zoom and the "
                                      "display scaling to 100 %";
    // One search cycle is six calls 500 ms apart; the diagnosis follows it at once. The program's
    // window came up in front, and the zoom reset waits for the browser there: the status line
    // asks for a click on it, the measured scale in the tool tip.
    ASSERT_TRUE(session.waitFor([&] { return status() == ZoomResetNote; }, 30s,
                                "the status line to ask for a click on the browser"));
    EXPECT_NE(tip().find(scaleSentence), std::string::npos) << tip();
    // The user clicks the browser: the zoom is reset, which does not undo the display scaling,
    // and the status line names the scale.
    session.x11().bringToFront(session.gameWindow());
    ASSERT_TRUE(session.waitFor([&] { return status() == "Page drawn at 125 %?"; }, 30s,
                                "the status line to name the scale"));
    EXPECT_NE(tip().find(scaleSentence), std::string::npos) << tip();

    // The user sets the scaling back to 100 % and starts the browser again.
    ASSERT_TRUE(session.closeGame());
    session.setBrowserDeviceScale(1.0);
    ASSERT_TRUE(session.openGame("screen=7&coins=500000&bet=100"));
    ASSERT_TRUE(session.waitForStatus("Monitoring game...", 40s));
    EXPECT_EQ(tip().find("125 %"), std::string::npos) << tip();
    ASSERT_TRUE(session.switchAutoPlay(true));
    const int spins = session.title().spins;
    EXPECT_TRUE(session.waitFor([&] { return session.title().spins >= spins + 2; }, 60s,
                                "two spins at scale 1"));
}

} // namespace
} // namespace spw::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    spw::test::LiveDesktop::Options options;
    // Room for the browser drawn a quarter larger beside the program's window.
    options.screen = "1920x1080x24";
    options.browserPosition = {260, 20};
    return spw::test::runWithLiveDesktop(
        argc, argv, [] { return RUN_ALL_TESTS(); }, options);
}

#pragma once

// One live session for the end-to-end tests: Chromium showing the demo game and Spinwright's main
// window in this process, on the test's own desktop (LiveDesktop: Xvfb, openbox, Chromium). The
// program sees the desktop through the real X11 layer, exactly as it does when run by a user; the
// test reads the game's state from its window title and acts as the user through XTest (pointer and
// keys).

#include "app/CBaseTemplateDlg.h"
#include "platform/Desktop.h"
#include "platform/x11/X11Desktop.h"
#include "settings/Settings.h"
#include "tests/e2e/LiveDesktop.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace spw::test {

// What the demo game's title says: "Demo Slots | screen S | coins C | bet B | tokens T | spins N".
// Every field is -1 when the title does not read so (no game window, still loading).
struct GameTitle {
    int screen = -1;
    int coins = -1;
    int bet = -1;
    int tokens = -1;
    int spins = -1;
};
GameTitle parseGameTitle(const std::string& title);

class LiveSession {
public:
    LiveSession();
    ~LiveSession();
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Starts Chromium on the demo page with the URL query ("screen=7&coins=900") and waits until
    // its window shows the game (the title names a screen).
    ::testing::AssertionResult openGame(const std::string& query);
    // Starts Chromium on the URL without waiting for a window (one the X server may never see).
    bool startBrowser(const std::string& url);
    // More flags for Chromium's next start (Chromium::setMoreFlags).
    void setBrowserFlags(std::vector<std::string> flags);
    // Shows the URL in a second Chromium window, in front.
    bool openWindow(const std::string& url);
    // The frontmost visible top-level window whose title contains the text, or 0 after the time.
    WindowId waitForWindow(const std::string& text, std::chrono::milliseconds timeout);
    // The device scale Chromium draws at from its next start (the desktop's display scaling).
    void setBrowserDeviceScale(double scale);
    // Ends Chromium (its whole process group) and waits until its window is gone.
    ::testing::AssertionResult closeGame();
    // Writes the settings file (INI text) and opens the program's main window beside the game.
    ::testing::AssertionResult startProgram(const std::string& settingsText);

    // The game opened at `query`, the program started with `settingsText`, and monitoring it.
    ::testing::AssertionResult startMonitoring(const std::string& query,
                                               const std::string& settingsText);
    // Clicks AutoPlay through XTest and waits until automatic play is `on`.
    ::testing::AssertionResult switchAutoPlay(bool on);

    CBaseTemplateDlg& window() { return *m_window; }
    PlayCore& game() { return m_window->game(); }
    X11Desktop& x11();

    // The game's window (0 when there is none) and what its title says.
    WindowId gameWindow();
    GameTitle title();
    // The game's title, the status line and AutoPlay's state, for failure messages.
    std::string describe();

    // Runs the event loop until `done` or the time is up; the failure says what was awaited and
    // what was seen.
    ::testing::AssertionResult waitFor(const std::function<bool()>& done,
                                       std::chrono::milliseconds timeout, const std::string& what);
    ::testing::AssertionResult waitForStatus(const std::string& status,
                                             std::chrono::milliseconds timeout);
    void pumpFor(std::chrono::milliseconds time);

    // A fixed part of the browser's page area, grabbed from the screen: the same pixels while the
    // page shows the same thing at the same zoom, the window's size aside.
    Image grabPage();
    // The most pixels of the hint marker's red inside seen on the program's display panel in
    // grabs of the screen over the time (the markers may show for one paint only).
    int mostHintMarkerPixels(std::chrono::milliseconds time);
    // Ctrl+key to the game's window.
    void pressWithControl(Key key);

    // The user's pointer, through XTest.
    Point autoPlayButtonCentre();
    Point showHintButtonCentre();
    void clickAt(Point screen);
    void clickAutoPlay() { clickAt(autoPlayButtonCentre()); }
    void pressAt(Point screen);
    void release();

    const ScratchFolder& folder() const { return m_folder; }

private:
    ScratchFolder m_folder;
    std::unique_ptr<CBaseTemplateDlg> m_window;
    bool m_buttonHeld = false;
};

// The end-to-end tests' main: starts the desktop (Xvfb and openbox), makes the Qt application on
// it and runs `run`. Fails (status 1) when the desktop cannot start. The program's state is
// process-wide, so each test wants a process of its own (as ctest runs them).
int runWithLiveDesktop(int argc, char** argv, const std::function<int()>& run);
// The same on a desktop of the given options (screen size, where the browser goes).
int runWithLiveDesktop(int argc, char** argv, const std::function<int()>& run,
                       const LiveDesktop::Options& options);

} // namespace spw::test

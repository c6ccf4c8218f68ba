#pragma once

// The demo game's ten screens as the tests visit them: the page query that shows each (see
// demo/README.md), what the program should make of it with its default settings in a fresh run,
// and the screenshot of it kept in tests/fixtures/screens/ (made by the capture script there).

#include "locate/GameScreen.h"
#include "locate/WindowDiscovery.h"
#include "play/EngineTestHooks.h"
#include "play/Modes.h"
#include "play/PlayStateMachine.h"
#include "platform/Geometry.h"
#include "settings/Settings.h"
#include "vision/Capture.h"

#include <ostream>
#include <string>
#include <vector>

namespace spw::test {

struct DemoScreen {
    std::string file;  // the screenshot in tests/fixtures/screens/
    std::string query; // the demo page's URL query that shows it
    int screen = 0;
    Point pageOrigin; // the game origin in page pixels
    // One step's screen action string, default settings, fresh play state.
    std::string actions;
    // What the title says; read by the program only where the counters show (screens 7 and 8).
    int coins = 10000;
    int bet = 300;
    int tokens = 0;
    bool countersShown = false;
    bool redLamp = false;
    // Points the screen's collector finds (screens 2, 5 and 6): one per symbol left.
    int targets = 0;
};

// The program's process-wide state as at its start, with the default settings, so that each screen
// is looked at as by a program started afresh (no refill timer, point lists or anchor lock carried
// over). The rank picture lives in memory only; the user's file is not touched.
inline void startProgramAfresh() {
    resetLocationState();
    resetGameWindow();
    resetPlayState();
    resetEngineForTests();
    setRankImageFile("");
    settings() = defaultSettings();
    setAutoPlayOn(false);
    setPlayHintMode(false);
    setMatchTolerance(0);
}
// After the test: the same, and the rank picture file back to the program's own.
inline void endProgramRun() {
    startProgramAfresh();
    useDefaultRankImageFile();
}

// Failure messages name the screenshot.
inline void PrintTo(const DemoScreen& screen, std::ostream* out) {
    *out << screen.file << " (" << screen.query << ")";
}

inline const std::vector<DemoScreen>& demoScreens() {
    static const std::vector<DemoScreen> screens = {
        // ENTER under the awning, lit while a refill is due.
        {"screen9-door.png", "screen=9&refill=1", 9, {360, 230}, "X......................."},
        // PLAY on the welcome panel.
        {"screen1-welcome.png", "screen=1", 1, {240, 150}, ".X......................"},
        // Refill due (the striped FREE button), coins under ten bets (the lower-stakes marker):
        // the refill entry, the marker, minus towards the lowest bet, and SPIN.
        {"screen7-refill.png", "screen=7&coins=900&bet=800&refill=1&tokens=37&seed=4", 7,
         {150, 28}, "..X..XX......X..........", 900, 800, 37, true, false},
        // Free spins: the dark plate in place of the swirl, the red lamp lit; only SPIN.
        {"screen7-freespins.png", "screen=7&coins=12345&bet=300&tokens=5&free=4", 7, {150, 28},
         ".............X..........", 12345, 300, 5, true, true},
        // Four chests: nothing to press; the step lays out the four points a chest is picked at.
        {"screen4-chests.png", "screen=4&tokens=12", 4, {90, 140}, "........................",
         10000, 300, 12},
        {"screen5-tickets.png", "screen=5&seed=2", 5, {190, 250}, "........................",
         10000, 300, 0, false, false, 5},
        {"screen6-gems.png", "screen=6&seed=3", 6, {200, 170}, "........................",
         10000, 300, 0, false, false, 8},
        // Treasure left: the BONUS flag, no NEXT.
        {"screen2-treasure.png", "screen=2&seed=5", 2, {300, 25}, "......................X.",
         10000, 300, 0, false, false, 7},
        // The bucket before filling: FILL.
        {"screen3-refill.png", "screen=3&coins=40", 3, {200, 70}, "....X...................", 40},
        // PLAY AGAIN after a bonus that paid: the red lamp lit.
        {"screen8-playagain.png", "screen=8&coins=24680&bet=1100&tokens=64&win=2200", 8,
         {150, 28}, "................X.......", 24680, 1100, 64, true, true},
        // A new rank: the label at its second place, the NEW ribbon, OK.
        {"screen10-rank.png", "screen=10&rank=8&rankup=1", 10, {440, 320},
         "...............X........"},
    };
    return screens;
}

} // namespace spw::test

#pragma once

// The demo game's ten screens as the tests visit them: the page query that shows each (see
// demo/README.md), what the program should make of it with its default settings in a fresh run,
// and the screenshot of it kept in tests/fixtures/screens/ (made by the capture script there).

#include "game/GameScreen.h"
#include "game/PlayStateMachine.h"
#include "locate/WindowDiscovery.h"
#include "platform/Geometry.h"
#include "play/EngineTestHooks.h"
#include "play/Modes.h"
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

// A test name for each: the file's name without its ending and dashes ("screen7refill").
inline std::string demoScreenName(const DemoScreen& screen) {
    std::string name = screen.file.substr(0, screen.file.find('.'));
    std::erase(name, '-');
    return name;
}

inline const std::vector<DemoScreen>& demoScreens() {
    static const std::vector<DemoScreen> screens = {
        // ENTER under the awning, lit while a refill is due.
        {.file = "screen9-door.png",
         .query = "screen=9&refill=1",
         .screen = 9,
         .pageOrigin = {360, 230},
         .actions = "X......................."},
        // PLAY on the welcome panel.
        {.file = "screen1-welcome.png",
         .query = "screen=1",
         .screen = 1,
         .pageOrigin = {240, 150},
         .actions = ".X......................"},
        // Refill due (the striped FREE button), coins under ten bets (the lower-stakes marker):
        // the refill entry, the marker, minus towards the lowest bet, and SPIN.
        {.file = "screen7-refill.png",
         .query = "screen=7&coins=900&bet=800&refill=1&tokens=37&seed=4",
         .screen = 7,
         .pageOrigin = {150, 28},
         .actions = "..X..XX......X..........",
         .coins = 900,
         .bet = 800,
         .tokens = 37,
         .countersShown = true},
        // Free spins: the dark plate in place of the swirl, the red lamp lit; only SPIN.
        {.file = "screen7-freespins.png",
         .query = "screen=7&coins=12345&bet=300&tokens=5&free=4",
         .screen = 7,
         .pageOrigin = {150, 28},
         .actions = ".............X..........",
         .coins = 12345,
         .bet = 300,
         .tokens = 5,
         .countersShown = true,
         .redLamp = true},
        // Four chests: nothing to press; the step lays out the four points a chest is picked at.
        {.file = "screen4-chests.png",
         .query = "screen=4&tokens=12",
         .screen = 4,
         .pageOrigin = {90, 140},
         .actions = "........................",
         .tokens = 12},
        {.file = "screen5-tickets.png",
         .query = "screen=5&seed=2",
         .screen = 5,
         .pageOrigin = {190, 250},
         .actions = "........................",
         .targets = 5},
        {.file = "screen6-gems.png",
         .query = "screen=6&seed=3",
         .screen = 6,
         .pageOrigin = {200, 170},
         .actions = "........................",
         .targets = 8},
        // Treasure left: the BONUS flag, no NEXT.
        {.file = "screen2-treasure.png",
         .query = "screen=2&seed=5",
         .screen = 2,
         .pageOrigin = {300, 25},
         .actions = "......................X.",
         .targets = 7},
        // The bucket before filling: FILL.
        {.file = "screen3-refill.png",
         .query = "screen=3&coins=40",
         .screen = 3,
         .pageOrigin = {200, 70},
         .actions = "....X...................",
         .coins = 40},
        // PLAY AGAIN after a bonus that paid: the red lamp lit.
        {.file = "screen8-playagain.png",
         .query = "screen=8&coins=24680&bet=1100&tokens=64&win=2200",
         .screen = 8,
         .pageOrigin = {150, 28},
         .actions = "................X.......",
         .coins = 24680,
         .bet = 1100,
         .tokens = 64,
         .countersShown = true,
         .redLamp = true},
        // A new rank: the label at its second place, the NEW ribbon, OK.
        {.file = "screen10-rank.png",
         .query = "screen=10&rank=8&rankup=1",
         .screen = 10,
         .pageOrigin = {440, 320},
         .actions = "...............X........"},
    };
    return screens;
}

} // namespace spw::test

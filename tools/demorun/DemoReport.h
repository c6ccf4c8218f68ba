#pragma once

// What a demo run saw, and what it makes of it: the game's state read from the browser's title,
// the program's CPU time and memory, every click; then the summary (text with `key: value` lines
// that other tools read) and the timeline picture.

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace spw::demo {

// The demo game's state as its window title shows it:
// "Demo Slots | screen S | coins C | bet B | tokens T | spins N" (the browser may append its name).
struct GameState {
    int screen = 0;
    long long coins = 0;
    int bet = 0;
    long long tokens = 0;
    long long spins = 0;
    bool operator==(const GameState&) const = default;
};
std::optional<GameState> parseGameTitle(const std::string& title);

// Times are seconds since the run began.
struct StateSample {
    double seconds = 0;
    GameState state;
};
struct ProcessSample {
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the process so far
    long long rssKb = 0;
};
// One click: a press and its release. Outside: it did not land in the game's page.
struct ClickEvent {
    double seconds = 0;
    Point point;
    int button = 1;
    bool own = false;     // the run's own click on the AutoPlay button
    bool outside = false; // never set for the run's own click
    std::string where;    // the window it landed on, for the summary's list of stray clicks
};

struct RunRecord {
    std::string started;     // when the run began, as text (UTC)
    double monitorStart = 0; // the game was located and watched with AutoPlay off
    double playStart = 0;    // AutoPlay went on
    double end = 0;          // the run stopped watching
    int playSpeed = 0;       // the program's setting for the run; 0 when unknown
    std::vector<StateSample> states;
    std::vector<ProcessSample> process;
    std::vector<ClickEvent> clicks;
    int screenshots = 0;
    std::vector<std::string> problems; // anything that went wrong, one line each
    // The browser window's inside (screen coordinates) before Spinwright started and at the end,
    // the page's origin in that inside as last measured, and the screen: together they say how
    // much of the game's area was out of view before and after.
    std::optional<Rect> browserStart;
    std::optional<Rect> browserEnd;
    std::optional<Point> pageOffset;
    Size screen;
    // The clicks the program's own guard refused to send, from its log; unknown without one.
    std::optional<int> refusedClicks;
};

// The game's page area, 848 x 600 pixels from the page's origin.
constexpr Size GameAreaSize{848, 600};

struct Summary {
    long long spins = 0;
    std::optional<long long> coinsStart; // at the start of play
    std::optional<long long> coinsEnd;
    std::vector<int> betLevels;              // in the order first seen
    std::vector<int> screens;                // in the order first seen
    std::optional<double> allScreensSeconds; // play until the tenth screen was first seen
    int clicks = 0;                          // the program's clicks, the run's own left out
    int clicksOutside = 0;
    std::optional<double> cpuMonitoringPercent; // share of one core
    std::optional<double> cpuPlayingPercent;
    std::optional<long long> rssKbAt1Min;  // one minute into play
    std::optional<long long> rssKbAt10Min; // ten minutes into play
    std::optional<long long> rssKbMax;
    // Columns and rows of the game's area out of view (outside the browser window's inside or
    // the screen) before Spinwright started and at the end.
    std::optional<Size> gameHiddenStart;
    std::optional<Size> gameHiddenEnd;
};

// Columns and rows of the game's area that the window's inside (screen coordinates) or the
// screen cut off, with the page's origin at `pageOffset` in the inside.
Size hiddenGameArea(const Rect& inside, Point pageOffset, Size screen);

// The clicks refused by the program's click guard, as its log (its standard error stream) tells:
// one line "spinwright: click refused ..." each.
int countRefusedClicks(std::istream& programLog);

Summary summarise(const RunRecord& run);
std::string summaryText(const RunRecord& run, const Summary& summary);

// The run at a glance: the screens over time as coloured bands, the coins as a line, spins and
// clicks as ticks (stray clicks in red), the monitoring period shaded, and a legend.
Image drawTimeline(const RunRecord& run, const Summary& summary);

// "m:ss"
std::string clockText(double seconds);

} // namespace spw::demo

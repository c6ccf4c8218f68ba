// The demo run's report: reading the game's title, the summary's figures and the keys other tools
// read, and the timeline picture, on runs recorded in code.

#include "tools/demorun/DemoReport.h"

#include <gtest/gtest.h>

#include <sstream>

#include <cmath>

namespace spw::demo {
namespace {

TEST(DemoReport, ReadsTheGameTitleAndNothingElse) {
    struct Case {
        const char* title;
        std::optional<GameState> expected;
    };
    const Case cases[] = {
        {"Demo Slots | screen 7 | coins 9700 | bet 300 | tokens 2 | spins 14 - Chromium",
         GameState{7, 9700, 300, 2, 14}},
        {"Demo Slots | screen 10 | coins 0 | bet 3000 | tokens 0 | spins 0",
         GameState{10, 0, 3000, 0, 0}},
        // Firefox appends its name after an em dash.
        {"Demo Slots | screen 1 | coins 500 | bet 200 | tokens 0 | spins 3 \xe2\x80\x94 Mozilla "
         "Firefox",
         GameState{1, 500, 200, 0, 3}},
        {"Demo Slots | loading - Chromium", std::nullopt},
        {"Demo Slots | screen 7 | coins 9700 | bet 300 | tokens 2 - Chromium", std::nullopt},
        {"Demo Slots | screen 7 | coins lots | bet 300 | tokens 2 | spins 1", std::nullopt},
        {"Demo Slots | screen 11 | coins 1 | bet 300 | tokens 2 | spins 1", std::nullopt},
        {"Demo Slots | screen 7 | coins 1 | bet 300 | tokens 2 | spins 1 | x 1", std::nullopt},
        {"Demo Slots | screen 7 | coins 1 | bet 300 | tokens 2 | spins 1x", std::nullopt},
        {"Spinwright 1.1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(parseGameTitle(c.title), c.expected);
    }
}

// Ten seconds of monitoring on the door, then two minutes of play (or more): the door, the
// welcome panel, the machine with three spins and a bet change; the program uses 2 % of a core
// while it watches and 25 % while it plays, and grows by 10 kB a second.
RunRecord recordedRun(double playMinutes) {
    RunRecord run;
    run.started = "2026-12-14 12:00:00 UTC";
    run.monitorStart = 5;
    run.playStart = 15;
    run.end = run.playStart + playMinutes * 60;
    run.playSpeed = 4;
    run.states = {
        {2, {9, 10000, 300, 0, 0}},  {16, {1, 10000, 300, 0, 0}}, {18, {7, 10000, 300, 0, 0}},
        {21, {7, 9700, 300, 0, 1}},  {25, {7, 10600, 300, 0, 2}}, {30, {7, 10600, 200, 0, 2}},
        {33, {7, 10400, 200, 0, 3}},
    };
    double cpu = 1;
    for (double t = 5; t <= run.end + 0.01; t += 1) {
        run.process.push_back({t, cpu, 50000 + static_cast<long long>(t * 10)});
        cpu += t < run.playStart ? 0.02 : 0.25;
    }
    run.clicks = {
        {15, {200, 300}, 1, true, false, "\"Spinwright 1.1\""},
        {16, {500, 400}, 1, false, false, "\"Demo Slots\""},
        {18, {400, 200}, 1, false, false, "\"Demo Slots\""},
        {40, {1100, 900}, 1, false, true, "the bare desktop"},
        {41, {450, 250}, 1, false, false, "\"Demo Slots\""},
    };
    run.screenshots = 26;
    return run;
}

TEST(DemoReport, TheGuardsRefusalsComeFromTheProgramsLog) {
    std::istringstream log("QStandardPaths: XDG_RUNTIME_DIR not set\n"
                           "spinwright: click refused (1 so far): the point (5, 900) lies off the "
                           "screen\n"
                           "a line that mentions spinwright: click refused in passing\n"
                           "spinwright: click refused (2 so far): the window is gone");
    RunRecord run = recordedRun(2);
    run.refusedClicks = countRefusedClicks(log);
    EXPECT_EQ(run.refusedClicks, 2);
    EXPECT_NE(summaryText(run, summarise(run)).find("\nclicks-refused-by-guard: 2\n"),
              std::string::npos);
    // Without the program's log the count is not known and not claimed.
    run.refusedClicks.reset();
    EXPECT_EQ(summaryText(run, summarise(run)).find("clicks-refused-by-guard"), std::string::npos);
}

TEST(DemoReport, SummaryCountsPlayAndLeavesOutTheRunsOwnClick) {
    const RunRecord run = recordedRun(2);
    const Summary s = summarise(run);
    EXPECT_EQ(s.spins, 3);
    EXPECT_EQ(s.coinsStart, 10000); // the state when AutoPlay went on: still the door
    EXPECT_EQ(s.coinsEnd, 10400);
    EXPECT_EQ(s.screens, (std::vector<int>{9, 1, 7}));
    EXPECT_EQ(s.betLevels, (std::vector<int>{300, 200}));
    EXPECT_EQ(s.clicks, 4);
    EXPECT_EQ(s.clicksOutside, 1);
    ASSERT_TRUE(s.cpuMonitoringPercent && s.cpuPlayingPercent);
    EXPECT_NEAR(*s.cpuMonitoringPercent, 2, 0.01);
    EXPECT_NEAR(*s.cpuPlayingPercent, 25, 0.01);
    EXPECT_EQ(s.rssKbAt1Min, 50000 + 750);
    EXPECT_FALSE(s.rssKbAt10Min); // two minutes of play
    EXPECT_EQ(s.rssKbMax, 50000 + 1350);

    const std::string text = summaryText(run, s);
    for (const char* line :
         {"\nspins: 3\n", "\ncoins-won-or-lost: +400\n", "\nclicks: 4\n",
          "\nclicks-outside-game: 1\n", "\ncpu-monitoring-percent: 2.0\n",
          "\ncpu-playing-percent: 25.0\n", "\nrss-kb-at-1-min: 50750\n", "\nplay-speed: 4\n",
          "\nscreens-seen: 9, 1, 7\n", "\nbet-levels: 300, 200\n",
          "at 0:40: (1100, 900) button 1 on the bare desktop\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
    EXPECT_EQ(text.find("rss-kb-at-10-min"), std::string::npos);
}

TEST(DemoReport, LongRunsGiveTheMemoryAtTenMinutesAndShortOnesNoFiguresTheyLack) {
    const Summary eleven = summarise(recordedRun(11));
    EXPECT_EQ(eleven.rssKbAt10Min, 50000 + 6150);
    EXPECT_NE(summaryText(recordedRun(11), eleven).find("\nrss-kb-at-10-min: 56150\n"),
              std::string::npos);

    // Half a minute of play, nothing seen of the game, no samples: no figure is made up.
    RunRecord empty;
    empty.monitorStart = empty.playStart = 5;
    empty.end = 35;
    const Summary none = summarise(empty);
    EXPECT_EQ(none.spins, 0);
    EXPECT_FALSE(none.coinsStart || none.cpuPlayingPercent || none.rssKbAt1Min || none.rssKbMax);
    const std::string text = summaryText(empty, none);
    EXPECT_NE(text.find("\nspins: 0\n"), std::string::npos);
    EXPECT_EQ(text.find("coins-"), std::string::npos);
    EXPECT_EQ(text.find("cpu-"), std::string::npos);
    EXPECT_FALSE(drawTimeline(empty, none).empty());
}

// The game's area out of view: below a short window's inside, past its right edge, off the
// screen; counted against whichever edge cuts more.
TEST(DemoReport, CountsTheGameAreasHiddenColumnsAndRows) {
    struct Case {
        const char* what;
        Rect inside;
        Point pageOffset;
        Size hidden;
    };
    const Size screen{1280, 1024};
    const Case cases[] = {
        {"whole in view", {0, 0, 900, 760}, {0, 133}, {0, 0}},
        {"a short window and an infobar", {0, 0, 900, 600}, {0, 160}, {0, 160}},
        {"a narrow window", {10, 20, 810, 900}, {0, 100}, {48, 0}},
        {"past the screen's bottom", {0, 500, 900, 1260}, {0, 100}, {0, 176}},
        {"past the screen's left edge", {-200, 0, 700, 760}, {0, 100}, {200, 0}},
        {"nothing of it in view", {0, 0, 900, 100}, {0, 133}, {0, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hiddenGameArea(c.inside, c.pageOffset, screen), c.hidden);
    }

    // The summary says so for the window before Spinwright started and at the end.
    RunRecord run = recordedRun(2);
    run.screen = screen;
    run.pageOffset = Point{0, 160};
    run.browserStart = Rect{0, 0, 900, 600};
    run.browserEnd = Rect{0, 0, 900, 760};
    const Summary s = summarise(run);
    EXPECT_EQ(s.gameHiddenStart, (Size{0, 160}));
    EXPECT_EQ(s.gameHiddenEnd, (Size{0, 0}));
    const std::string text = summaryText(run, s);
    for (const char* line :
         {"\npage-origin-in-browser: 0, 160\n", "\nbrowser-inside-start: 900x600 at (0, 0)\n",
          "\nbrowser-inside-end: 900x760 at (0, 0)\n",
          "\ngame-area-hidden-start: 0 columns, 160 rows\n",
          "\ngame-area-hidden-end: 0 columns, 0 rows\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;

    // Without the page's origin nothing is counted.
    run.pageOffset.reset();
    EXPECT_EQ(summaryText(run, summarise(run)).find("game-area-hidden"), std::string::npos);
}

// The time from AutoPlay to the first sight of the tenth screen, screens seen while monitoring
// included; none while a screen is missing.
TEST(DemoReport, SaysWhenAllTenScreensHadBeenSeen) {
    RunRecord run = recordedRun(3);
    EXPECT_FALSE(summarise(run).allScreensSeconds);
    const int rest[] = {3, 4, 5, 8, 10, 6, 2};
    double t = 40;
    for (int screen : rest)
        run.states.push_back({t += 10, {screen, 10400, 200, 0, 3}});
    run.states.push_back({t + 5, {7, 10400, 200, 0, 4}});
    const Summary s = summarise(run);
    ASSERT_EQ(s.screens.size(), 10u);
    ASSERT_TRUE(s.allScreensSeconds);
    EXPECT_NEAR(*s.allScreensSeconds, 110 - run.playStart, 1e-9);
    EXPECT_NE(summaryText(run, s).find("\nall-screens-seen-after-seconds: 95.0\n"),
              std::string::npos);
}

bool strayRed(Pixel p) {
    return pixelRed(p) > 200 && pixelGreen(p) < 60 && pixelBlue(p) < 60;
}

TEST(DemoReport, TimelineShowsScreensAsBandsAndStrayClicksInRed) {
    RunRecord run = recordedRun(2);
    const Image withStray = drawTimeline(run, summarise(run));
    ASSERT_GE(withStray.width(), 800);
    ASSERT_GE(withStray.height(), 300);

    // Along the screens' row, the colour changes where the screen changes and nowhere else: the
    // machine's long stretch is one colour, unlike the door's at the start.
    auto column = [&](double seconds) {
        const double left = 110, right = withStray.width() - 30;
        return static_cast<int>(left + (seconds - run.monitorStart) / (run.end - run.monitorStart) *
                                           (right - left));
    };
    const int bandY = 100;
    const Pixel door = withStray.pixel(column(8), bandY);
    const Pixel machineEarly = withStray.pixel(column(60), bandY);
    const Pixel machineLate = withStray.pixel(column(130), bandY);
    EXPECT_NE(door & PixelRgbMask, machineEarly & PixelRgbMask);
    EXPECT_EQ(machineEarly & PixelRgbMask, machineLate & PixelRgbMask);

    auto redColumns = [](const Image& image) {
        int found = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 430; y < 470; ++y)
                if (strayRed(image.pixel(x, y))) {
                    ++found;
                    break;
                }
        return found;
    };
    EXPECT_GT(redColumns(withStray), 0);
    run.clicks[3].outside = false;
    EXPECT_EQ(redColumns(drawTimeline(run, summarise(run))), 0);
}

} // namespace
} // namespace spw::demo

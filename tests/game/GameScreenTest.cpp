#include "tests/support/LocateFixture.h"

#include "play/Engine.h"

#include <string>
#include <vector>

namespace spw {
namespace {

using test::fill;
using LocateSearchTest = test::LocateTest;

TEST_F(LocateSearchTest, EachAnchorGivesItsScreenWithinItsTolerance) {
    struct Case {
        int id;
        int tolerance;
        int screen;
    };
    const Case cases[] = {
        {994, 25, 1}, {220, 25, 2}, {217, 35, 3}, {209, 25, 4}, {184, 80, 5},  {182, 45, 6},
        {157, 35, 7}, {210, 25, 7}, {171, 25, 9}, {205, 25, 9}, {173, 25, 10}, {174, 25, 10},
    };
    for (const Case& c : cases) {
        for (int shift : {c.tolerance, c.tolerance + 1}) {
            const std::string name = std::to_string(c.id) + " shifted by " + std::to_string(shift);
            sim.setPicture(browser, blankPage(1000, 800));
            putAt(c.id, {250, 200}, shift);
            freshStart();
            const bool within = shift == c.tolerance;
            EXPECT_EQ(screen->Locate(), within) << name;
            EXPECT_EQ(currentScreen(), within ? c.screen : 0) << name;
            EXPECT_EQ(screen->origin(), (within ? Point{250, 200} : Point{0, 0})) << name;
            EXPECT_EQ(matchTolerance(), 0) << name;
        }
    }
}

TEST_F(LocateSearchTest, AnchorsAreTriedInTheirOrder) {
    struct Case {
        const char* name;
        int earlier, later;
        int screen;
    };
    const Case cases[] = {
        {"screen 1 before screen 10", 994, 174, 1},
        {"157 before 210 on screen 7", 157, 210, 7},
        {"173 before 174 on screen 10", 173, 174, 10},
    };
    for (const Case& c : cases) {
        sim.setPicture(browser, blankPage(1000, 800));
        putAt(c.later, {100, 100});
        putAt(c.earlier, {300, 300});
        freshStart();
        EXPECT_TRUE(screen->Locate()) << c.name;
        EXPECT_EQ(currentScreen(), c.screen) << c.name;
        EXPECT_EQ(screen->origin(), (Point{300, 300})) << c.name;
    }
}

TEST_F(LocateSearchTest, Screen8AnchorCountsOnlyWithItsLabelAndMark) {
    enum Mark { None, Below, Above };
    struct Case {
        const char* name;
        int id;
        Pixel label;
        int labelPixels;
        Mark mark;
        int markPixels;
        int expected; // screen; 994 lies elsewhere in the area
    };
    const Pixel grey = makePixel(33, 33, 33), black = makePixel(0, 0, 0);
    const Case cases[] = {
        {"grey label, mark below", 998, grey, 50, Below, 10, 8},
        {"black label, mark above", 997, black, 50, Above, 10, 8},
        {"labels within 5", 996, makePixel(38, 28, 36), 60, Below, 10, 8},
        {"49 label pixels", 998, grey, 49, Below, 10, 1},
        {"9 mark pixels", 998, grey, 60, Above, 9, 1},
        {"no mark", 998, black, 60, None, 0, 1},
    };
    const Point a{250, 200};
    for (const Case& c : cases) {
        Image page = blankPage(1000, 800);
        for (int i = 0; i < c.labelPixels; ++i)
            page.setPixel(a.x + 35 + i % 100, a.y - 5 + i / 100, c.label);
        // The orange within 35 of (255, 150, 0).
        const int markTop = c.mark == Below ? a.y + 14 : a.y - 20;
        for (int i = 0; c.mark != None && i < c.markPixels; ++i)
            page.setPixel(a.x + 20 + i % 10, markTop + i / 10, makePixel(225, 180, 30));
        sim.setPicture(browser, page);
        putAt(c.id, a);
        putAt(994, {100, 350});
        freshStart();
        EXPECT_TRUE(screen->Locate()) << c.name;
        EXPECT_EQ(currentScreen(), c.expected) << c.name;
        EXPECT_EQ(screen->origin(), (c.expected == 8 ? a : Point{100, 350})) << c.name;
    }

    // Only the first screen-8 bitmap found is checked: 998 without its label hides a complete 997.
    Image page = blankPage(1000, 800);
    fill(page, {a.x + 35, a.y + 100 - 8, a.x + 140, a.y + 100 + 10}, black);
    fill(page, {a.x + 20, a.y + 100 + 12, a.x + 30, a.y + 100 + 28}, makePixel(255, 150, 0));
    sim.setPicture(browser, page);
    putAt(998, a);
    putAt(997, {a.x, a.y + 100});
    freshStart();
    EXPECT_FALSE(screen->Locate());
    EXPECT_EQ(currentScreen(), 0);
}

TEST_F(LocateSearchTest, SixCallsCoverTheWindow) {
    // The window is 1000 x 800: quarters end at x = 500 and y = 400 (inclusive), the bands are
    // x 470..530 and y 370..430.
    struct Case {
        const char* name;
        Point centre;
        int call;
    };
    const Case cases[] = {
        {"top-left quarter", {250, 200}, 1},
        {"top-right quarter", {750, 200}, 2},
        {"bottom-left quarter", {250, 600}, 3},
        {"bottom-right quarter, far corner", {990, 790}, 4},
        {"across the vertical centre line", {500, 200}, 5},
        {"across both centre lines", {500, 400}, 5},
        {"across the horizontal centre line", {250, 400}, 6},
    };
    for (const Case& c : cases) {
        sim.setPicture(browser, blankPage(1000, 800));
        putAt(220, c.centre);
        freshStart();
        EXPECT_EQ(locateWithin(6), c.call) << c.name;
        EXPECT_EQ(locationState().searchPhase, c.call) << c.name;
        EXPECT_EQ(screen->origin(), c.centre) << c.name;
    }

    // Without a game the areas come round again.
    sim.setPicture(browser, blankPage(1000, 800));
    freshStart();
    std::vector<int> phases;
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(screen->Locate());
        phases.push_back(locationState().searchPhase);
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2}));
    EXPECT_TRUE(screen->IsWindowFound());
    EXPECT_FALSE(screen->IsLocated());
}

TEST_F(LocateSearchTest, LockHoldsWhileTheWindowOnlyMoves) {
    putAt(220, {250, 200});
    ASSERT_EQ(locateWithin(1), 1);
    sim.moveWindow(browser, {300, 150});
    EXPECT_TRUE(screen->Locate());
    EXPECT_EQ(locationState().searchPhase, 7);
    EXPECT_EQ(screen->origin(), (Point{250, 200}));
    EXPECT_EQ(currentScreen(), 2);

    // The locked search follows the game while its anchor stays within the 51 x 51 area ...
    sim.setPicture(browser, blankPage(1000, 800));
    putAt(220, {262, 212});
    EXPECT_TRUE(screen->Locate());
    EXPECT_EQ(screen->origin(), (Point{262, 212}));
    // ... and loses it beyond; the call after that searches the first quarter again.
    sim.setPicture(browser, blankPage(1000, 800));
    putAt(220, {270, 300});
    EXPECT_FALSE(screen->Locate());
    EXPECT_FALSE(screen->IsLocated());
    EXPECT_EQ(screen->origin(), (Point{0, 0}));
    EXPECT_TRUE(screen->Locate());
    EXPECT_EQ(locationState().searchPhase, 1);
    EXPECT_EQ(screen->origin(), (Point{270, 300}));
}

TEST_F(LocateSearchTest, OnePixelResizeUnlocksAndSearchesTheFirstQuarter) {
    struct Case {
        const char* name;
        Point centre;
        Rect resized;
        bool foundAfterResize;
    };
    const Case cases[] = {
        {"wider, game in the first quarter", {250, 200}, {100, 100, 1101, 900}, true},
        {"higher, game in the first quarter", {250, 200}, {100, 100, 1100, 901}, true},
        {"narrower, game in the last quarter", {750, 600}, {100, 100, 1099, 900}, false},
    };
    for (const Case& c : cases) {
        sim.setWindowRect(browser, {100, 100, 1100, 900});
        sim.setPicture(browser, blankPage(1000, 800));
        putAt(220, c.centre);
        freshStart();
        ASSERT_NE(locateWithin(6), 0) << c.name;
        ASSERT_TRUE(screen->Locate()) << c.name;
        ASSERT_EQ(locationState().searchPhase, 7) << c.name;
        sim.setWindowRect(browser, c.resized);
        EXPECT_EQ(screen->Locate(), c.foundAfterResize) << c.name;
        EXPECT_EQ(locationState().searchPhase, 1) << c.name;
    }
}

TEST_F(LocateSearchTest, HomeIconNearTheRightEdge) {
    struct Case {
        const char* name;
        Point centre;
        int changedPixels;
        bool seen;
    };
    // The icon is looked for in (945, 70, 1000, 375) of the 1000-pixel-wide window.
    const Case cases[] = {
        {"exact", {971, 111}, 0, true},
        {"79 pixels differ", {971, 300}, 79, true},
        {"80 pixels differ", {971, 111}, 80, false},
        {"above the area", {971, 75}, 0, false},
        {"left of the area", {950, 111}, 0, false},
    };
    for (const Case& c : cases) {
        Image icon = bitmap(HomeIconId);
        const Image changed = test::shifted(icon, 100);
        for (int i = 0; i < c.changedPixels; ++i)
            icon.setPixel(i % 23, i / 23, changed.pixel(i % 23, i / 23));
        Image page = blankPage(1000, 800);
        test::paste(page, icon, c.centre.x - 11, c.centre.y - 11);
        sim.setPicture(browser, page);
        freshStart();
        EXPECT_FALSE(screen->Locate()) << c.name;
        EXPECT_EQ(locationState().homeIconSeen, c.seen) << c.name;
        if (c.seen) {
            EXPECT_EQ(locationState().homeIconPoint, c.centre) << c.name;
        }
    }
}

TEST_F(LocateSearchTest, SpotsAreLaidOutAroundTheOrigin) {
    putAt(220, {300, 350});
    ASSERT_TRUE(screen->Locate());
    const std::vector<std::pair<int, Rect>> expected = {
        {0, {291, 421, 406, 460}},  {1, {390, 467, 610, 559}},  {2, {250, 835, 300, 886}},
        {3, {263, 867, 332, 914}},  {4, {433, 632, 584, 675}},  {5, {572, 662, 700, 719}},
        {6, {563, 880, 576, 889}},  {7, {563, 864, 576, 876}},  {8, {520, 682, 752, 743}},
        {13, {600, 859, 674, 905}}, {15, {276, 329, 396, 374}}, {22, {161, 429, 197, 467}},
        {16, {0, 0, 0, 0}},
    };
    for (const auto& [spot, rect] : expected)
        EXPECT_EQ(screen->spotRect(spot), rect) << "spot " << spot;
    EXPECT_EQ(gridMoveAnchor(), (Point{399, 66}));

    // A detector's change lasts until the next location.
    screen->spotRect(1) = {1, 2, 3, 4};
    ASSERT_TRUE(screen->Locate());
    EXPECT_EQ(screen->spotRect(1), (Rect{390, 467, 610, 559}));
}

TEST_F(LocateSearchTest, ForegroundNeedsALocatedGameInFront) {
    const WindowId other = addBrowser({0, 0, 600, 500}, "XTerm");
    sim.setForeground(other);
    EXPECT_FALSE(screen->IsGameForeground());
    screen->BringGameToFront(); // no window yet: nothing happens
    EXPECT_EQ(sim.foregroundWindow(), other);

    sim.raise(browser);
    putAt(220, {250, 200});
    ASSERT_TRUE(screen->Locate());
    EXPECT_EQ(screen->window(), browser);
    EXPECT_FALSE(screen->IsGameForeground());
    screen->BringGameToFront();
    EXPECT_EQ(sim.foregroundWindow(), browser);
    EXPECT_TRUE(screen->IsGameForeground());
}

} // namespace
} // namespace spw

// GameScreen's detectors, collectors and number readers on a game page of a simulated desktop.

#include "tests/support/GameScene.h"

#include "vision/Capture.h"
#include "vision/GlyphTable.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace spw {
namespace {

using test::fill;
using test::templateSizes;
using DetectorTest = test::GameSceneTest;
using Detector = char (GameScreen::*)();

struct DetectorCase {
    int spot;
    Detector detect;
    std::vector<int> ids; // in the order the detector tries them
    int tolerance;
    std::optional<Rect> moveTo; // the new rectangle around the centre found
};

const std::vector<DetectorCase>& detectors() {
    static const std::vector<DetectorCase> cases = {
        {0, &GameScreen::DetectSpot0, {172, 175, 206}, 25, std::nullopt},
        {1, &GameScreen::DetectSpot1, {995}, 25, Rect{-20, -13, 101, 12}},
        {2, &GameScreen::DetectSpot2, {227}, 25, std::nullopt},
        {3, &GameScreen::DetectSpot3, {222, 223}, 25, std::nullopt},
        {4, &GameScreen::DetectSpot4, {218, 219}, 25, Rect{-12, -12, 101, 12}},
        {5, &GameScreen::DetectSpot5, {215, 216}, 25, std::nullopt},
        {6, &GameScreen::DetectSpot6, {213, 214}, 25, std::nullopt},
        {7, &GameScreen::DetectSpot7, {211, 212}, 25, std::nullopt},
        {8, &GameScreen::DetectSpot8, {207, 208}, 25, Rect{-27, -15, 141, 14}},
        {13, &GameScreen::DetectSpot13, {176, 177, 195}, 35, std::nullopt},
        {15, &GameScreen::DetectSpot15, {173, 174}, 25, Rect{-5, -9, 78, 11}},
        {22, &GameScreen::DetectSpot22, {226}, 25, std::nullopt},
    };
    return cases;
}

Rect around(Point p, const Rect& offsets) {
    return {p.x + offsets.left, p.y + offsets.top, p.x + offsets.right, p.y + offsets.bottom};
}

// Screen 2's anchor gives the origin; the spots are searched around it.
TEST_F(DetectorTest, EachDetectorFindsEachOfItsBitmapsWithinItsTolerance) {
    for (const DetectorCase& d : detectors()) {
        for (const int id : d.ids) {
            for (const int shift : {d.tolerance, d.tolerance + 1}) {
                const std::string name = "spot " + std::to_string(d.spot) + ", bitmap " +
                                         std::to_string(id) + " shifted by " +
                                         std::to_string(shift);
                showScreen(2);
                putOnSpot(id, d.spot, shift);
                locate();
                const Rect before = screen->spotRect(d.spot);
                ASSERT_EQ(before, spotLayout(d.spot)) << name;
                const bool within = shift == d.tolerance;
                EXPECT_EQ((screen.get()->*d.detect)(), within ? 'X' : '.') << name;
                const Rect expected =
                    within && d.moveTo ? around(spotCentre(d.spot), *d.moveTo) : before;
                EXPECT_EQ(screen->spotRect(d.spot), expected) << name;
                EXPECT_EQ(matchTolerance(), 0) << name;
            }
        }
    }
}

TEST_F(DetectorTest, DetectorsTryTheirBitmapsInOrder) {
    for (const DetectorCase& d : detectors()) {
        if (d.ids.size() < 2)
            continue;
        showScreen(2);
        // Later bitmaps come first in the scan (further up and left); the first one still wins.
        const Rect r = spotLayout(d.spot);
        const Point first{r.right - templateSizes().at(d.ids[0]).width / 2 - 1,
                          r.bottom - templateSizes().at(d.ids[0]).height / 2 - 1};
        const Point later{r.left + templateSizes().at(d.ids[1]).width / 2 + 1,
                          r.top + templateSizes().at(d.ids[1]).height / 2 + 1};
        if (first.x - later.x < 2 && first.y - later.y < 2)
            continue; // the spot's rectangle has no room for two apart (spots 6 and 7)
        put(d.ids[1], later);
        put(d.ids[0], first);
        locate();
        clearExaminedSpots();
        EXPECT_EQ((screen.get()->*d.detect)(), 'X') << "spot " << d.spot;
        ASSERT_EQ(examinedSpots().size(), 1u);
        EXPECT_EQ(examinedSpots()[0].foundAt, first) << "spot " << d.spot;
    }
}

TEST_F(DetectorTest, AMovedRectangleIsWhereTheNextCallLooks) {
    showScreen(2);
    putOnSpot(995, 1);
    locate();
    clearExaminedSpots();
    const Point button = spotCentre(1);
    const Rect moved = around(button, {-20, -13, 101, 12});
    EXPECT_EQ(screen->DetectSpot1(), 'X');
    // The face rectangle is shorter than the button's picture, so the second look misses it.
    EXPECT_EQ(screen->DetectSpot1(), '.');
    ASSERT_EQ(examinedSpots().size(), 2u);
    EXPECT_EQ(examinedSpots()[1].searched, moved);
    EXPECT_EQ(screen->spotRect(1), moved);
    // The next location lays the spots out afresh.
    ASSERT_TRUE(screen->Locate());
    EXPECT_EQ(screen->spotRect(1), spotLayout(1));
}

TEST_F(DetectorTest, PlayAgainButtonNeedsItsLabelAndMark) {
    const Rect searchArea = laidOut({-82, -66, 216, 86});
    // Right of the origin: outside the area the first location searches, inside spot 16's.
    const Point edge{O.x + 206, O.y + 20};
    struct Case {
        const char* name;
        int edgeId; // 0: no edge
        int labelPixels;
        bool markBelow;
        bool found;
    };
    const Case cases[] = {
        {"label and mark below", 998, 60, true, true},
        {"label and mark above", 998, 60, false, true},
        {"too few dark pixels", 998, 48, true, false},
        {"no edge", 0, 60, true, false},
    };
    for (const Case& c : cases) {
        showScreen(2);
        if (c.edgeId != 0)
            putPlayAgainEdge(edge, c.labelPixels, c.markBelow);
        locate();
        ASSERT_EQ(currentScreen(), 2) << c.name;
        screen->spotRect(16) = {1, 2, 3, 4};
        EXPECT_EQ(screen->DetectSpot16(), c.found ? 'X' : '.') << c.name;
        EXPECT_EQ(screen->spotRect(16), c.found ? around(edge, {30, -12, 152, 15}) : searchArea)
            << c.name;
        EXPECT_EQ(matchTolerance(), 0) << c.name;
    }
}

struct CollectorCase {
    const char* name;
    void (GameScreen::*collect)(const Rect&);
    std::vector<Point>& (*list)();
    std::vector<int> ids;
    int tolerance;
};

const CollectorCase Collectors[] = {
    {"targets 1", &GameScreen::CollectTargetList1, &targetList1, {183}, 65},
    {"targets 2", &GameScreen::CollectTargetList2, &targetList2, {185, 204}, 45},
    {"targets 3", &GameScreen::CollectTargetList3, &targetList3, {221, 224, 225}, 25},
};

TEST_F(DetectorTest, CollectorsFindEveryOccurrenceOnceInWindowCoordinates) {
    const Rect area{300, 200, 700, 400};
    for (const CollectorCase& c : Collectors) {
        showScreen(2);
        // Bitmaps are tried in order on every search, so the occurrences of the first come first,
        // each bitmap's row by row. The last bitmap's occurrence is shifted by the tolerance, one
        // just beyond it is not collected, and neither is one that reaches outside the area.
        const int last = c.ids.back();
        put(c.ids[0], {500, 350});
        put(c.ids[0], {400, 250});
        put(last, {650, 300}, c.tolerance);
        put(last, {350, 300}, c.tolerance + 1);
        put(c.ids[0], {302, 380});
        std::vector<Point> expected = {{400, 250}, {500, 350}};
        if (c.ids.size() == 1)
            expected = {{400, 250}, {650, 300}, {500, 350}};
        else
            expected.push_back({650, 300});
        locate();
        c.list() = {{1, 1}};
        (screen.get()->*c.collect)(area);
        EXPECT_EQ(c.list(), expected) << c.name;
        EXPECT_EQ(matchTolerance(), 0) << c.name;
    }
}

TEST_F(DetectorTest, ACollectorStopsWhereItsMarkCannotSpoilTheMatch) {
    // A template that is pure green matches the mark drawn over it: the collector must still end.
    const Pixel green = makePixel(0, 255, 0);
    ResourceStore::registerBitmap(183, Image::trueColour(11, 11, green));
    showScreen(2);
    fill(page, {400, 250, 440, 280}, green);
    locate();
    screen->CollectTargetList1({300, 200, 700, 400});
    EXPECT_EQ(targetList1(), (std::vector<Point>{{405, 255}}));
}

TEST_F(DetectorTest, AnEmptyAreaEmptiesTheList) {
    showScreen(2);
    locate();
    targetList2() = {{5, 5}, {6, 6}};
    screen->CollectTargetList2({300, 200, 700, 400});
    EXPECT_TRUE(targetList2().empty());
}

// The readers, each with a table that has the digit font under its own font id only.
TEST_F(DetectorTest, ReadersReadTheirNumberInTheirFontAndColours) {
    struct Case {
        const char* name;
        std::int32_t font;
        Point at; // where the digits start, relative to the origin
        Pixel ink;
        Pixel paper;
        std::int32_t (*read)(GameScreen&);
    };
    const Case cases[] = {
        {"bet",
         2004,
         {211, 518},
         test::NumberInk,
         makePixel(0, 0, 0),
         [](GameScreen& s) {
             return s.ReadBet({O.x + 208, O.y + 514, O.x + 248, O.y + 539});
         }},
        {"coins",
         2005,
         {113, 517},
         test::NumberInk,
         makePixel(0, 0, 0),
         [](GameScreen& s) { return s.ReadCoins(); }},
        {"tokens",
         2001,
         {102, 194},
         test::TokensInk,
         makePixel(255, 255, 255),
         [](GameScreen& s) { return s.ReadTokens(); }},
    };
    for (const Case& c : cases) {
        for (const std::int32_t font : {c.font, c.font == 2004 ? 2005 : 2004}) {
            const std::vector<std::int32_t> table = test::digitTable({font});
            screen->recogniser() = TextRecog(table);
            showScreen(2);
            fill(page, laidOut({c.at.x - 3, c.at.y - 3, c.at.x + 20, c.at.y + 8}), c.paper);
            test::drawDigits(page, "3057", {O.x + c.at.x, O.y + c.at.y}, c.ink);
            locate();
            // Under another font id the digits are unknown and skipped.
            EXPECT_EQ(c.read(*screen), font == c.font ? 3057 : 0) << c.name << " font " << font;
        }
    }
}

TEST_F(DetectorTest, ReadersAnswerZeroWithoutDigits) {
    showScreen(7);
    locate();
    EXPECT_EQ(screen->ReadBet(laidOut({208, 514, 248, 539})), 0);
    EXPECT_EQ(screen->ReadCoins(), 0);
    EXPECT_EQ(screen->ReadTokens(), 0);
}

// The coin balance's digit '5' as the built-in table's first record of the coins font has it.
TEST_F(DetectorTest, CoinsReadTheBuiltInTable) {
    screen->recogniser() = TextRecog();
    const std::vector<GlyphGroup> groups = indexGlyphGroups(GlyphTable());
    const std::span<const std::int32_t> table = GlyphTable();
    test::GlyphRows five;
    for (const GlyphGroup& g : groups) {
        if (g.fontId != 2005)
            continue;
        std::string row;
        bool ink = false;
        for (std::size_t i = g.records.at(0); table[i] >= 0; ++i) {
            if (table[i] == 0) {
                five.push_back(row);
                row.clear();
                ink = false;
                continue;
            }
            row += std::string(static_cast<std::size_t>(table[i]), ink ? '#' : '.');
            ink = !ink;
        }
    }
    ASSERT_EQ(five.size(), 17u);
    showScreen(7);
    fill(page, laidOut({110, 513, 173, 541}), makePixel(0, 0, 0));
    const Image glyph = test::drawGlyph(five, test::NumberInk, makePixel(0, 0, 0));
    test::paste(page, glyph, O.x + 112, O.y + 516);
    test::paste(page, glyph, O.x + 112 + glyph.width(), O.y + 516);
    locate();
    EXPECT_EQ(screen->ReadCoins(), 55);
}

TEST_F(DetectorTest, RedMarkerNeedsTwoReddishPixels) {
    const Rect area = laidOut({427, 411, 489, 438});
    struct Case {
        const char* name;
        std::vector<std::pair<Point, Pixel>> pixels;
        bool expected;
    };
    const Pixel red = makePixel(255, 1, 1);
    const Case cases[] = {
        {"none", {}, false},
        {"one", {{{area.left, area.top}, red}}, false},
        {"two at the corners",
         {{{area.left, area.top}, red}, {{area.right, area.bottom}, red}},
         true},
        {"two within 25",
         {{{440 + O.x, 420 + O.y}, makePixel(230, 26, 26)}, {{450 + O.x, 420 + O.y}, red}},
         true},
        {"one beyond 25",
         {{{440 + O.x, 420 + O.y}, makePixel(229, 1, 1)}, {{450 + O.x, 420 + O.y}, red}},
         false},
        {"one outside the area",
         {{{area.right + 1, area.top}, red}, {{450 + O.x, 420 + O.y}, red}},
         false},
    };
    for (const Case& c : cases) {
        showScreen(7);
        for (const auto& [p, colour] : c.pixels)
            page.setPixel(p.x, p.y, colour);
        locate();
        EXPECT_EQ(screen->HasRedMarker(), c.expected) << c.name;
    }
}

} // namespace
} // namespace spw

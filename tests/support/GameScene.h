#pragma once

// A game page on a simulated desktop for the detector and play state machine tests: one browser
// window of 1200 x 1000 pixels, every template id the program searches registered as a noise
// picture of the game bitmap's size, the screen anchors and spot templates put where the game shows
// them around a fixed origin, numbers drawn in a small digit font, and the program's process-wide
// play state put back between tests.

#include "game/GameScreen.h"
#include "game/GameScreenDetectors.h"
#include "game/PlayStateMachine.h"
#include "play/Engine.h"
#include "play/EngineTestHooks.h"
#include "play/Modes.h"
#include "settings/Settings.h"
#include "tests/support/Glyphs.h"
#include "tests/support/LocateFixture.h"
#include "tests/support/Pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace spw {
// Points and rectangles as the failure messages show them.
inline void PrintTo(const Point& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
} // namespace spw

namespace spw::test {

// The sizes of the game's template bitmaps: the anchors and those of the detectors and collectors.
inline const std::map<int, Size>& templateSizes() {
    static const std::map<int, Size> sizes = [] {
        std::map<int, Size> all = anchorSizes();
        const std::map<int, Size> spots = {
            {172, {9, 9}},   {175, {9, 9}},   {206, {8, 6}},   {995, {33, 28}}, {227, {27, 11}},
            {222, {38, 7}},  {223, {38, 7}},  {218, {15, 25}}, {219, {15, 25}}, {215, {25, 35}},
            {216, {25, 35}}, {213, {11, 6}},  {214, {11, 6}},  {211, {9, 7}},   {212, {9, 7}},
            {207, {45, 30}}, {208, {45, 30}}, {176, {39, 9}},  {177, {39, 9}},  {195, {39, 9}},
            {226, {10, 10}}, {183, {11, 11}}, {185, {11, 11}}, {204, {12, 7}},  {221, {12, 12}},
            {224, {11, 11}}, {225, {11, 11}},
        };
        all.insert(spots.begin(), spots.end());
        return all;
    }();
    return sizes;
}

// The picture registered under a template id.
inline Image templatePicture(int id) {
    const Size s = templateSizes().at(id);
    return noise(s.width, s.height, static_cast<std::uint32_t>(id));
}

// A digit font of 3 x 5 ink pixels: every digit different, none with an empty column inside.
inline const std::vector<GlyphRows>& digitShapes() {
    static const std::vector<GlyphRows> digits = {
        {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
        {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
        {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
        {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"},
        {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
    };
    return digits;
}

// A glyph table whose groups (one per font id) hold the digit font.
inline std::vector<std::int32_t> digitTable(std::initializer_list<std::int32_t> fontIds) {
    std::vector<std::vector<std::int32_t>> records;
    for (int d = 0; d < 10; ++d) {
        GlyphRows rows;
        for (const std::string& row : digitShapes()[static_cast<std::size_t>(d)])
            rows.push_back("." + row + ".");
        records.push_back(glyphRecord(rows, glyphCode(static_cast<char>('0' + d))));
    }
    std::vector<std::int32_t> table;
    for (const std::int32_t font : fontIds) {
        const auto group = glyphTable(font, 75, records);
        table.insert(table.end(), group.begin(), group.end());
    }
    return table;
}

// Draws the digits of `text` in the digit font with their top-left at (x, y), one empty column
// between them.
inline void drawDigits(Image& picture, const std::string& text, Point at, Pixel ink) {
    int x = at.x;
    for (const char c : text) {
        const GlyphRows& rows = digitShapes()[static_cast<std::size_t>(c - '0')];
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t i = 0; i < rows[r].size(); ++i)
                if (rows[r][i] == '#' &&
                    picture.contains(x + static_cast<int>(i), at.y + static_cast<int>(r)))
                    picture.setPixel(x + static_cast<int>(i), at.y + static_cast<int>(r), ink);
        x += 4;
    }
}

// The bet and coins ink, and the tokens' ink.
constexpr Pixel NumberInk = makePixel(0, 203, 255);
constexpr Pixel TokensInk = makePixel(36, 35, 35);

// The string with 'X' at the given positions and '.' elsewhere.
inline std::string marked(std::initializer_list<int> spots) {
    std::string s(BlankActions);
    for (const int p : spots)
        s[static_cast<std::size_t>(p)] = 'X';
    return s;
}

class GameSceneTest : public LocateTest {
protected:
    // The origin of the game on every screen of these tests, in window coordinates: every spot,
    // reader and label area of the game lies inside the window around it.
    static constexpr Point O{400, 300};
    static constexpr Pixel LabelGrey = makePixel(33, 33, 33);
    static constexpr Pixel MarkOrange = makePixel(255, 150, 0);

    void SetUp() override {
        // The rank picture of these tests lives in memory only; the user's file is not touched.
        setRankImageFile("");
        resetPlayState();
        resetEngineForTests();
        settings() = defaultSettings();
        setAutoPlayOn(false);
        setPlayHintMode(false);
        LocateTest::SetUp();
        for (const auto& [id, size] : templateSizes())
            ResourceStore::registerBitmap(id, templatePicture(id));
        sim.setWindowRect(browser, {50, 50, 1250, 1050});
        sim.setForeground(browser);
        useDigitFont();
        page = blankPage(1200, 1000);
    }
    void TearDown() override {
        LocateTest::TearDown();
        clearExaminedSpots();
        setRankImageChangedHook({});
        resetPlayState();
        resetEngineForTests();
        useDefaultRankImageFile();
        setAutoPlayOn(false);
        setPlayHintMode(false);
        settings() = defaultSettings();
    }

    // The game's recogniser reads the digit font in each of its number fonts.
    void useDigitFont() { screen->recogniser() = TextRecog(digits); }

    // Starts a fresh page showing the screen's anchor at the origin.
    void showScreen(int screenId) {
        page = blankPage(1200, 1000);
        switch (screenId) {
        case 1:
            put(994, O);
            break;
        case 2:
            put(220, O);
            break;
        case 3:
            put(217, O);
            break;
        case 4:
            put(209, O);
            break;
        case 5:
            put(184, O);
            break;
        case 6:
            put(182, O);
            break;
        case 7:
            put(157, O);
            break;
        case 8:
            putPlayAgainEdge(O);
            break;
        case 9:
            put(171, O);
            break;
        case 10:
            put(173, O);
            break;
        default:
            break;
        }
    }

    // Puts template `id` on the page with its centre at `centre`, every channel moved by `shift`.
    void put(int id, Point centre, int shift = 0) {
        const Image b = shift ? shifted(templatePicture(id), shift) : templatePicture(id);
        paste(page, b, centre.x - b.width() / 2, centre.y - b.height() / 2);
    }
    // Puts it in the middle of the spot's rectangle as laid out around the origin.
    void putOnSpot(int id, int spot, int shift = 0) { put(id, spotCentre(spot), shift); }

    // The left edge of the yellow play-again button with its dark label and its orange mark below.
    void putPlayAgainEdge(Point centre, int labelPixels = 60, bool markBelow = true) {
        put(998, centre);
        fill(page, {centre.x + 40, centre.y - 2, centre.x + 40 + labelPixels / 3 - 1, centre.y},
             LabelGrey);
        const int top = markBelow ? centre.y + 14 : centre.y - 20;
        fill(page, {centre.x + 22, top, centre.x + 26, top + 2}, MarkOrange);
    }

    static Rect laidOut(const Rect& offsets) {
        return {O.x + offsets.left, O.y + offsets.top, O.x + offsets.right, O.y + offsets.bottom};
    }
    // Spot rectangles as the layout places them around the origin.
    static Rect spotLayout(int spot) {
        static const std::map<int, Rect> offsets = {
            {0, {-9, 71, 106, 110}},    {1, {90, 117, 310, 209}},  {2, {-50, 485, 0, 536}},
            {3, {-37, 517, 32, 564}},   {4, {133, 282, 284, 325}}, {5, {272, 312, 400, 369}},
            {6, {263, 530, 276, 539}},  {7, {263, 514, 276, 526}}, {8, {220, 332, 452, 393}},
            {13, {300, 509, 374, 555}}, {15, {-24, -21, 96, 24}},  {22, {-139, 79, -103, 117}},
        };
        return laidOut(offsets.at(spot));
    }
    static Point spotCentre(int spot) {
        const Rect r = spotLayout(spot);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Writes the bet in the digit font where screen 7 shows it.
    void showBet(const std::string& digits) {
        drawDigits(page, digits, {O.x + 211, O.y + 518}, NumberInk);
    }

    // Puts the page into the browser window and makes one step.
    std::string step() {
        sim.setPicture(browser, page);
        return screen->Step();
    }
    // Puts the page into the window and locates (the grab the detectors then crop).
    void locate() {
        sim.setPicture(browser, page);
        ASSERT_TRUE(screen->Locate());
    }

    // The spots the latest step examined, in order.
    static std::vector<int> examined() {
        std::vector<int> spots;
        for (const SpotExamination& e : examinedSpots())
            spots.push_back(e.spot);
        return spots;
    }

    const std::vector<std::int32_t> digits = digitTable({2001, 2004, 2005});
    Image page;
};

} // namespace spw::test

// GameScreen's detectors, collectors and number readers: the small recognisers that look at the
// spots around the game origin in the window grab of the current step.

#include "game/GameScreenDetectors.h"

#include "locate/AnchorSearch.h"
#include "game/GameScreen.h"
#include "play/Engine.h"
#include "resources/ResourceStore.h"
#include "vision/Capture.h"
#include "vision/ColourSearch.h"
#include "vision/TemplateMatch.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

namespace spw {

namespace {

struct DetectorRecord {
    std::vector<SpotExamination> examined;
};
DetectorRecord g_detectors;

// A detector looks for its templates, in order, inside its spot's rectangle. Those that find a
// button's edge or part of its face move the spot's rectangle onto the button's clickable face:
// the rectangle then lies at these offsets from the centre of what was found.
struct SpotDetector {
    int spot;
    std::initializer_list<int> bitmapIds;
    int tolerance;
    std::optional<Rect> moveTo;
};

const SpotDetector Spot0{0, {172, 175, 206}, 25, std::nullopt};
const SpotDetector Spot1{1, {995}, 25, Rect{-20, -13, 101, 12}};
const SpotDetector Spot2{2, {227}, 25, std::nullopt};
const SpotDetector Spot3{3, {222, 223}, 25, std::nullopt};
const SpotDetector Spot4{4, {218, 219}, 25, Rect{-12, -12, 101, 12}};
const SpotDetector Spot5{5, {215, 216}, 25, std::nullopt};
const SpotDetector Spot6{6, {213, 214}, 25, std::nullopt};
const SpotDetector Spot7{7, {211, 212}, 25, std::nullopt};
const SpotDetector Spot8{8, {207, 208}, 25, Rect{-27, -15, 141, 14}};
const SpotDetector Spot13{13, {176, 177, 195}, 35, std::nullopt};
const SpotDetector Spot15{15, {173, 174}, 25, Rect{-5, -9, 78, 11}};
const SpotDetector Spot22{22, {226}, 25, std::nullopt};

// Spot 16, the play-again button, shares its left edge with screen 8's anchor and is accepted by
// the same colour checks. Its search area is fixed around the origin.
constexpr Rect Spot16Area{-82, -66, 216, 86};
constexpr Rect Spot16Face{30, -12, 152, 15};
constexpr int Spot16Tolerance = 35;

// A collector finds every occurrence of its templates in an area and fills one target list.
struct Collector {
    std::initializer_list<int> bitmapIds;
    int tolerance;
};
const Collector TargetCollector1{{183}, 65};
const Collector TargetCollector2{{185, 204}, 45};
const Collector TargetCollector3{{221, 224, 225}, 25};

// The number readers: font group, where the number stands (relative to the origin, except for the
// bet, whose rectangle the caller gives) and its colours.
constexpr std::int32_t BetFont = 2004;
constexpr std::int32_t CoinsFont = 2005;
constexpr std::int32_t TokensFont = 2001;
constexpr Colour NumberInk = 0xFFCB00; // red 0, green 203, blue 255
constexpr Colour NumberBackground = 0x000000;
constexpr Colour TokensInk = 0x232324; // red 36, green 35, blue 35
constexpr Colour TokensBackground = 0xFFFFFF;
constexpr Rect CoinsArea{110, 513, 173, 541};
constexpr Rect TokensArea{99, 190, 237, 217};
constexpr int ReadTolerance = 25;
constexpr int ReadGap = 1;

constexpr Colour MarkerRed = makeColour(255, 1, 1);
constexpr Rect RedMarkerArea{427, 411, 489, 438};
constexpr int RedMarkerTolerance = 25;

Rect offsetBy(const Rect& offsets, Point p) {
    return {p.x + offsets.left, p.y + offsets.top, p.x + offsets.right, p.y + offsets.bottom};
}

// The first of the templates found in the picture, whose top-left lies at `where` in window
// coordinates; the centre found is in window coordinates. Searches with the current tolerance.
bool findFirst(const Image& picture, Point where, std::initializer_list<int> ids, Point& found) {
    for (const int id : ids) {
        const Image* tmpl = ResourceStore::bitmap(id);
        Point centre;
        if (tmpl != nullptr && MatchTemplate(picture, *tmpl, centre)) {
            found = {where.x + centre.x, where.y + centre.y};
            return true;
        }
    }
    return false;
}

void record(int spot, const Rect& searched, bool found, Point at, const Rect& after) {
    g_detectors.examined.push_back({spot, searched, found, found ? at : Point{-1, -1}, after});
}

char detect(GameScreen& screen, const SpotDetector& detector) {
    Rect& spot = screen.spotRect(detector.spot);
    const Rect searched = spot;
    // Every template is searched in the same crop of the grab, so it is cut out once.
    const Image area = CaptureArea(screen.window(), searched);
    Point found;
    bool hit = false;
    {
        const ScopedMatchTolerance tolerance(detector.tolerance);
        hit = findFirst(area, {searched.left, searched.top}, detector.bitmapIds, found);
    }
    if (hit && detector.moveTo)
        spot = offsetBy(*detector.moveTo, found);
    record(detector.spot, searched, hit, found, spot);
    return hit ? 'X' : '.';
}

void collect(GameScreen& screen, const Collector& collector, const Rect& area,
             std::vector<Point>& list) {
    list.clear();
    Image picture = CaptureArea(screen.window(), area);
    std::vector<const Image*> templates;
    for (const int id : collector.bitmapIds)
        if (const Image* tmpl = ResourceStore::bitmap(id))
            templates.push_back(tmpl);

    const ScopedMatchTolerance tolerance(collector.tolerance);
    for (;;) {
        Point centre;
        const auto hit = std::find_if(templates.begin(), templates.end(), [&](const Image* tmpl) {
            return MatchTemplate(picture, *tmpl, centre);
        });
        if (hit == templates.end())
            break;
        const Point found{area.left + centre.x, area.top + centre.y};
        // The green outline over the centre normally spoils the occurrence for the next search. A
        // template whose middle is itself green (within the tolerance) would be found there again
        // and again, so a centre that comes back ends the search.
        if (std::find(list.begin(), list.end(), found) != list.end())
            break;
        MarkRect(picture, {centre.x - 1, centre.y - 1, centre.x + 1, centre.y + 1});
        list.push_back(found);
    }
}

std::int32_t readNumber(GameScreen& screen, std::int32_t font, const Rect& rect, Colour ink,
                        Colour background) {
    TextRecog& recogniser = screen.recogniser();
    recogniser.Init(screen.window(), font);
    return TextRecog::ToNumber(
        recogniser.ReadText(rect, ink, background, false, ReadTolerance, ReadGap, true));
}

} // namespace

const std::vector<SpotExamination>& examinedSpots() {
    return g_detectors.examined;
}

void clearExaminedSpots() {
    g_detectors.examined.clear();
}

char GameScreen::DetectSpot0() {
    return detect(*this, Spot0);
}
char GameScreen::DetectSpot1() {
    return detect(*this, Spot1);
}
char GameScreen::DetectSpot2() {
    return detect(*this, Spot2);
}
char GameScreen::DetectSpot3() {
    return detect(*this, Spot3);
}
char GameScreen::DetectSpot4() {
    return detect(*this, Spot4);
}
char GameScreen::DetectSpot5() {
    return detect(*this, Spot5);
}
char GameScreen::DetectSpot6() {
    return detect(*this, Spot6);
}
char GameScreen::DetectSpot7() {
    return detect(*this, Spot7);
}
char GameScreen::DetectSpot8() {
    return detect(*this, Spot8);
}
char GameScreen::DetectSpot13() {
    return detect(*this, Spot13);
}
char GameScreen::DetectSpot15() {
    return detect(*this, Spot15);
}
char GameScreen::DetectSpot22() {
    return detect(*this, Spot22);
}

char GameScreen::DetectSpot16() {
    Rect& spot = spotRect(16);
    spot = offsetBy(Spot16Area, origin());
    const Rect searched = spot;
    const Image area = CaptureArea(m_gameWindow, searched);
    Point found;
    bool hit = false;
    {
        const ScopedMatchTolerance tolerance(Spot16Tolerance);
        // Only the first edge found is checked: another edge further on is not tried.
        hit = findFirst(area, {searched.left, searched.top},
                        {Screen8AnchorIds[0], Screen8AnchorIds[1], Screen8AnchorIds[2]}, found) &&
              PassesScreen8Checks(m_gameWindow, found);
    }
    if (hit)
        spot = offsetBy(Spot16Face, found);
    record(16, searched, hit, found, spot);
    return hit ? 'X' : '.';
}

void GameScreen::CollectTargetList1(const Rect& area) {
    collect(*this, TargetCollector1, area, targetList1());
}
void GameScreen::CollectTargetList2(const Rect& area) {
    collect(*this, TargetCollector2, area, targetList2());
}
void GameScreen::CollectTargetList3(const Rect& area) {
    collect(*this, TargetCollector3, area, targetList3());
}

std::int32_t GameScreen::ReadBet(const Rect& rect) {
    return readNumber(*this, BetFont, rect, NumberInk, NumberBackground);
}

std::int32_t GameScreen::ReadCoins() {
    return readNumber(*this, CoinsFont, offsetBy(CoinsArea, origin()), NumberInk, NumberBackground);
}

std::int32_t GameScreen::ReadTokens() {
    return readNumber(*this, TokensFont, offsetBy(TokensArea, origin()), TokensInk,
                      TokensBackground);
}

bool GameScreen::HasRedMarker() {
    return CountColorOnScreen(m_gameWindow, MarkerRed, offsetBy(RedMarkerArea, origin()),
                              RedMarkerTolerance) > 1;
}

} // namespace spw

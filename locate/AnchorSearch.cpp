#include "locate/AnchorSearch.h"

#include "play/Actions.h"
#include "resources/ResourceStore.h"
#include "vision/Capture.h"
#include "vision/ColourSearch.h"
#include "vision/TemplateMatch.h"

namespace spw {

namespace {

constexpr Colour LabelGrey = makeColour(33, 33, 33);
constexpr Colour LabelBlack = makeColour(0, 0, 0);
constexpr int LabelTolerance = 5;
constexpr int LabelMinPixels = 50;
constexpr Colour MarkOrange = makeColour(255, 150, 0);
constexpr int MarkTolerance = 35;
constexpr int MarkMinPixels = 10;

// One template searched in a crop of the grab whose top-left is (left, top) in window coordinates.
bool findIn(const Image& area, const Rect& where, int bitmapId, int tolerance, Point& found) {
    const Image* tmpl = ResourceStore::bitmap(bitmapId);
    if (tmpl == nullptr || tmpl->empty())
        return false;
    setMatchTolerance(tolerance);
    Point centre;
    if (!MatchTemplate(area, *tmpl, centre))
        return false;
    found = {centre.x + where.left, centre.y + where.top};
    return true;
}

} // namespace

Rect WindowRectAtOrigin(const Rect& rect) {
    return {0, 0, rect.right - rect.left, rect.bottom - rect.top};
}

Rect SearchArea(int phase, const Rect& windowRect, Point anchorPoint) {
    const int w = windowRect.width(), h = windowRect.height();
    switch (phase) {
    case 1:
        return {0, 0, w / 2, h / 2};
    case 2:
        return {w / 2, 0, w, h / 2};
    case 3:
        return {0, h / 2, w / 2, h};
    case 4:
        return {w / 2, h / 2, w, h};
    case 5:
        return {w / 2 - 30, 0, w / 2 + 30, h};
    case 6:
        return {0, h / 2 - 30, w, h / 2 + 30};
    default:
        return {anchorPoint.x - LockedSearchRadius, anchorPoint.y - LockedSearchRadius,
                anchorPoint.x + LockedSearchRadius, anchorPoint.y + LockedSearchRadius};
    }
}

// The checks, with `count` answering the pixels within a tolerance of a colour in a rectangle of
// the grab.
template <class Count> bool screen8Checks(Point a, Count count) {
    const Rect label{a.x + 35, a.y - 8, a.x + 140, a.y + 10};
    const bool darkLabel = count(LabelGrey, label, LabelTolerance) >= LabelMinPixels ||
                           count(LabelBlack, label, LabelTolerance) >= LabelMinPixels;
    if (!darkLabel)
        return false;
    const Rect below{a.x + 20, a.y + 12, a.x + 30, a.y + 28};
    const Rect above{a.x + 20, a.y - 23, a.x + 30, a.y - 7};
    return count(MarkOrange, below, MarkTolerance) >= MarkMinPixels ||
           count(MarkOrange, above, MarkTolerance) >= MarkMinPixels;
}

bool PassesScreen8Checks(WindowId window, Point a) {
    return screen8Checks(a, [window](Colour colour, const Rect& rect, int tolerance) {
        return CountColorOnScreen(window, colour, rect, tolerance);
    });
}

bool PassesScreen8Checks(const Image& grab, Point a) {
    return screen8Checks(a, [&grab](Colour colour, const Rect& rect, int tolerance) {
        return CountColorPixels(grab.crop(rect), colour, tolerance);
    });
}

bool FindHomeIcon(WindowId window, int windowWidth, Point& where) {
    const ScopedMatchTolerance tolerance(HomeIconTolerance);
    return FindResourceOnScreenPartial(window, HomeIconId, {windowWidth - 55, 70, windowWidth, 375},
                                       HomeIconMissPercent, where);
}

int FindScreenAnchor(WindowId window, const Rect& area, Point& anchorPoint) {
    // Every anchor looks at the same area of the same grab, so it is cut out once.
    const Image searched = CaptureArea(window, area);
    int screen = 0;
    for (int id : Screen8AnchorIds) {
        if (!findIn(searched, area, id, Screen8Tolerance, anchorPoint))
            continue;
        if (PassesScreen8Checks(window, anchorPoint))
            screen = ScreenPlayAgain;
        break;
    }
    for (std::size_t i = 0; screen == 0 && i < ScreenAnchors.size(); ++i)
        if (findIn(searched, area, ScreenAnchors[i].bitmapId, ScreenAnchors[i].tolerance,
                   anchorPoint))
            screen = ScreenAnchors[i].screen;
    setMatchTolerance(0);
    return screen;
}

} // namespace spw

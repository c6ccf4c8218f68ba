#include "locate/BrowserUpkeep.h"

#include "locate/WindowDiscovery.h"

#include <algorithm>
#include <string>

namespace spw {

namespace {

// Where each screen's origin (its anchor's centre) lies on the game's page.
struct PageOrigin {
    int screen;
    Point origin;
};
constexpr PageOrigin PageOrigins[] = {
    {1, {240, 150}}, {2, {300, 25}}, {3, {200, 70}}, {4, {90, 140}},  {5, {190, 250}},
    {6, {200, 170}}, {7, {150, 28}}, {8, {150, 28}}, {9, {360, 230}}, {10, {440, 320}},
};

bool classContains(const std::string& className, std::string_view fragment) {
    return className.find(fragment) != std::string::npos;
}

// The class name as the browser checks compare it: on X11 the equivalent where there is one, read
// into a buffer of 100 characters.
std::string browserClassName(WindowId window) {
    Desktop& d = desktop();
    std::string className = d.windowClass(window);
    if (d.x11ClassNames())
        className = EquivalentClassName(className);
    if (className.size() > 99)
        className.resize(99);
    return className;
}

bool isEdgeFrame(WindowId window, const std::string& className) {
    return classContains(className, "ApplicationFrameWindow") &&
           FindChildByTitle(window, "Microsoft Edge", false) != 0;
}

} // namespace

bool IsZoomResettableBrowser(WindowId window) {
    const std::string className = browserClassName(window);
    return classContains(className, "IEFrame") || classContains(className, ChromeBrowserClass) ||
           classContains(className, MozillaBrowserClass) || isEdgeFrame(window, className);
}

bool IsFittableBrowser(WindowId window) {
    const std::string className = browserClassName(window);
    return classContains(className, ChromeBrowserClass) ||
           classContains(className, MozillaBrowserClass) || isEdgeFrame(window, className);
}

void ResetBrowserZoom() {
    Desktop& d = desktop();
    d.sendKey(Key::Control, true);
    d.sendKey(Key::Digit0, true);
    d.sendKey(Key::Digit0, false);
    d.sendKey(Key::Control, false);
}

bool HasPageAreaWindow(WindowId window) {
    return FindChildByClass(window, "Chrome_RenderWidgetHostHWND", false) != 0 ||
           FindChildByClass(window, "Windows.UI.Core.CoreWindow", false) != 0;
}

bool FitBrowserWindow(WindowId window, Point homeIconPoint) {
    Desktop& d = desktop();
    const Rect outer = d.windowRect(window);
    int targetHeight = FittedChromePageHeight;
    WindowId page = FindChildByClass(window, "Chrome_RenderWidgetHostHWND", false);
    if (page == 0) {
        page = FindChildByClass(window, "Windows.UI.Core.CoreWindow", false);
        if (page == 0)
            return false;
        targetHeight =
            homeIconPoint.y + outer.top - d.windowRect(page).top + FittedEdgeHeightBelowHomeIcon;
    }
    const Rect area = d.windowRect(page);
    const int newWidth = outer.width() - area.width() + FittedPageWidth;
    // The height goes first, leaving the window 5 pixels wider than needed; a later call, once
    // the height is right, takes the width back.
    if (area.height() != targetHeight)
        d.resizeWindow(window, newWidth + 5, outer.height() - area.height() + targetHeight);
    else if (area.width() != FittedPageWidth)
        d.resizeWindow(window, newWidth, outer.height());
    return true;
}

Rect GameAreaAt(Point origin, int screen) {
    for (const PageOrigin& p : PageOrigins)
        if (p.screen == screen)
            return {origin.x - p.origin.x, origin.y - p.origin.y,
                    origin.x - p.origin.x + FittedPageWidth,
                    origin.y - p.origin.y + FittedChromePageHeight};
    return {};
}

Rect FittedWindowRect(const Rect& window, const Rect& gameArea, Size screen) {
    // Grow until the game area fits, up to the screen; a window that is larger stays so.
    const auto size = [](int now, int needed, int limit) {
        return std::max(now, std::min(needed, limit));
    };
    const int width = size(window.width(), gameArea.right, screen.width);
    const int height = size(window.height(), gameArea.bottom, screen.height);
    // Onto the screen: the whole window where it fits (its toolbars stay in reach), else at
    // least the game area.
    const auto place = [](int now, int extent, int limit, int areaFrom, int areaTo) {
        if (extent <= limit)
            return std::clamp(now, 0, limit - extent);
        const int at = std::clamp(now, limit - extent, 0);
        return areaTo - areaFrom <= limit ? std::clamp(at, -areaFrom, limit - areaTo) : at;
    };
    const int left = place(window.left, width, screen.width, gameArea.left, gameArea.right);
    const int top = place(window.top, height, screen.height, gameArea.top, gameArea.bottom);
    return {left, top, left + width, top + height};
}

bool FitGameArea(WindowId window, const Rect& gameArea) {
    Desktop& d = desktop();
    const Rect outer = d.windowRect(window);
    const Size screen = d.screenSize();
    if (outer.width() <= 0 || gameArea.width() <= 0)
        return false;
    const Rect onScreen = outer.clippedTo({0, 0, screen.width, screen.height});
    const Rect needed = gameArea.translated(outer.left, outer.top);
    if (onScreen.holds(needed))
        return false;
    const Rect fitted = FittedWindowRect(outer, gameArea, screen);
    if (fitted == outer)
        return false;
    // Moved first, so that the larger window grows where it has room.
    if (fitted.left != outer.left || fitted.top != outer.top)
        d.moveWindow(window, {fitted.left, fitted.top});
    if (fitted.width() != outer.width() || fitted.height() != outer.height())
        d.resizeWindow(window, fitted.width(), fitted.height());
    return true;
}

bool GameAreaOnScreen(const Rect& window, const Rect& gameArea) {
    const Size screen = desktop().screenSize();
    return Rect{0, 0, screen.width, screen.height}.holds(
        gameArea.translated(window.left, window.top));
}

} // namespace spw

#include "locate/BrowserUpkeep.h"

#include "locate/WindowDiscovery.h"

#include <string>

namespace spw {

namespace {

bool classContains(const std::string& className, std::string_view fragment) {
    return className.find(fragment) != std::string::npos;
}

// The class name as the browser checks compare it: the X11 equivalent where there is one, read
// into a buffer of 100 characters.
std::string browserClassName(WindowId window) {
    std::string className = EquivalentClassName(desktop().windowClass(window));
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
    return classContains(className, ChromeBrowserClass) || isEdgeFrame(window, className);
}

void ResetBrowserZoom() {
    Desktop& d = desktop();
    d.sendKey(Key::Control, true);
    d.sendKey(Key::Digit0, true);
    d.sendKey(Key::Digit0, false);
    d.sendKey(Key::Control, false);
}

void FitBrowserWindow(WindowId window, Point homeIconPoint) {
    Desktop& d = desktop();
    const Rect outer = d.windowRect(window);
    int targetHeight = FittedChromePageHeight;
    WindowId page = FindChildByClass(window, "Chrome_RenderWidgetHostHWND", false);
    if (page == 0) {
        page = FindChildByClass(window, "Windows.UI.Core.CoreWindow", false);
        if (page == 0)
            return;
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
}

} // namespace spw

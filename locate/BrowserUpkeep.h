#pragma once

// Keeping the browser in the state the game's distances assume: 100 % page zoom and a page area of
// 848 pixels in width.

#include "platform/Desktop.h"

namespace spw {

// The page width, and the page height for a Chromium page area, that the layout assumes.
constexpr int FittedPageWidth = 848;
constexpr int FittedChromePageHeight = 600;
// An Edge page area is fitted to this many pixels below the home icon's centre.
constexpr int FittedEdgeHeightBelowHomeIcon = 520;

// Whether the window's class (or its X11 equivalent) names a browser whose zoom Ctrl+0 resets:
// Internet Explorer, Chromium, Firefox, or an app frame holding a Microsoft Edge window.
bool IsZoomResettableBrowser(WindowId window);
// Whether the window is a browser whose page area FitBrowserWindow can measure: Chromium, or an app
// frame holding a Microsoft Edge window.
bool IsFittableBrowser(WindowId window);

// Ctrl+0 as four key events (Control down, 0 down, 0 up, Control up) to whatever window has the
// keyboard focus.
void ResetBrowserZoom();

// Resizes the window, keeping its position, so that its page area (a descendant window of the
// browser's page class) becomes 848 pixels wide and of the target height: 600 for a Chromium page,
// 520 below the home icon's centre (window coordinates) for an Edge page. The height is corrected
// first with 5 pixels of width to spare, the width on a later call. Does nothing when the window
// has no such descendant, which is always so on X11: a browser there draws its page inside its own
// top-level window.
void FitBrowserWindow(WindowId window, Point homeIconPoint);

} // namespace spw

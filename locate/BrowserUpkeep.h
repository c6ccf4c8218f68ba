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
// Whether the window is a browser that is fitted to the game: Chromium, Firefox, or an app frame
// holding a Microsoft Edge window.
bool IsFittableBrowser(WindowId window);

// Ctrl+0 as four key events (Control down, 0 down, 0 up, Control up) to whatever window has the
// keyboard focus.
void ResetBrowserZoom();

// Whether the browser shows its page in a window of its own (a descendant of the browser's page
// class) that FitBrowserWindow measures. Never so on X11.
bool HasPageAreaWindow(WindowId window);

// Resizes the window, keeping its position, so that its page area (a descendant window of the
// browser's page class) becomes 848 pixels wide and of the target height: 600 for a Chromium page,
// 520 below the home icon's centre (window coordinates) for an Edge page. The height is corrected
// first with 5 pixels of width to spare, the width on a later call. Answers false, doing nothing,
// when the window has no such descendant, which is always so on X11: a browser there draws its
// page inside its own top-level window (FitGameArea then fits it by what its pixels show).
bool FitBrowserWindow(WindowId window, Point homeIconPoint);

// Where the game's page area lies in the window (window coordinates, right and bottom exclusive)
// when the game's origin is at `origin` on the screen `screen` 1..10: every screen draws its
// anchor at a place of its own on the 848 x 600 page. Empty for an unknown screen.
Rect GameAreaAt(Point origin, int screen);

// What the fit to the game area would make of the window: its new outer rectangle (screen
// coordinates), the window's own when nothing needs changing. The game area is in window
// coordinates. The window grows until the whole game area lies inside it, never past the
// screen and never shrinking, and moves onto the screen where the game area would be cut.
Rect FittedWindowRect(const Rect& window, const Rect& gameArea, Size screen);
// Moves and resizes the window so that the whole game area (window coordinates) is inside its
// part of the screen, as FittedWindowRect says; answers whether the window was changed.
bool FitGameArea(WindowId window, const Rect& gameArea);
// Whether the game area (window coordinates) of a window with this outer rectangle (screen
// coordinates) lies whole on the screen.
bool GameAreaOnScreen(const Rect& window, const Rect& gameArea);

} // namespace spw

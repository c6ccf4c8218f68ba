#pragma once

// The searches one location makes in the window grab: where each call looks, the portal's home
// icon near the right edge, and the anchors that give the game origin and the screen showing.

#include "platform/Desktop.h"
#include "platform/Image.h"

#include <array>

namespace spw {

// An unlocked search covers the window in six calls (four quarters, then a 60-pixel band along each
// centre line); a locked one looks only around the last anchor.
constexpr int UnlockedSearchPhases = 6;
constexpr int LockedSearchPhase = 7;
constexpr int LockedSearchRadius = 25;

// The rectangle moved so that its top-left corner is (0, 0).
Rect WindowRectAtOrigin(const Rect& rect);

// The area (window coordinates, right and bottom inclusive) that a phase 1..7 searches in a window
// of the given outer rectangle; phase 7 looks around the anchor point.
Rect SearchArea(int phase, const Rect& windowRect, Point anchorPoint);

// The anchors that identify the screens, in the order they are tried, with the per-channel
// tolerance of each search.
struct ScreenAnchor {
    int bitmapId;
    int tolerance;
    int screen;
};
// Screen 8's anchor is the left edge of a yellow button, which other yellow buttons share, so the
// first of these found counts only when the button's dark label and orange mark are where screen
// 8 has them.
inline constexpr std::array<int, 3> Screen8AnchorIds = {998, 997, 996};
constexpr int Screen8Tolerance = 35;
inline constexpr std::array<ScreenAnchor, 12> ScreenAnchors = {{
    {994, 25, 1},
    {220, 25, 2},
    {217, 35, 3},
    {209, 25, 4},
    {184, 80, 5},
    {182, 45, 6},
    {157, 35, 7},
    {210, 25, 7},
    {171, 25, 9},
    {205, 25, 9},
    {173, 25, 10},
    {174, 25, 10},
}};

// The game portal's home icon: a white house on dark navy, looked for near the window's right edge.
constexpr int HomeIconId = 988;
constexpr int HomeIconTolerance = 25;
constexpr int HomeIconMissPercent = 15;

// Whether the grab around a screen-8 anchor candidate at (ax, ay) shows the dark label to its right
// and the orange mark below or above it.
bool PassesScreen8Checks(WindowId window, Point anchor);
// The same checks on a picture of the window.
bool PassesScreen8Checks(const Image& grab, Point anchor);

// Looks for the home icon in the grab, in (W - 55, 70, W, 375) for a window W pixels wide; the
// centre goes to `where` when found.
bool FindHomeIcon(WindowId window, int windowWidth, Point& where);

// Looks for the anchors in the area of the grab, in order, and answers the screen of the first one
// that counts (0 when none does). Every anchor template found writes its centre to `anchorPoint`,
// even a screen-8 candidate that the colour checks then turn down. Leaves MatchTolerance at 0.
int FindScreenAnchor(WindowId window, const Rect& area, Point& anchorPoint);

} // namespace spw

#pragma once

#include "platform/Desktop.h"

namespace spw {

// Clicks at a random point of the rectangle (window coordinates; the point lies in
// [left, right - 1] x [top, bottom - 1]) with button code 0 (primary), 1 (secondary) or 2 (middle),
// moving the pointer there by one absolute move and, with `restoreCursor`, back afterwards.
// False when the window is gone or the button code is none of the three (nothing is sent then), or
// when the desktop's click guard refused the press (the pointer moves, no button event is sent).
// A rectangle less than one pixel wide or high is clicked at its left or top edge.
bool ClickInRect(WindowId window, const Rect& rect, int buttonCode, bool restoreCursor,
                 int delayAfterMs, int delayBeforeMs);
// One absolute pointer move to a screen pixel, normalised to 0..65535 over the primary screen.
void MoveMouseTo(int screenX, int screenY);
Point WindowToScreen(WindowId window, Point point);
void PumpMessages();
// Waits, handling the user interface's events every millisecond; never returns early.
void WaitPumping(int milliseconds);
// Whether the user holds the primary button (the right one when the buttons are swapped).
bool IsPrimaryButtonDown();
bool PointInWindow(WindowId window, int x, int y);
bool PointsEqual(Point a, Point b);
float PointDistance(Point a, Point b);
// A number in 0..n-1 for 1 <= n <= 30000, seeded from the calendar time and mirrored on every
// other call. Any other n shows the "bad random" message; n below 1 then answers 0, n above 30000
// answers as for 30000.
int RandomBelow(int n);
Point RectCentre(const Rect& rect);

// The program's one pseudo-random generator, used on the user-interface thread only: the click
// points, the hold of a click, RandomBelow and the engine's choice of target draw from it. It is
// the classic portable generator (32-bit state, x * 1103515245 + 12345, bits 16..30 answered), so
// its numbers lie in 0..RandomMax and a seed gives the same sequence on every platform.
constexpr int RandomMax = 32767;
void seedRandom(std::uint32_t seed);
int nextRandom();

} // namespace spw

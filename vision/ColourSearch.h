#pragma once

#include "platform/Desktop.h"
#include "platform/Image.h"

namespace spw {

// FindColorPixel's scan modes.
constexpr int ScanExtremeColumn = 0;
constexpr int ScanFirstRow = 1;

// Looks for a pixel of the colour (each channel within matchTolerance(); exactly equal in a palette
// picture) in the rectangle, right and bottom exclusive unless `inclusive` (then both grow by one).
// ScanFirstRow, direction 0: the topmost row holding a match, its leftmost match; direction 1: the
// bottommost such row. ScanExtremeColumn, direction 0: the match with the smallest x; direction 1:
// the largest x; among equal x the topmost. The point is set to (-1, -1) before the scan, except
// when the area starts at or beyond the picture's right or bottom edge: then nothing is searched
// and the point is left alone.
bool FindColorPixel(const Image& bitmap, Colour colour, Rect area, int mode, int direction,
                    bool inclusive, Point& found);

// Pixels whose three channels each lie within +-tolerance of the colour, bounds included.
int CountColorPixels(const Image& bitmap, Colour colour, int tolerance);
int CountColorOnScreen(WindowId window, Colour colour, const Rect& inclusive, int tolerance);

// Every pixel within +-tolerance of the ink colour on all three channels becomes the ink colour,
// every other pixel the background colour (a palette picture stores the nearest entries). Answers
// whether any pixel was ink; an empty source gives an empty result and false. `result` may be the
// source itself.
bool MakeTwoColorBitmap(const Image& source, Colour ink, Colour background, Image& result,
                        int tolerance);

// Draws the rectangle's closed outline (right and bottom included) in MarkPen's green into the
// picture; parts outside it are clipped.
void MarkRect(Image& bitmap, const Rect& rect);

} // namespace spw

#pragma once

// Drawing the display panel's pictures: a picture laid over another with its white pixels left
// out, at its size or scaled. The panel builds its whole picture this way in memory and copies it
// to the window once, so it never flickers.

#include "platform/Image.h"

namespace spw::win {

// Draws `picture` onto `target` with its top-left corner at (x, y); white pixels (red, green and
// blue 255) are left out and the target shows through. Parts outside the target are cut off.
void drawTransparent(Image& target, const Image& picture, int x, int y);

// The same with the picture scaled to width x height first (each side on its own), smoothly: the
// picture's edge blends into what lies beneath where a white pixel meets a coloured one.
void drawTransparentStretched(Image& target, const Image& picture, int x, int y, int width,
                              int height);

} // namespace spw::win

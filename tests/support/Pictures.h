#pragma once

// Small pictures built in code for the tests.

#include "platform/Image.h"

#include <cstdint>

namespace spw::test {

// A picture of deterministic noise: every pixel a different-looking colour, so a template cut out
// of it occurs only where it was cut.
inline Image noise(int width, int height, std::uint32_t seed = 1) {
    Image image = Image::trueColour(width, height);
    std::uint32_t s = seed * 2654435761u + 12345u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            image.row(y)[x] = s & PixelRgbMask;
        }
    return image;
}

// Copies `picture` into `target` with its top-left at (x, y).
inline void paste(Image& target, const Image& picture, int x, int y) {
    for (int r = 0; r < picture.height(); ++r)
        for (int c = 0; c < picture.width(); ++c)
            if (target.contains(x + c, y + r))
                target.setPixel(x + c, y + r, picture.pixel(c, r));
}

} // namespace spw::test

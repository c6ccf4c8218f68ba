#pragma once

#include <cstdint>

namespace spw {

// A screen or window position. (-1, -1) means "not set".
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// (left, top, right, bottom). Whether right and bottom are inclusive depends on the operation:
// captures and crops include them, window rectangles and colour searches do not.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }

    // The same rectangle moved by (dx, dy).
    constexpr Rect translated(std::int32_t dx, std::int32_t dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr Rect translated(Point by) const { return translated(by.x, by.y); }

    // Whether the point lies inside, the right and bottom edges left out (a window's rectangle).
    constexpr bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // Whether the point lies inside, the right and bottom edges included (a capture's rectangle).
    constexpr bool containsInclusive(Point p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }

    // With right and bottom exclusive (a window's rectangle): whether nothing lies inside, whether
    // the other rectangle lies whole inside this one, and the part the two share (empty when they
    // do not meet).
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool holds(const Rect& inner) const {
        return inner.left >= left && inner.top >= top && inner.right <= right &&
               inner.bottom <= bottom;
    }
    constexpr Rect clippedTo(const Rect& other) const {
        return {left > other.left ? left : other.left, top > other.top ? top : other.top,
                right < other.right ? right : other.right,
                bottom < other.bottom ? bottom : other.bottom};
    }

    // The middle pixel of the right- and bottom-inclusive rectangle: left + (right - left + 1) / 2
    // (division toward zero), the same for top and bottom. Summed in 64 bits, so a rectangle that
    // spans the whole range does not overflow.
    constexpr Point centre() const {
        const auto middle = [](std::int64_t low, std::int64_t high) {
            return static_cast<std::int32_t>(low + (high - low + 1) / 2);
        };
        return {middle(left, right), middle(top, bottom)};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A colour as the program names it: 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;

// A stored pixel: 0xXXRRGGBB, so that in memory the bytes read blue, green, red, unused, which is
// what a 24-bit-deep X11 grab delivers. The top byte is undefined and every reader masks it.
using Pixel = std::uint32_t;

constexpr std::uint32_t PixelRgbMask = 0x00FFFFFFu;

constexpr Colour makeColour(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr Pixel makePixel(int red, int green, int blue) {
    return static_cast<Pixel>((blue & 0xFF) | ((green & 0xFF) << 8) | ((red & 0xFF) << 16));
}
constexpr Pixel pixelFromColour(Colour c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr Colour colourFromPixel(Pixel p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}
constexpr int pixelRed(Pixel p) {
    return static_cast<int>((p >> 16) & 0xFFu);
}
constexpr int pixelGreen(Pixel p) {
    return static_cast<int>((p >> 8) & 0xFFu);
}
constexpr int pixelBlue(Pixel p) {
    return static_cast<int>(p & 0xFFu);
}

} // namespace spw

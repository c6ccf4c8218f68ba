#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

namespace spw {

// The one in-memory picture of the program: a grab, a crop, a template, a two-colour glyph image.
// It is either true colour (one 32-bit Pixel per pixel, rows top-down, no padding) or an 8-bit
// palette picture (one index per pixel and up to 256 palette Pixels). An empty image (0 x 0)
// stands for a picture that could not be had; searches find nothing in it.
class Image {
public:
    // The largest side the program accepts from any file or grab.
    static constexpr int MaxSide = 16384;

    Image() = default;

    // Both factories give an empty image when a side is not in 1..MaxSide.
    static Image trueColour(int width, int height, Pixel fill = 0);
    static Image palette(int width, int height, std::vector<Pixel> entries, std::uint8_t fill = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Size size() const { return {m_width, m_height}; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    bool isPalette() const { return m_palettised; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // The pixel's colour with the unused byte cleared, for either kind of image.
    Pixel pixel(int x, int y) const {
        return m_palettised ? m_palette[m_indices[index(x, y)]] & PixelRgbMask
                            : m_pixels[index(x, y)] & PixelRgbMask;
    }
    // On a palette image this stores the nearest palette entry.
    void setPixel(int x, int y, Pixel value);

    // True-colour rows. Not for palette images.
    const Pixel* row(int y) const { return m_pixels.data() + index(0, y); }
    Pixel* row(int y) { return m_pixels.data() + index(0, y); }
    const Pixel* pixels() const { return m_pixels.data(); }
    Pixel* pixels() { return m_pixels.data(); }

    // Palette rows and entries. Not for true-colour images.
    const std::uint8_t* indexRow(int y) const { return m_indices.data() + index(0, y); }
    std::uint8_t* indexRow(int y) { return m_indices.data() + index(0, y); }
    const std::vector<Pixel>& paletteEntries() const { return m_palette; }

    // A true-colour copy (palette images are looked up; true-colour images are copied as they are).
    Image toTrueColour() const;

    // Pixels of the rectangle (inclusive right and bottom) copied into a new image of the same
    // kind. Pixels outside this image read as black (palette: index 0).
    Image crop(const Rect& inclusive) const;

    friend bool operator==(const Image& a, const Image& b);

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    bool m_palettised = false;
    std::vector<Pixel> m_pixels;
    std::vector<std::uint8_t> m_indices;
    std::vector<Pixel> m_palette;
};

// The palette entry nearest to a colour (smallest sum of squared channel differences; the first
// entry wins a tie).
std::uint8_t nearestPaletteIndex(const std::vector<Pixel>& entries, Pixel value);

} // namespace spw

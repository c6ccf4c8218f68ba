#include "platform/Image.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace spw {

namespace {
bool validSides(int width, int height) {
    return width >= 1 && height >= 1 && width <= Image::MaxSide && height <= Image::MaxSide;
}

void fillPixels(std::vector<Pixel, PixelAllocator<Pixel>>& pixels, Pixel fill) {
    if (fill == 0)
        std::memset(pixels.data(), 0, pixels.size() * sizeof(Pixel));
    else
        std::fill(pixels.begin(), pixels.end(), fill);
}
} // namespace

Image Image::trueColour(int width, int height, Pixel fill) {
    Image image;
    if (!validSides(width, height))
        return image;
    image.m_width = width;
    image.m_height = height;
    image.m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    fillPixels(image.m_pixels, fill);
    return image;
}

Image Image::trueColourIn(std::shared_ptr<PixelStore> store, int width, int height, Pixel fill) {
    Image image;
    if (!validSides(width, height))
        return image;
    image.m_width = width;
    image.m_height = height;
    image.m_pixels = std::vector<Pixel, PixelAllocator<Pixel>>(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
        PixelAllocator<Pixel>(std::move(store)));
    fillPixels(image.m_pixels, fill);
    return image;
}

Image Image::palette(int width, int height, std::vector<Pixel> entries, std::uint8_t fill) {
    Image image;
    if (!validSides(width, height) || entries.empty() || entries.size() > 256)
        return image;
    image.m_width = width;
    image.m_height = height;
    image.m_palettised = true;
    image.m_palette = std::move(entries);
    if (fill >= image.m_palette.size())
        fill = 0;
    image.m_indices.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                           fill);
    return image;
}

std::uint8_t nearestPaletteIndex(const std::vector<Pixel>& entries, Pixel value) {
    std::uint8_t best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const long dr = pixelRed(entries[i]) - pixelRed(value);
        const long dg = pixelGreen(entries[i]) - pixelGreen(value);
        const long db = pixelBlue(entries[i]) - pixelBlue(value);
        const long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint8_t>(i);
        }
    }
    return best;
}

void Image::setPixel(int x, int y, Pixel value) {
    if (m_palettised)
        m_indices[index(x, y)] = nearestPaletteIndex(m_palette, value);
    else
        m_pixels[index(x, y)] = value & PixelRgbMask;
}

Image Image::toTrueColour() const {
    if (!m_palettised)
        return *this;
    Image out = trueColour(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t* in = indexRow(y);
        Pixel* o = out.row(y);
        for (int x = 0; x < m_width; ++x)
            o[x] = m_palette[in[x]] & PixelRgbMask;
    }
    return out;
}

Image Image::crop(const Rect& r) const {
    const long width = static_cast<long>(r.right) - r.left + 1;
    const long height = static_cast<long>(r.bottom) - r.top + 1;
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        return {};
    Image out = m_palettised ? palette(static_cast<int>(width), static_cast<int>(height), m_palette)
                             : trueColour(static_cast<int>(width), static_cast<int>(height));
    // Only the part that overlaps this image is copied; the rest stays black (index 0).
    const long x0 = std::max<long>(r.left, 0), x1 = std::min<long>(r.right, m_width - 1L);
    const long y0 = std::max<long>(r.top, 0), y1 = std::min<long>(r.bottom, m_height - 1L);
    if (empty() || x0 > x1 || y0 > y1)
        return out;
    const auto count = static_cast<std::size_t>(x1 - x0 + 1);
    for (long y = y0; y <= y1; ++y) {
        const auto oy = static_cast<int>(y - r.top);
        const auto ox = static_cast<int>(x0 - r.left);
        if (m_palettised)
            std::copy_n(indexRow(static_cast<int>(y)) + x0, count, out.indexRow(oy) + ox);
        else
            std::copy_n(row(static_cast<int>(y)) + x0, count, out.row(oy) + ox);
    }
    return out;
}

bool operator==(const Image& a, const Image& b) {
    if (a.m_width != b.m_width || a.m_height != b.m_height)
        return false;
    if (!a.m_palettised && !b.m_palettised) {
        // A row at a time, without a branch per pixel: the display panel compares its pictures
        // on every tick.
        for (int y = 0; y < a.m_height; ++y) {
            const Pixel* p = a.row(y);
            const Pixel* q = b.row(y);
            Pixel differing = 0;
            for (int x = 0; x < a.m_width; ++x)
                differing |= p[x] ^ q[x];
            if ((differing & PixelRgbMask) != 0)
                return false;
        }
        return true;
    }
    for (int y = 0; y < a.m_height; ++y)
        for (int x = 0; x < a.m_width; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

std::optional<Size> grabSize(const Rect& r) {
    const long long width = static_cast<long long>(r.right) - r.left + 1;
    const long long height = static_cast<long long>(r.bottom) - r.top + 1;
    if (width < 1 || height < 1 || width > Image::MaxSide || height > Image::MaxSide)
        return std::nullopt;
    return Size{static_cast<int>(width), static_cast<int>(height)};
}

} // namespace spw

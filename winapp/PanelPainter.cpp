#include "winapp/PanelPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace spw::win {

namespace {

bool isWhite(Pixel pixel) {
    return (pixel & PixelRgbMask) == PixelRgbMask;
}

// A pixel with its coverage, premultiplied: white pixels are holes of coverage 0.
struct Covered {
    float red = 0, green = 0, blue = 0, cover = 0;
};

} // namespace

void drawTransparent(Image& target, const Image& picture, int x, int y) {
    if (target.empty() || picture.empty() || target.isPalette())
        return;
    for (int py = 0; py < picture.height(); ++py) {
        const int ty = y + py;
        if (ty < 0 || ty >= target.height())
            continue;
        Pixel* out = target.row(ty);
        for (int px = 0; px < picture.width(); ++px) {
            const int tx = x + px;
            if (tx < 0 || tx >= target.width())
                continue;
            const Pixel p = picture.pixel(px, py);
            if (!isWhite(p))
                out[tx] = p;
        }
    }
}

void drawTransparentStretched(Image& target, const Image& picture, int x, int y, int width,
                              int height) {
    if (target.empty() || picture.empty() || target.isPalette() || width <= 0 || height <= 0)
        return;
    if (width == picture.width() && height == picture.height()) {
        drawTransparent(target, picture, x, y);
        return;
    }
    const int sw = picture.width();
    const int sh = picture.height();
    std::vector<Covered> source(static_cast<std::size_t>(sw) * sh);
    for (int sy = 0; sy < sh; ++sy)
        for (int sx = 0; sx < sw; ++sx) {
            const Pixel p = picture.pixel(sx, sy);
            if (!isWhite(p))
                source[static_cast<std::size_t>(sy) * sw + sx] = {
                    static_cast<float>(pixelRed(p)), static_cast<float>(pixelGreen(p)),
                    static_cast<float>(pixelBlue(p)), 1.0f};
        }
    // Each target pixel averages the source pixels its area covers (a box filter where the
    // picture shrinks, the nearest pixels' blend where it grows).
    const double fx = static_cast<double>(sw) / width;
    const double fy = static_cast<double>(sh) / height;
    for (int ty = 0; ty < height; ++ty) {
        const int oy = y + ty;
        if (oy < 0 || oy >= target.height())
            continue;
        const double y0 = ty * fy;
        const double y1 = std::max(y0 + 1e-9, (ty + 1) * fy);
        Pixel* out = target.row(oy);
        for (int tx = 0; tx < width; ++tx) {
            const int ox = x + tx;
            if (ox < 0 || ox >= target.width())
                continue;
            const double x0 = tx * fx;
            const double x1 = std::max(x0 + 1e-9, (tx + 1) * fx);
            Covered sum;
            double weight = 0;
            const int firstY = static_cast<int>(std::floor(y0));
            const int lastY = std::min(sh - 1, static_cast<int>(std::ceil(y1)) - 1);
            const int firstX = static_cast<int>(std::floor(x0));
            const int lastX = std::min(sw - 1, static_cast<int>(std::ceil(x1)) - 1);
            for (int sy = firstY; sy <= lastY; ++sy) {
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = firstX; sx <= lastX; ++sx) {
                    const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const Covered& c = source[static_cast<std::size_t>(sy) * sw + sx];
                    sum.red += static_cast<float>(c.red * c.cover * w);
                    sum.green += static_cast<float>(c.green * c.cover * w);
                    sum.blue += static_cast<float>(c.blue * c.cover * w);
                    sum.cover += static_cast<float>(c.cover * w);
                    weight += w;
                }
            }
            if (weight <= 0 || sum.cover <= 0)
                continue;
            const float cover = static_cast<float>(sum.cover / weight);
            const Pixel under = out[ox];
            const auto mix = [&](float premultiplied, int beneath) {
                const float v = static_cast<float>(premultiplied / weight) +
                                static_cast<float>(beneath) * (1.0f - cover);
                return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
            };
            out[ox] = makePixel(mix(sum.red, pixelRed(under)), mix(sum.green, pixelGreen(under)),
                                mix(sum.blue, pixelBlue(under)));
        }
    }
}

} // namespace spw::win

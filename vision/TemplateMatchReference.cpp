#include "vision/TemplateMatch.h"

#include <cstdlib>

namespace spw::reference {

namespace {
bool pixelsMatch(Pixel a, Pixel b, int tolerance, bool exact) {
    if (exact)
        return (a & PixelRgbMask) == (b & PixelRgbMask);
    return std::abs(pixelRed(a) - pixelRed(b)) <= tolerance &&
           std::abs(pixelGreen(a) - pixelGreen(b)) <= tolerance &&
           std::abs(pixelBlue(a) - pixelBlue(b)) <= tolerance;
}

// Misses allowed at one position; -1 for an exact match (stop at the first miss).
bool scan(const Image& image, const Image& tmpl, int tolerance, int budget, Point& centre) {
    const int W = image.width(), H = image.height(), w = tmpl.width(), h = tmpl.height();
    if (image.empty() || tmpl.empty() || w > W || h > H)
        return false;
    const bool exact = image.isPalette() || tmpl.isPalette();
    if (exact)
        budget = 0;
    for (int y = 0; y <= H - h; ++y) {
        for (int x = 0; x <= W - w; ++x) {
            int misses = 0;
            bool abandoned = false;
            for (int r = 0; r < h && !abandoned; ++r)
                for (int c = 0; c < w && !abandoned; ++c)
                    if (!pixelsMatch(tmpl.pixel(c, r), image.pixel(x + c, y + r), tolerance, exact))
                        abandoned = ++misses > budget;
            if (!abandoned) {
                centre = {x + w / 2, y + h / 2};
                return true;
            }
        }
    }
    return false;
}
} // namespace

bool MatchTemplate(const Image& image, const Image& tmpl, int tolerance, Point& centre) {
    return scan(image, tmpl, tolerance, 0, centre);
}

bool MatchTemplatePartial(const Image& image, const Image& tmpl, int tolerance, int missPercent,
                          Point& centre) {
    return scan(image, tmpl, tolerance, MissBudget(missPercent, tmpl.width(), tmpl.height()),
                centre);
}

} // namespace spw::reference

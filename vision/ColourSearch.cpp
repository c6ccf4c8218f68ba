#include "vision/ColourSearch.h"

#include "vision/Capture.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace spw {

namespace {
bool withinTolerance(Pixel p, Pixel c, int tolerance) {
    return std::abs(pixelRed(p) - pixelRed(c)) <= tolerance &&
           std::abs(pixelGreen(p) - pixelGreen(c)) <= tolerance &&
           std::abs(pixelBlue(p) - pixelBlue(c)) <= tolerance;
}
} // namespace

bool FindColorPixel(const Image& bitmap, Colour colour, Rect area, int mode, int direction,
                    bool inclusive, Point& found) {
    if (inclusive) {
        ++area.right;
        ++area.bottom;
    }
    const int width = bitmap.width(), height = bitmap.height();
    area.left = std::min(area.left, width);
    area.right = std::min(area.right, width);
    area.top = std::min(area.top, height);
    area.bottom = std::min(area.bottom, height);
    if (area.left == width || area.top == height)
        return false;
    // Callers pass non-negative corners; clamping them keeps a stray one inside the picture.
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);

    const Pixel target = pixelFromColour(colour);
    const bool exact = bitmap.isPalette();
    const int tolerance = matchTolerance();
    const auto matches = [&](int x, int y) {
        const Pixel p = bitmap.pixel(x, y);
        return exact ? p == target : withinTolerance(p, target, tolerance);
    };

    found = {-1, -1};
    if (mode == ScanFirstRow && (direction == 0 || direction == 1)) {
        const int rows = area.bottom - area.top;
        for (int i = 0; i < rows; ++i) {
            const int y = direction == 0 ? area.top + i : area.bottom - 1 - i;
            for (int x = area.left; x < area.right; ++x)
                if (matches(x, y)) {
                    found = {x, y};
                    return true;
                }
        }
    } else if (mode == ScanExtremeColumn && (direction == 0 || direction == 1)) {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (matches(x, y) &&
                    (found.x == -1 || (direction == 0 ? x < found.x : x > found.x)))
                    found = {x, y};
    }
    return found.x != -1;
}

int CountColorPixels(const Image& bitmap, Colour colour, int tolerance) {
    const Pixel target = pixelFromColour(colour);
    int count = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            count += withinTolerance(bitmap.pixel(x, y), target, tolerance) ? 1 : 0;
    return count;
}

int CountColorOnScreen(WindowId window, Colour colour, const Rect& inclusive, int tolerance) {
    return CountColorPixels(CaptureArea(window, inclusive), colour, tolerance);
}

bool MakeTwoColorBitmap(const Image& source, Colour ink, Colour background, Image& result,
                        int tolerance) {
    if (source.empty()) {
        result = Image();
        return false;
    }
    const Pixel inkPixel = pixelFromColour(ink), backgroundPixel = pixelFromColour(background);
    if (!source.isPalette()) {
        // True colour: a fresh picture filled row by row, four pixels at a time where SSE2 is
        // there, the three channel tests without branches.
        const int width = source.width(), height = source.height();
        Image two = Image::trueColour(width, height);
        const int inkRed = pixelRed(inkPixel), inkGreen = pixelGreen(inkPixel),
                  inkBlue = pixelBlue(inkPixel);
        unsigned anyInk = 0;
#if defined(__SSE2__)
        // Byte differences saturate at 255, so tolerances above it accept every pixel and those
        // below 0 none, as the channel test does.
        const __m128i inkV = _mm_set1_epi32(static_cast<int>(inkPixel));
        const __m128i backgroundV = _mm_set1_epi32(static_cast<int>(backgroundPixel));
        const __m128i toleranceV =
            _mm_set1_epi8(static_cast<char>(static_cast<unsigned char>(std::clamp(tolerance, 0, 255))));
        const __m128i unusedByte = _mm_set1_epi32(static_cast<int>(~PixelRgbMask));
        const __m128i allSet = _mm_set1_epi32(-1);
        __m128i anyInkV = _mm_setzero_si128();
        const int wide = tolerance < 0 ? 0 : width / 4 * 4;
#else
        const int wide = 0;
#endif
        for (int y = 0; y < height; ++y) {
            const Pixel* in = source.row(y);
            Pixel* out = two.row(y);
#if defined(__SSE2__)
            for (int x = 0; x < wide; x += 4) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
                const __m128i difference =
                    _mm_or_si128(_mm_subs_epu8(p, inkV), _mm_subs_epu8(inkV, p));
                const __m128i byteClose = _mm_or_si128(
                    _mm_cmpeq_epi8(_mm_subs_epu8(difference, toleranceV), _mm_setzero_si128()),
                    unusedByte);
                const __m128i isInk = _mm_cmpeq_epi32(byteClose, allSet);
                anyInkV = _mm_or_si128(anyInkV, isInk);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                                 _mm_or_si128(_mm_and_si128(isInk, inkV),
                                              _mm_andnot_si128(isInk, backgroundV)));
            }
#endif
            for (int x = wide; x < width; ++x) {
                const Pixel p = in[x];
                const unsigned isInk = static_cast<unsigned>(
                    (std::abs(pixelRed(p) - inkRed) <= tolerance) &
                    (std::abs(pixelGreen(p) - inkGreen) <= tolerance) &
                    (std::abs(pixelBlue(p) - inkBlue) <= tolerance));
                anyInk |= isInk;
                out[x] = isInk ? inkPixel : backgroundPixel;
            }
        }
#if defined(__SSE2__)
        anyInk |= static_cast<unsigned>(_mm_movemask_epi8(anyInkV) != 0);
#endif
        result = std::move(two);
        return anyInk != 0;
    }
    Image two = source;
    bool anyInk = false;
    for (int y = 0; y < two.height(); ++y)
        for (int x = 0; x < two.width(); ++x) {
            const bool isInk = withinTolerance(source.pixel(x, y), inkPixel, tolerance);
            anyInk = anyInk || isInk;
            two.setPixel(x, y, isInk ? inkPixel : backgroundPixel);
        }
    result = std::move(two);
    return anyInk;
}

void MarkRect(Image& bitmap, const Rect& r) {
    const Pixel green = pixelFromColour(MarkPen);
    const auto plot = [&](int x, int y) {
        if (bitmap.contains(x, y))
            bitmap.setPixel(x, y, green);
    };
    // Only the part of each edge that lies inside the picture is walked.
    const int x0 = std::max(std::min(r.left, r.right), 0);
    const int x1 = std::min(std::max(r.left, r.right), bitmap.width() - 1);
    const int y0 = std::max(std::min(r.top, r.bottom), 0);
    const int y1 = std::min(std::max(r.top, r.bottom), bitmap.height() - 1);
    for (int x = x0; x <= x1; ++x) {
        plot(x, r.top);
        plot(x, r.bottom);
    }
    for (int y = y0; y <= y1; ++y) {
        plot(r.left, y);
        plot(r.right, y);
    }
}

} // namespace spw

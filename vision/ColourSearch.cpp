#include "vision/ColourSearch.h"

#include "vision/Capture.h"
#include "vision/TwoColourRows.h"

#include <algorithm>
#include <cstdlib>

namespace spw {

namespace {
bool withinTolerance(Pixel p, Pixel c, int tolerance) {
    return std::abs(pixelRed(p) - pixelRed(c)) <= tolerance &&
           std::abs(pixelGreen(p) - pixelGreen(c)) <= tolerance &&
           std::abs(pixelBlue(p) - pixelBlue(c)) <= tolerance;
}

// A true-colour source into a fresh true-colour picture of its size, row by row with the fastest
// kernel this processor runs.
bool paintTrueColourTwoColour(const Image& source, Pixel ink, Pixel background, Image& two,
                              int tolerance) {
    static const twocolour::RowKernel& kernel = *twocolour::supportedKernels().front();
    bool anyInk = false;
    for (int y = 0; y < source.height(); ++y)
        anyInk = kernel.paintRow(source.row(y), two.row(y), source.width(), ink, background,
                                 tolerance) ||
                 anyInk;
    return anyInk;
}

// A palette source painted over its own copy: the palette stores the nearest entries.
bool paintPaletteTwoColour(const Image& source, Pixel ink, Pixel background, Image& two,
                           int tolerance) {
    bool anyInk = false;
    for (int y = 0; y < two.height(); ++y)
        for (int x = 0; x < two.width(); ++x) {
            const bool isInk = withinTolerance(source.pixel(x, y), ink, tolerance);
            anyInk = anyInk || isInk;
            two.setPixel(x, y, isInk ? ink : background);
        }
    return anyInk;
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
    Image two = source.isPalette() ? source : Image::trueColour(source.width(), source.height());
    const bool anyInk =
        source.isPalette()
            ? paintPaletteTwoColour(source, inkPixel, backgroundPixel, two, tolerance)
            : paintTrueColourTwoColour(source, inkPixel, backgroundPixel, two, tolerance);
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

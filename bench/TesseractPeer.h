#pragma once

// Tesseract as the peer that reads numbers: its LSTM line reader, one line, digits only, given the
// picture cut to black ink on white and stretched to twice its width, which is what reads these
// small glyphs best.

#include "platform/Image.h"

#include <benchmark/benchmark.h>
#include <tesseract/baseapi.h>

#include <cstdlib>
#include <vector>

namespace spw::bench {

// Tesseract's OpenMP workers would hide its cost from the processor time of the measuring thread.
inline void keepTesseractOnOneThread() {
    ::setenv("OMP_THREAD_LIMIT", "1", 0);
}

// Starts the reader; false, with the benchmark skipped, when Tesseract has no English data.
inline bool startDigitReader(tesseract::TessBaseAPI& api, benchmark::State& state) {
    if (api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) {
        state.SkipWithError("Tesseract has no English data");
        return false;
    }
    api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    api.SetVariable("tessedit_char_whitelist", "0123456789");
    return true;
}

// The picture as Tesseract reads it best: pixels within `tolerance` of `ink` in every channel
// black, everything else white, twice as wide (taller pictures, a white border or other scales
// read fewer of these numbers exactly). One byte a pixel, `width` by `height`.
inline std::vector<unsigned char> inkOnWhite(const Image& picture, Pixel ink, int tolerance,
                                             int& width, int& height) {
    constexpr int Stretch = 2;
    width = picture.width() * Stretch;
    height = picture.height();
    std::vector<unsigned char> grey(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel p = picture.pixel(x / Stretch, y);
            const bool isInk = std::abs(pixelRed(p) - pixelRed(ink)) <= tolerance &&
                               std::abs(pixelGreen(p) - pixelGreen(ink)) <= tolerance &&
                               std::abs(pixelBlue(p) - pixelBlue(ink)) <= tolerance;
            grey[static_cast<std::size_t>(y) * width + x] = isInk ? 0 : 255;
        }
    return grey;
}

} // namespace spw::bench

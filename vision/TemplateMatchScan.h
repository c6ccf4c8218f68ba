#pragma once

// The inner workings of the fast template searches: how a search is laid out for the kernels, and
// the kernels of each instruction set. Only TemplateMatch.cpp, the kernels and their tests use
// this.

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace spw::scan {

// One template pixel as the kernels test it: where it lies in the image relative to a position's
// top-left pixel, and the colours that match it as per-channel bounds. The unused top byte has the
// bounds 0 and 255, so it never decides.
struct Probe {
    std::ptrdiff_t offset;
    Pixel low;
    Pixel high;
};

// Whether each channel of the pixel lies within the probe's bounds.
constexpr bool pixelWithin(Pixel pixel, Pixel low, Pixel high) {
    for (int shift = 0; shift < 24; shift += 8) {
        const Pixel channel = (pixel >> shift) & 0xFFu;
        if (channel < ((low >> shift) & 0xFFu) || channel > ((high >> shift) & 0xFFu))
            return false;
    }
    return true;
}

// A search of a true-colour image whose rows follow each other without padding. Positions are the
// top-left corners (x, y) with 0 <= x < columns and 0 <= y < rows; every probe at every position
// lies inside the image.
struct Search {
    const Pixel* image = nullptr;
    std::ptrdiff_t stride = 0;
    int columns = 0;
    int rows = 0;
    // Every template pixel once, the ones least likely to match first.
    const Probe* probes = nullptr;
    int probeCount = 0;
    // Misses a position may have (partial search only): 1 <= budget < probeCount.
    int budget = 0;
};

// The kernels of one instruction set. Each answers the first position in row-major order.
struct Kernels {
    const char* name;
    // Every probe must match.
    bool (*findExact)(const Search& search, Point& topLeft);
    // At most `budget` probes may miss.
    bool (*findPartial)(const Search& search, Point& topLeft);
    // For every `step`-th probe (probeCount of them), how many of the samples lie within its
    // bounds, into hits[0 .. probeCount); sampleCount is a multiple of 8.
    void (*countSampleHits)(const Pixel* samples, int sampleCount, const Probe* probes,
                            int probeCount, int step, int* hits);
};

const Kernels& sse2Kernels();
const Kernels& avx2Kernels();

// The kernel sets this processor can run, the fastest first.
std::vector<const Kernels*> supportedKernels();

// The search behind MatchTemplate (budget 0) and MatchTemplatePartial, run with the given kernels.
// Answers exactly as the reference scans do for the same tolerance and miss budget.
bool match(const Kernels& kernels, const Image& image, const Image& tmpl, int tolerance, int budget,
           Point& centre);

// A template and the tolerance it is searched with.
struct Sought {
    const Image* tmpl;
    int tolerance;
};
// For each true-colour template, where `match` with budget 0 finds it in the true-colour image (its
// centre), or nothing; all of them searched band by band of rows, so that a large image is read
// from memory about once rather than once a template. A palette picture on either side is not
// searched (nothing).
std::vector<std::optional<Point>> matchEach(const Kernels& kernels, const Image& image,
                                            const std::vector<Sought>& sought);

// Templates with more pixels than this are searched by the plain scan: their probe table would be
// larger than the pictures, and they fit at only a few positions of any picture the program meets.
constexpr long MaxProbes = 1L << 20;

} // namespace spw::scan

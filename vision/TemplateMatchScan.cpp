#include "vision/TemplateMatchScan.h"

#include <algorithm>
#include <cstdint>

namespace spw::scan {

namespace {

// How many template pixels are ranked by how often their colour occurs in the image; the others
// follow in row-major order. Templates of the program have a few hundred pixels.
constexpr int MaxRanked = 512;
// Image pixels sampled for the ranking, at most; small searches sample fewer.
constexpr int MaxSamples = 64;

Pixel lowBound(Pixel p, int tolerance) {
    return makePixel(std::max(pixelRed(p) - tolerance, 0), std::max(pixelGreen(p) - tolerance, 0),
                     std::max(pixelBlue(p) - tolerance, 0));
}

Pixel highBound(Pixel p, int tolerance) {
    return 0xFF000000u | makePixel(std::min(pixelRed(p) + tolerance, 255),
                                   std::min(pixelGreen(p) + tolerance, 255),
                                   std::min(pixelBlue(p) + tolerance, 255));
}

// Image pixels spread over the whole picture: rows evenly, columns along the golden-ratio
// sequence, so that no stripe or column pattern of the picture aligns with the sample.
std::vector<Pixel> samplePixels(const Image& image, int count) {
    std::vector<Pixel> samples(static_cast<std::size_t>(count));
    const std::uint64_t width = static_cast<std::uint64_t>(image.width());
    const std::uint64_t height = static_cast<std::uint64_t>(image.height());
    for (int i = 0; i < count; ++i) {
        const std::uint64_t step = static_cast<std::uint64_t>(i);
        const int y =
            static_cast<int>((2 * step + 1) * height / (2 * static_cast<std::uint64_t>(count)));
        const int x = static_cast<int>(((step * 40503u) & 0xFFFFu) * width >> 16);
        samples[static_cast<std::size_t>(i)] = image.row(y)[x];
    }
    return samples;
}

// Every template pixel as a probe, the rarest in the image first, so that the two pivots of an
// exact search rule out nearly every position and a partial search spends budgets early.
std::vector<Probe> rankedProbes(const Kernels& kernels, const Image& image, const Image& tmpl,
                                int tolerance, long positions) {
    const int w = tmpl.width(), h = tmpl.height();
    const int n = w * h;
    std::vector<Probe> rowMajor;
    rowMajor.reserve(static_cast<std::size_t>(n));
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const Pixel p = tmpl.row(r)[c];
            rowMajor.push_back({static_cast<std::ptrdiff_t>(r) * image.width() + c,
                                lowBound(p, tolerance), highBound(p, tolerance)});
        }

    // The sample grows with the search, so that ranking stays a small part of it. Large templates
    // have every step-th pixel ranked; the others go last.
    const int samples = static_cast<int>(std::clamp(positions / 4096, 1L, MaxSamples / 8L)) * 8;
    const std::vector<Pixel> sample = samplePixels(image, samples);
    const int step = (n + MaxRanked - 1) / MaxRanked;
    const int ranked = (n + step - 1) / step;
    std::vector<int> hits(static_cast<std::size_t>(ranked));
    kernels.countSampleHits(sample.data(), samples, rowMajor.data(), ranked, step, hits.data());

    // A stable counting sort on the number of hits; unranked pixels count as samples + 1.
    std::vector<int> first(static_cast<std::size_t>(samples) + 3, 0);
    for (const int count : hits)
        ++first[static_cast<std::size_t>(count) + 1];
    first[static_cast<std::size_t>(samples) + 2] += n - ranked;
    for (std::size_t b = 1; b < first.size(); ++b)
        first[b] += first[b - 1];
    std::vector<Probe> probes(rowMajor.size());
    for (int k = 0, phase = 0; k < n; ++k, phase = phase + 1 == step ? 0 : phase + 1) {
        const int bucket = phase == 0 ? hits[static_cast<std::size_t>(k / step)] : samples + 1;
        probes[static_cast<std::size_t>(first[static_cast<std::size_t>(bucket)]++)] =
            rowMajor[static_cast<std::size_t>(k)];
    }
    return probes;
}

} // namespace

std::vector<const Kernels*> supportedKernels() {
    std::vector<const Kernels*> sets;
    if (__builtin_cpu_supports("avx2"))
        sets.push_back(&avx2Kernels());
    sets.push_back(&sse2Kernels());
    return sets;
}

namespace {

// A search of true-colour pictures laid out for the kernels, with its probes; `settled` when the
// answer (`found`, `topLeft`) needs no scan.
struct LaidOut {
    bool settled = false;
    bool found = false;
    Point topLeft;
    std::vector<Probe> probes;
    Search search;
};

LaidOut layOut(const Kernels& kernels, const Image& image, const Image& tmpl, int tolerance,
               int budget) {
    LaidOut out;
    const int w = tmpl.width(), h = tmpl.height();
    const long pixels = static_cast<long>(w) * h;
    // Budgets below 0 reject a position at its first miss, as 0 does. Once the budget covers the
    // whole template, every position qualifies and the first one is the answer; a negative
    // tolerance makes every pixel a miss, so then nothing else can qualify.
    budget = std::max(budget, 0);
    if (budget >= pixels) {
        out.settled = out.found = true;
        return out;
    }
    if (tolerance < 0) {
        out.settled = true;
        return out;
    }
    tolerance = std::min(tolerance, 255);

    const long positions = static_cast<long>(image.width() - w + 1) * (image.height() - h + 1);
    out.probes = rankedProbes(kernels, image, tmpl, tolerance, positions);
    out.search.image = image.pixels();
    out.search.stride = image.width();
    out.search.columns = image.width() - w + 1;
    out.search.rows = image.height() - h + 1;
    out.search.probes = out.probes.data();
    out.search.probeCount = static_cast<int>(pixels);
    out.search.budget = budget;
    return out;
}

bool fits(const Image& image, const Image& tmpl) {
    return !image.empty() && !tmpl.empty() && tmpl.width() <= image.width() &&
           tmpl.height() <= image.height();
}

// Rows of positions each template is searched in before the next template's turn: with the rows
// its pixels lie in, a band of a 3840-pixel picture stays in the processor's cache for them all.
constexpr int BandRows = 16;

} // namespace

bool match(const Kernels& kernels, const Image& image, const Image& tmpl, int tolerance, int budget,
           Point& centre) {
    if (!fits(image, tmpl))
        return false;
    // A palette picture on either side asks for equal colours and spends no budget: the same as
    // true colour at tolerance 0 and budget 0.
    Image imageColours, tmplColours;
    const Image* searched = &image;
    const Image* sought = &tmpl;
    if (image.isPalette() || tmpl.isPalette()) {
        tolerance = 0;
        budget = 0;
        if (image.isPalette())
            searched = &(imageColours = image.toTrueColour());
        if (tmpl.isPalette())
            sought = &(tmplColours = tmpl.toTrueColour());
    }
    LaidOut laid = layOut(kernels, *searched, *sought, tolerance, budget);
    bool found = laid.found;
    if (!laid.settled)
        found = laid.search.budget == 0 ? kernels.findExact(laid.search, laid.topLeft)
                                        : kernels.findPartial(laid.search, laid.topLeft);
    if (found)
        centre = {laid.topLeft.x + tmpl.width() / 2, laid.topLeft.y + tmpl.height() / 2};
    return found;
}

std::vector<std::optional<Point>> matchEach(const Kernels& kernels, const Image& image,
                                            const std::vector<Sought>& sought) {
    std::vector<std::optional<Point>> answers(sought.size());
    if (image.isPalette())
        return answers;
    std::vector<LaidOut> searches;
    std::vector<std::size_t> open;
    searches.reserve(sought.size());
    for (std::size_t i = 0; i < sought.size(); ++i) {
        searches.emplace_back();
        const Image* tmpl = sought[i].tmpl;
        if (tmpl == nullptr || tmpl->isPalette() || !fits(image, *tmpl))
            continue;
        searches.back() = layOut(kernels, image, *tmpl, sought[i].tolerance, 0);
        if (searches.back().settled) {
            if (searches.back().found)
                answers[i] = Point{tmpl->width() / 2, tmpl->height() / 2};
            continue;
        }
        open.push_back(i);
    }
    // Band by band, each template still unmatched is searched in the band's rows of positions: the
    // first band where it matches holds its first position in row-major order.
    for (int top = 0; !open.empty(); top += BandRows) {
        std::vector<std::size_t> still;
        for (const std::size_t i : open) {
            const Search& whole = searches[i].search;
            if (top >= whole.rows)
                continue;
            Search band = whole;
            band.image = whole.image + static_cast<std::ptrdiff_t>(top) * whole.stride;
            band.rows = std::min(BandRows, whole.rows - top);
            Point topLeft;
            if (kernels.findExact(band, topLeft))
                answers[i] = Point{topLeft.x + sought[i].tmpl->width() / 2,
                                   top + topLeft.y + sought[i].tmpl->height() / 2};
            else
                still.push_back(i);
        }
        open = std::move(still);
    }
    return answers;
}

} // namespace spw::scan

#include "locate/ClosestMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace spw::closest {

namespace {

// Templates are searched in a halved picture while they keep at least this many pixels a side.
constexpr int SmallestHalvedSide = 6;
constexpr int MostHalvings = 2;
// Places kept from a halved search for reading at full size.
constexpr int CoarseKeep = 4;

std::uint32_t rowDifference(const std::uint8_t* a, const std::uint8_t* b, int bytes) {
    std::uint32_t sum = 0;
    int i = 0;
#if defined(__SSE2__)
    __m128i total = _mm_setzero_si128();
    for (; i + 16 <= bytes; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        total = _mm_add_epi64(total, _mm_sad_epu8(x, y));
    }
    sum = static_cast<std::uint32_t>(_mm_cvtsi128_si32(total)) +
          static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
#endif
    for (; i < bytes; ++i)
        sum += static_cast<std::uint32_t>(std::abs(int(a[i]) - int(b[i])));
    return sum;
}

// The sum of absolute differences at one place, or a value above `limit` as soon as it passes it.
std::uint64_t placeDifference(const Plane& picture, const Plane& tmpl, Point at,
                              std::uint64_t limit) {
    std::uint64_t sum = 0;
    const int bytes = tmpl.width() * 4;
    for (int y = 0; y < tmpl.height(); ++y) {
        sum += rowDifference(picture.row(at.y + y) + static_cast<std::ptrdiff_t>(at.x) * 4,
                             tmpl.row(y), bytes);
        if (sum > limit)
            return sum;
    }
    return sum;
}

void keepBest(std::vector<Match>& kept, Match candidate, int keep) {
    for (Match& m : kept) {
        if (std::abs(m.topLeft.x - candidate.topLeft.x) <= 2 &&
            std::abs(m.topLeft.y - candidate.topLeft.y) <= 2) {
            if (candidate.difference < m.difference)
                m = candidate;
            std::sort(kept.begin(), kept.end(),
                      [](const Match& a, const Match& b) { return a.difference < b.difference; });
            return;
        }
    }
    kept.push_back(candidate);
    std::sort(kept.begin(), kept.end(),
              [](const Match& a, const Match& b) { return a.difference < b.difference; });
    if (static_cast<int>(kept.size()) > keep)
        kept.pop_back();
}

std::uint32_t colourBound(const std::array<std::uint32_t, 3>& a,
                          const std::array<std::uint32_t, 3>& b) {
    std::uint32_t bound = 0;
    for (int c = 0; c < 3; ++c)
        bound += a[c] > b[c] ? a[c] - b[c] : b[c] - a[c];
    return bound;
}

int halvingsFor(const Image& tmpl, const Pyramid& picture) {
    int level = 0;
    int side = std::min(tmpl.width(), tmpl.height());
    while (level < MostHalvings && level + 1 < static_cast<int>(picture.levels.size()) &&
           side / 2 >= SmallestHalvedSide) {
        side /= 2;
        ++level;
    }
    return level;
}

double sampleAt(const Image& image, double x, double y, int shift) {
    x = std::clamp(x, 0.0, image.width() - 1.0);
    y = std::clamp(y, 0.0, image.height() - 1.0);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, image.width() - 1), y1 = std::min(y0 + 1, image.height() - 1);
    const double fx = x - x0, fy = y - y0;
    auto at = [&](int px, int py) { return double((image.pixel(px, py) >> shift) & 0xFFu); };
    return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
           (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
}

} // namespace

Plane::Plane(const Image& image) : m_width(image.width()), m_height(image.height()) {
    m_bytes.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4);
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* out = m_bytes.data() + static_cast<std::size_t>(y) * m_width * 4;
        for (int x = 0; x < m_width; ++x) {
            const Pixel p = image.pixel(x, y);
            out[x * 4] = static_cast<std::uint8_t>(p & 0xFFu);
            out[x * 4 + 1] = static_cast<std::uint8_t>((p >> 8) & 0xFFu);
            out[x * 4 + 2] = static_cast<std::uint8_t>((p >> 16) & 0xFFu);
            out[x * 4 + 3] = 0;
        }
    }
    sumUp();
}

void Plane::sumUp() {
    const std::size_t stride = static_cast<std::size_t>(m_width + 1) * 3;
    m_sums.assign(stride * static_cast<std::size_t>(m_height + 1), 0);
    for (int y = 0; y < m_height; ++y) {
        std::array<std::uint32_t, 3> rowSum{};
        const std::uint8_t* in = row(y);
        std::uint32_t* above = m_sums.data() + static_cast<std::size_t>(y) * stride;
        std::uint32_t* out = above + stride;
        for (int x = 0; x < m_width; ++x)
            for (int c = 0; c < 3; ++c) {
                rowSum[c] += in[x * 4 + c];
                out[(x + 1) * 3 + c] = above[(x + 1) * 3 + c] + rowSum[c];
            }
    }
}

std::array<std::uint32_t, 3> Plane::sums(int x, int y, int w, int h) const {
    const std::size_t stride = static_cast<std::size_t>(m_width + 1) * 3;
    const std::uint32_t* top = m_sums.data() + static_cast<std::size_t>(y) * stride;
    const std::uint32_t* bottom = top + static_cast<std::size_t>(h) * stride;
    const std::size_t left = static_cast<std::size_t>(x) * 3, right = left + w * 3;
    return {bottom[right] - bottom[left] - top[right] + top[left],
            bottom[right + 1] - bottom[left + 1] - top[right + 1] + top[left + 1],
            bottom[right + 2] - bottom[left + 2] - top[right + 2] + top[left + 2]};
}

Plane Plane::halved() const {
    Plane half;
    half.m_width = m_width / 2;
    half.m_height = m_height / 2;
    half.m_bytes.resize(static_cast<std::size_t>(half.m_width) * half.m_height * 4);
    for (int y = 0; y < half.m_height; ++y) {
        const std::uint8_t* a = row(2 * y);
        const std::uint8_t* b = row(2 * y + 1);
        std::uint8_t* out = half.m_bytes.data() + static_cast<std::size_t>(y) * half.m_width * 4;
        for (int i = 0; i < half.m_width * 4; ++i) {
            const int x = (i / 4) * 8 + i % 4;
            out[i] = static_cast<std::uint8_t>((a[x] + a[x + 4] + b[x] + b[x + 4] + 2) / 4);
        }
    }
    half.sumUp();
    return half;
}

Pyramid::Pyramid(const Image& picture) {
    levels.emplace_back(picture);
    for (int level = 0; level < MostHalvings; ++level) {
        const Plane& last = levels.back();
        if (last.width() < 2 * SmallestHalvedSide || last.height() < 2 * SmallestHalvedSide)
            break;
        levels.push_back(last.halved());
    }
}

std::vector<Match> closestPlaces(const Plane& picture, const Plane& tmpl, const Rect& corners,
                                 int keep) {
    const int w = tmpl.width(), h = tmpl.height();
    const Rect area{std::max(corners.left, 0), std::max(corners.top, 0),
                    std::min(corners.right, picture.width() - w),
                    std::min(corners.bottom, picture.height() - h)};
    std::vector<Match> kept;
    if (w == 0 || h == 0 || area.left > area.right || area.top > area.bottom)
        return kept;
    const auto tmplSums = tmpl.sums(0, 0, w, h);
    // The mean-colour bound of every place first, so that the most promising place sets the first
    // limit and the scan skips everything that cannot beat it.
    const int columns = area.right - area.left + 1;
    std::vector<std::uint32_t> bounds(static_cast<std::size_t>(columns) *
                                      (area.bottom - area.top + 1));
    std::size_t lowest = 0;
    for (int y = area.top, i = 0; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x, ++i) {
            bounds[i] = colourBound(picture.sums(x, y, w, h), tmplSums);
            if (bounds[i] < bounds[lowest])
                lowest = i;
        }
    const Point first{area.left + static_cast<int>(lowest % columns),
                      area.top + static_cast<int>(lowest / columns)};
    keepBest(kept, {first, placeDifference(picture, tmpl, first, UINT64_MAX)}, keep);
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        const std::uint64_t limit = static_cast<int>(kept.size()) < keep
                                        ? UINT64_MAX - 1
                                        : kept.back().difference;
        if (bounds[i] >= limit)
            continue;
        const Point at{area.left + static_cast<int>(i % columns),
                       area.top + static_cast<int>(i / columns)};
        const std::uint64_t difference = placeDifference(picture, tmpl, at, limit);
        if (difference < limit)
            keepBest(kept, {at, difference}, keep);
    }
    return kept;
}

Match closestMatch(const Pyramid& picture, const Image& tmpl) {
    const Plane& full = picture.levels.front();
    if (tmpl.empty() || tmpl.width() > full.width() || tmpl.height() > full.height())
        return {};
    const int level = halvingsFor(tmpl, picture);
    Plane small(tmpl);
    for (int i = 0; i < level; ++i)
        small = small.halved();
    const Plane& searched = picture.levels[static_cast<std::size_t>(level)];
    const Rect everywhere{0, 0, searched.width(), searched.height()};
    if (level == 0)
        return closestPlaces(full, small, everywhere, 1).front();
    const Plane whole(tmpl);
    const int factor = 1 << level;
    Match best;
    for (const Match& coarse : closestPlaces(searched, small, everywhere, CoarseKeep)) {
        const Rect around{coarse.topLeft.x * factor - factor, coarse.topLeft.y * factor - factor,
                          coarse.topLeft.x * factor + factor, coarse.topLeft.y * factor + factor};
        for (const Match& fine : closestPlaces(full, whole, around, 1))
            if (fine.difference < best.difference)
                best = fine;
    }
    return best;
}

Image resampled(const Image& image, int width, int height) {
    Image out = Image::trueColour(width, height);
    if (out.empty() || image.empty())
        return {};
    const double sx = double(image.width()) / width, sy = double(image.height()) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double fx = (x + 0.5) * sx - 0.5, fy = (y + 0.5) * sy - 0.5;
            int channels[3];
            for (int c = 0; c < 3; ++c)
                channels[c] = static_cast<int>(std::lround(sampleAt(image, fx, fy, 16 - 8 * c)));
            out.setPixel(x, y, makePixel(channels[0], channels[1], channels[2]));
        }
    return out;
}

} // namespace spw::closest

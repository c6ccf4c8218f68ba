#include "locate/ClosestMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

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

// A template as the differences read it: each row padded to whole 16-byte blocks, with a mask
// that clears the picture's bytes under the padding.
struct Pattern {
    explicit Pattern(const Plane& tmpl)
        : width(tmpl.width()), height(tmpl.height()), rowBytes((tmpl.width() * 4 + 15) / 16 * 16) {
        bytes.assign(static_cast<std::size_t>(rowBytes) * height, 0);
        mask.assign(static_cast<std::size_t>(rowBytes), 0);
        const std::ptrdiff_t used = static_cast<std::ptrdiff_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy(tmpl.row(y), tmpl.row(y) + used,
                      bytes.begin() + static_cast<std::ptrdiff_t>(y) * rowBytes);
        std::fill(mask.begin(), mask.begin() + used, std::uint8_t{0xFF});
    }
    int width;
    int height;
    int rowBytes;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> mask;
};

std::uint32_t rowDifference(const std::uint8_t* picture, const std::uint8_t* tmpl,
                            const std::uint8_t* mask, int bytes) {
#if defined(__SSE2__)
    __m128i total = _mm_setzero_si128();
    for (int i = 0; i < bytes; i += 16) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        const __m128i x =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + i)), m);
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tmpl + i));
        total = _mm_add_epi64(total, _mm_sad_epu8(x, y));
    }
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(total)) +
           static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
#else
    std::uint32_t sum = 0;
    for (int i = 0; i < bytes; ++i)
        sum += static_cast<std::uint32_t>(std::abs(int(picture[i] & mask[i]) - int(tmpl[i])));
    return sum;
#endif
}

// The sum of absolute differences at one place, or a value above `limit` as soon as it passes it.
std::uint64_t placeDifference(const Plane& picture, const Pattern& tmpl, Point at,
                              std::uint64_t limit) {
    std::uint64_t sum = 0;
    for (int y = 0; y < tmpl.height; ++y) {
        const std::uint8_t* row =
            tmpl.bytes.data() + static_cast<std::ptrdiff_t>(y) * tmpl.rowBytes;
        sum += rowDifference(picture.row(at.y + y) + static_cast<std::ptrdiff_t>(at.x) * 4, row,
                             tmpl.mask.data(), tmpl.rowBytes);
        if (sum > limit)
            return sum;
    }
    return sum;
}

// The mean-colour bound of `count` places of one row, starting at (x, y): the sum over the
// channels of |picture sum - template sum| over the template's rectangle, never more than the
// place's sum of absolute differences.
void rowBounds(const Plane& picture, Point from, int count, Size size,
               const std::array<std::int32_t, 3>& tmplSums, std::uint32_t* out) {
    std::fill(out, out + count, 0u);
    for (int c = 0; c < 3; ++c) {
        const std::int32_t* top = picture.sumRow(c, from.y) + from.x;
        const std::int32_t* bottom = picture.sumRow(c, from.y + size.height) + from.x;
        const std::int32_t t = tmplSums[static_cast<std::size_t>(c)];
        const int w = size.width;
        int i = 0;
#if defined(__SSE2__)
        const __m128i tv = _mm_set1_epi32(t);
        for (; i + 4 <= count; i += 4) {
            auto load = [](const std::int32_t* p) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            };
            const __m128i box = _mm_sub_epi32(
                _mm_sub_epi32(_mm_add_epi32(load(bottom + i + w), load(top + i)), load(bottom + i)),
                load(top + i + w));
            const __m128i d = _mm_sub_epi32(box, tv);
            const __m128i sign = _mm_srai_epi32(d, 31);
            const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(d, sign), sign);
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(out + i),
                _mm_add_epi32(load(reinterpret_cast<const std::int32_t*>(out + i)), magnitude));
        }
#endif
        for (; i < count; ++i)
            out[i] += static_cast<std::uint32_t>(
                std::abs(bottom[i + w] - bottom[i] - top[i + w] + top[i] - t));
    }
}

// The same bound over the template's four quarters, closer than the whole's: read only for the
// places that the whole's bound lets through.
class QuarterBound {
public:
    explicit QuarterBound(const Plane& tmpl)
        : m_xs{0, tmpl.width() / 2, tmpl.width()}, m_ys{0, tmpl.height() / 2, tmpl.height()} {
        for (int c = 0; c < 3; ++c)
            for (int q = 0; q < 4; ++q)
                m_tmpl[c][q] = corner(tmpl, c, {0, 0}, q % 2 + 1, q / 2 + 1) -
                               corner(tmpl, c, {0, 0}, q % 2, q / 2 + 1) -
                               corner(tmpl, c, {0, 0}, q % 2 + 1, q / 2) +
                               corner(tmpl, c, {0, 0}, q % 2, q / 2);
    }
    std::uint32_t operator()(const Plane& picture, Point at) const {
        std::uint32_t bound = 0;
        for (int c = 0; c < 3; ++c) {
            std::int32_t grid[3][3];
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    grid[j][i] = corner(picture, c, at, i, j);
            for (int q = 0; q < 4; ++q) {
                const int i = q % 2, j = q / 2;
                const std::int32_t box =
                    grid[j + 1][i + 1] - grid[j + 1][i] - grid[j][i + 1] + grid[j][i];
                bound += static_cast<std::uint32_t>(std::abs(box - m_tmpl[c][q]));
            }
        }
        return bound;
    }

private:
    std::int32_t corner(const Plane& plane, int c, Point at, int i, int j) const {
        return plane.sumRow(c, at.y + m_ys[j])[at.x + m_xs[i]];
    }
    int m_xs[3];
    int m_ys[3];
    std::int32_t m_tmpl[3][4] = {};
};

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
    // Slack after the last row: the differences read whole 16-byte blocks.
    m_bytes.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4 + 16);
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* out = m_bytes.data() + static_cast<std::size_t>(y) * m_width * 4;
        for (int x = 0; x < m_width; ++x, out += 4) {
            const Pixel p = image.pixel(x, y);
            out[0] = static_cast<std::uint8_t>(p & 0xFFu);
            out[1] = static_cast<std::uint8_t>((p >> 8) & 0xFFu);
            out[2] = static_cast<std::uint8_t>((p >> 16) & 0xFFu);
            out[3] = 0;
        }
    }
    sumUp();
}

void Plane::sumUp() {
    const std::size_t stride = static_cast<std::size_t>(m_width) + 1;
    for (auto& sums : m_sums)
        sums.assign(stride * static_cast<std::size_t>(m_height + 1), 0);
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < m_height; ++y) {
            std::int32_t rowSum = 0;
            const std::uint8_t* in = row(y);
            const std::int32_t* above = sumRow(c, y);
            std::int32_t* out = m_sums[static_cast<std::size_t>(c)].data() + (y + 1) * stride;
            for (int x = 0; x < m_width; ++x) {
                rowSum += in[x * 4 + c];
                out[x + 1] = above[x + 1] + rowSum;
            }
        }
}

std::array<std::int32_t, 3> Plane::sums(int x, int y, int w, int h) const {
    std::array<std::int32_t, 3> out{};
    for (int c = 0; c < 3; ++c) {
        const std::int32_t* top = sumRow(c, y);
        const std::int32_t* bottom = sumRow(c, y + h);
        out[static_cast<std::size_t>(c)] = bottom[x + w] - bottom[x] - top[x + w] + top[x];
    }
    return out;
}

Plane Plane::halved() const {
    Plane half;
    half.m_width = m_width / 2;
    half.m_height = m_height / 2;
    half.m_bytes.resize(static_cast<std::size_t>(half.m_width) * half.m_height * 4 + 16);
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
                                 int keep, std::uint64_t limit) {
    const int w = tmpl.width(), h = tmpl.height();
    const Rect area{std::max(corners.left, 0), std::max(corners.top, 0),
                    std::min(corners.right, picture.width() - w),
                    std::min(corners.bottom, picture.height() - h)};
    std::vector<Match> kept;
    if (w == 0 || h == 0 || area.left > area.right || area.top > area.bottom)
        return kept;
    const Pattern pattern(tmpl);
    const QuarterBound quarters(tmpl);
    const auto tmplSums = tmpl.sums(0, 0, w, h);
    // The bound of every place first, so that the most promising place sets the first limit and
    // the scan skips everything that cannot beat it. The buffer stays for the next search.
    const int columns = area.right - area.left + 1, rows = area.bottom - area.top + 1;
    thread_local std::vector<std::uint32_t> bounds;
    bounds.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int y = 0; y < rows; ++y)
        rowBounds(picture, {area.left, area.top + y}, columns, {w, h}, tmplSums,
                  bounds.data() + static_cast<std::size_t>(y) * columns);
    const std::size_t lowest =
        static_cast<std::size_t>(std::min_element(bounds.begin(), bounds.end()) - bounds.begin());
    const Point seed{area.left + static_cast<int>(lowest % columns),
                     area.top + static_cast<int>(lowest / columns)};
    if (bounds[lowest] < limit) {
        const std::uint64_t difference = placeDifference(picture, pattern, seed, limit);
        if (difference < limit)
            keepBest(kept, {seed, difference}, keep);
    }
    const std::uint32_t* bound = bounds.data();
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x, ++bound) {
            const std::uint64_t now =
                static_cast<int>(kept.size()) < keep ? limit : kept.back().difference;
            if (*bound >= now || quarters(picture, {x, y}) >= now)
                continue;
            const std::uint64_t difference = placeDifference(picture, pattern, {x, y}, now);
            if (difference < now)
                keepBest(kept, {{x, y}, difference}, keep);
        }
    return kept;
}

Match closestMatch(const Pyramid& picture, const Image& tmpl, std::uint64_t limit) {
    const Plane& full = picture.levels.front();
    if (tmpl.empty() || tmpl.width() > full.width() || tmpl.height() > full.height())
        return {};
    const int level = halvingsFor(tmpl, picture);
    Plane small(tmpl);
    for (int i = 0; i < level; ++i)
        small = small.halved();
    const Plane& searched = picture.levels[static_cast<std::size_t>(level)];
    const Rect everywhere{0, 0, searched.width(), searched.height()};
    if (level == 0) {
        const auto best = closestPlaces(full, small, everywhere, 1, limit);
        return best.empty() ? Match{} : best.front();
    }
    // Averaging both pictures over blocks of 2^level x 2^level pixels divides the number of
    // differences by 4^level and mostly brings them closer, so the limit shrinks with them; a
    // place off the blocks' grid is blurred differently, and a fine pattern (an awning's stripes)
    // differs far more once blurred off the grid: four times the shrunk limit keeps such places.
    const Plane whole(tmpl);
    const int factor = 1 << level;
    const std::uint64_t coarseLimit =
        limit == UINT64_MAX ? limit : 4 * limit / static_cast<std::uint64_t>(factor * factor) + 1;
    Match best;
    best.difference = limit;
    for (const Match& coarse :
         closestPlaces(searched, small, everywhere, CoarseKeep, coarseLimit)) {
        const Rect around{coarse.topLeft.x * factor - factor, coarse.topLeft.y * factor - factor,
                          coarse.topLeft.x * factor + factor, coarse.topLeft.y * factor + factor};
        for (const Match& fine : closestPlaces(full, whole, around, 1, best.difference))
            if (fine.difference < best.difference)
                best = fine;
    }
    if (best.difference == limit)
        return {};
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

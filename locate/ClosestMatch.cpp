#include "locate/ClosestMatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace spw::closest {

namespace {

// Levels are made while the last one keeps at least this many pixels a side, and at most this
// many halvings: a 3840 x 2160 picture goes down to 240 x 135.
constexpr int SmallestLevelSide = 16;
constexpr int MostHalvings = 4;

// The bytes of a pixel that take part in a difference: blue, green and red.
constexpr std::uint32_t ChannelMask = 0x00FFFFFFu;

// The sum of absolute differences of `bytes` bytes (a multiple of 4) of a picture row and a
// template row, the picture's unused bytes masked off; never reads past either row.
inline std::uint32_t rowDifference(const std::uint8_t* picture, const std::uint8_t* tmpl,
                                   int bytes) {
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(static_cast<int>(ChannelMask));
    __m128i total = _mm_setzero_si128();
    int i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i x =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + i)), mask);
        total = _mm_add_epi64(
            total, _mm_sad_epu8(x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(tmpl + i))));
    }
    if (i + 8 <= bytes) {
        const __m128i x =
            _mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(picture + i)), mask);
        total = _mm_add_epi64(
            total, _mm_sad_epu8(x, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(tmpl + i))));
        i += 8;
    }
    if (i < bytes) {
        std::int32_t p, t;
        std::memcpy(&p, picture + i, 4);
        std::memcpy(&t, tmpl + i, 4);
        const __m128i x = _mm_and_si128(_mm_cvtsi32_si128(p), mask);
        total = _mm_add_epi64(total, _mm_sad_epu8(x, _mm_cvtsi32_si128(t)));
    }
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(total)) +
           static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
#else
    std::uint32_t sum = 0;
    for (int i = 0; i < bytes; ++i)
        if (i % 4 != 3)
            sum += static_cast<std::uint32_t>(std::abs(int(picture[i]) - int(tmpl[i])));
    return sum;
#endif
}

#if defined(__SSE2__)
// A template at most sixteen pixels wide, held as up to four 16-byte blocks a row with masks that
// clear the picture's unused bytes and those past the template's width: the differences at a
// place read whole blocks.
class NarrowPattern {
public:
    static constexpr int MostWidth = 16;
    explicit NarrowPattern(const Plane& tmpl)
        : m_height(tmpl.height()), m_blocks((tmpl.width() + 3) / 4) {
        const int used = tmpl.width() * 4;
        alignas(16) std::uint8_t mask[64] = {};
        for (int i = 0; i < used; ++i)
            mask[i] = i % 4 == 3 ? 0 : 0xFF;
        for (int b = 0; b < 4; ++b)
            m_masks[b] =
                _mm_load_si128(reinterpret_cast<const __m128i*>(mask + 16 * std::ptrdiff_t{b}));
        m_rows.resize(static_cast<std::size_t>(m_height));
        for (int y = 0; y < m_height; ++y) {
            alignas(16) std::uint8_t row[64] = {};
            std::memcpy(row, tmpl.row(y), static_cast<std::size_t>(used));
            for (int b = 0; b < 4; ++b)
                m_rows[static_cast<std::size_t>(y)].block[b] =
                    _mm_load_si128(reinterpret_cast<const __m128i*>(row + 16 * std::ptrdiff_t{b}));
        }
    }
    // The bytes read from the start of each row of a place.
    int readBytes() const { return m_blocks * 16; }

    std::uint64_t difference(const std::uint8_t* at, std::size_t stride,
                             std::uint64_t limit) const {
        switch (m_blocks) {
        case 1:
            return differenceOf<1>(at, stride, limit);
        case 2:
            return differenceOf<2>(at, stride, limit);
        case 3:
            return differenceOf<3>(at, stride, limit);
        default:
            return differenceOf<4>(at, stride, limit);
        }
    }

private:
    template <int Blocks>
    std::uint64_t differenceOf(const std::uint8_t* at, std::size_t stride,
                               std::uint64_t limit) const {
        __m128i total = _mm_setzero_si128();
        for (int y = 0; y < m_height; ++y, at += stride) {
            const __m128i* t = m_rows[static_cast<std::size_t>(y)].block;
            for (int b = 0; b < Blocks; ++b)
                total = _mm_add_epi64(
                    total,
                    _mm_sad_epu8(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                                   at + 16 * std::ptrdiff_t{b})),
                                               m_masks[b]),
                                 t[b]));
            // The sum is looked at every other row: a place is given up a row later at most.
            if ((y & 1) == 0)
                continue;
            const auto sum = static_cast<std::uint64_t>(
                _mm_cvtsi128_si32(_mm_add_epi32(total, _mm_srli_si128(total, 8))));
            if (sum > limit)
                return sum;
        }
        return static_cast<std::uint64_t>(
            _mm_cvtsi128_si32(_mm_add_epi32(total, _mm_srli_si128(total, 8))));
    }

    int m_height;
    int m_blocks;
    __m128i m_masks[4];
    struct Row {
        __m128i block[4];
    };
    std::vector<Row> m_rows;
};
#endif

// The sum of absolute differences at one place, or a value above `limit` as soon as it passes it.
inline std::uint64_t placeDifference(const Plane& picture, const Plane& tmpl, Point at,
                                     std::uint64_t limit) {
    const int bytes = tmpl.width() * 4;
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(at.x) * 4;
    std::uint64_t sum = 0;
    for (int y = 0; y < tmpl.height(); ++y) {
        sum += rowDifference(picture.row(at.y + y) + offset, tmpl.row(y), bytes);
        if (sum > limit)
            return sum;
    }
    return sum;
}

// The smaller sum first; of equal sums the first place in row-major order.
bool closer(const Match& a, const Match& b) {
    if (a.difference != b.difference)
        return a.difference < b.difference;
    return a.topLeft.y != b.topLeft.y ? a.topLeft.y < b.topLeft.y : a.topLeft.x < b.topLeft.x;
}

void keepBest(std::vector<Match>& kept, Match candidate, int keep) {
    for (Match& m : kept) {
        if (std::abs(m.topLeft.x - candidate.topLeft.x) <= 2 &&
            std::abs(m.topLeft.y - candidate.topLeft.y) <= 2) {
            if (closer(candidate, m))
                m = candidate;
            std::sort(kept.begin(), kept.end(), closer);
            return;
        }
    }
    kept.push_back(candidate);
    std::sort(kept.begin(), kept.end(), closer);
    if (static_cast<int>(kept.size()) > keep)
        kept.pop_back();
}

// The mean-colour bound of `count` places of one row, starting at (x, y): the sum over the
// channels of |picture sum - template sum| over the template's rectangle, never more than the
// place's sum of absolute differences.
#if defined(__x86_64__) || defined(__i386__)
// The same eight places at a time, where the processor has AVX2; answers how many were done.
__attribute__((target("avx2"))) int rowBoundsAvx2(const Plane& picture, Point from, int count,
                                                  Size size,
                                                  const std::array<std::int32_t, 3>& tmplSums,
                                                  std::uint32_t* out) {
    const int w = size.width;
    const int done = count / 8 * 8;
    const std::uint32_t* tops[3];
    const std::uint32_t* bottoms[3];
    __m256i targets[3];
    for (int c = 0; c < 3; ++c) {
        tops[c] = picture.sumRow(c, from.y) + from.x;
        bottoms[c] = picture.sumRow(c, from.y + size.height) + from.x;
        targets[c] = _mm256_set1_epi32(tmplSums[static_cast<std::size_t>(c)]);
    }
#define SPW_LOAD8(p) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
    for (int i = 0; i < done; i += 8) {
        __m256i bound = _mm256_setzero_si256();
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t* top = tops[c];
            const std::uint32_t* bottom = bottoms[c];
            const __m256i box = _mm256_sub_epi32(
                _mm256_sub_epi32(_mm256_add_epi32(SPW_LOAD8(bottom + i + w), SPW_LOAD8(top + i)),
                                 SPW_LOAD8(bottom + i)),
                SPW_LOAD8(top + i + w));
            bound = _mm256_add_epi32(bound, _mm256_abs_epi32(_mm256_sub_epi32(box, targets[c])));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bound);
    }
#undef SPW_LOAD8
    return done;
}
#endif

void rowBounds(const Plane& picture, Point from, int count, Size size,
               const std::array<std::int32_t, 3>& tmplSums, std::uint32_t* out) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        const int done = rowBoundsAvx2(picture, from, count, size, tmplSums, out);
        if (done == count)
            return;
        // The rest of the row as below, from where the wide loop stopped.
        from.x += done;
        count -= done;
        out += done;
    }
#endif
    std::fill(out, out + count, 0u);
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t* top = picture.sumRow(c, from.y) + from.x;
        const std::uint32_t* bottom = picture.sumRow(c, from.y + size.height) + from.x;
        const std::int32_t t = tmplSums[static_cast<std::size_t>(c)];
        const int w = size.width;
        int i = 0;
#if defined(__SSE2__)
        const __m128i tv = _mm_set1_epi32(t);
        auto load = [](const std::uint32_t* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        for (; i + 4 <= count; i += 4) {
            const __m128i box = _mm_sub_epi32(
                _mm_sub_epi32(_mm_add_epi32(load(bottom + i + w), load(top + i)), load(bottom + i)),
                load(top + i + w));
            const __m128i d = _mm_sub_epi32(box, tv);
            const __m128i sign = _mm_srai_epi32(d, 31);
            const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(d, sign), sign);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_add_epi32(load(out + i), magnitude));
        }
#endif
        for (; i < count; ++i) {
            const auto box =
                static_cast<std::int32_t>(bottom[i + w] - bottom[i] - top[i + w] + top[i]);
            out[i] += static_cast<std::uint32_t>(std::abs(box - t));
        }
    }
}

// The sums of blue, green and red over the whole template.
std::array<std::int32_t, 3> channelSums(const Plane& tmpl) {
    std::array<std::int32_t, 3> sums{};
    for (int y = 0; y < tmpl.height(); ++y)
        for (int x = 0; x < tmpl.width(); ++x)
            for (int c = 0; c < 3; ++c)
                sums[static_cast<std::size_t>(c)] += tmpl.row(y)[x * 4 + c];
    return sums;
}

// The deepest level at which the template keeps the plan's pixels.
int coarseLevelFor(const Image& tmpl, const Pyramid& picture, const SearchPlan& plan) {
    int level = 0;
    int width = tmpl.width(), height = tmpl.height();
    while (level + 1 < static_cast<int>(picture.levels.size())) {
        const int w = width / 2, h = height / 2;
        if (std::min(w, h) < plan.shortSide || std::max(w, h) < plan.longSide ||
            w * h < plan.pixels)
            break;
        width = w;
        height = h;
        ++level;
    }
    return level;
}

// The limit at a level `level` halvings down. Averaging both pictures over blocks of 2^level x
// 2^level pixels divides the number of differences by 4^level and mostly brings them closer, so the
// limit shrinks with them; a place off the blocks' grid is blurred differently, and a fine pattern
// (an awning's stripes) differs far more once blurred off the grid: the plan's slack times the
// shrunk limit keeps such places.
std::uint64_t limitAtLevel(std::uint64_t limit, int level, const SearchPlan& plan) {
    if (limit == UINT64_MAX || level == 0)
        return limit;
    return static_cast<std::uint64_t>(plan.limitSlack) * (limit >> (2 * level)) + 1;
}

void halveRows(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, int outWidth) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i two = _mm_set1_epi16(2);
    const __m128i mask = _mm_set1_epi32(static_cast<int>(ChannelMask));
    // Four pixels out of eight of each row.
    for (; x + 4 <= outWidth; x += 4) {
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            const std::ptrdiff_t at =
                static_cast<std::ptrdiff_t>(x) * 8 + static_cast<std::ptrdiff_t>(h) * 16;
            const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
            const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
            const __m128i low =
                _mm_add_epi16(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero));
            const __m128i high =
                _mm_add_epi16(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero));
            // Each pair of pixels side by side summed into the low half.
            const __m128i pairs = _mm_unpacklo_epi64(_mm_add_epi16(low, _mm_srli_si128(low, 8)),
                                                     _mm_add_epi16(high, _mm_srli_si128(high, 8)));
            halves[h] = _mm_srli_epi16(_mm_add_epi16(pairs, two), 2);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<std::ptrdiff_t>(x) * 4),
                         _mm_and_si128(_mm_packus_epi16(halves[0], halves[1]), mask));
    }
#endif
    for (; x < outWidth; ++x)
        for (int c = 0; c < 4; ++c) {
            const std::ptrdiff_t i = static_cast<std::ptrdiff_t>(x) * 8 + c;
            out[x * 4 + c] =
                c == 3 ? 0 : static_cast<std::uint8_t>((a[i] + a[i + 4] + b[i] + b[i + 4] + 2) / 4);
        }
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
    m_owned.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4);
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* out = m_owned.data() + static_cast<std::size_t>(y) * m_width * 4;
        for (int x = 0; x < m_width; ++x, out += 4) {
            const Pixel p = image.pixel(x, y);
            out[0] = static_cast<std::uint8_t>(p & 0xFFu);
            out[1] = static_cast<std::uint8_t>((p >> 8) & 0xFFu);
            out[2] = static_cast<std::uint8_t>((p >> 16) & 0xFFu);
            out[3] = 0;
        }
    }
    m_pixels = m_owned.data();
}

Plane Plane::viewOf(const Image& image) {
    Plane view;
    if (image.isPalette() || image.empty())
        return view;
    view.m_width = image.width();
    view.m_height = image.height();
    // A Pixel is 0x00RRGGBB: in memory blue, green, red, then the unused byte.
    view.m_pixels = reinterpret_cast<const std::uint8_t*>(image.pixels());
    return view;
}

void Plane::sumUp() {
    const std::size_t stride = static_cast<std::size_t>(m_width) + 1;
    for (auto& sums : m_sums)
        sums.assign(stride * static_cast<std::size_t>(m_height + 1), 0);
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < m_height; ++y) {
            std::uint32_t rowSum = 0;
            const std::uint8_t* in = row(y);
            const std::uint32_t* above = sumRow(c, y);
            std::uint32_t* out = m_sums[static_cast<std::size_t>(c)].data() + (y + 1) * stride;
            for (int x = 0; x < m_width; ++x) {
                rowSum += in[x * 4 + c];
                out[x + 1] = above[x + 1] + rowSum;
            }
        }
}

std::array<std::int32_t, 3> Plane::sums(int x, int y, int w, int h) const {
    std::array<std::int32_t, 3> out{};
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t* top = sumRow(c, y);
        const std::uint32_t* bottom = sumRow(c, y + h);
        out[static_cast<std::size_t>(c)] =
            static_cast<std::int32_t>(bottom[x + w] - bottom[x] - top[x + w] + top[x]);
    }
    return out;
}

Plane Plane::halved() const {
    Plane half;
    half.m_width = m_width / 2;
    half.m_height = m_height / 2;
    half.m_owned.resize(static_cast<std::size_t>(half.m_width) * half.m_height * 4);
    for (int y = 0; y < half.m_height; ++y)
        halveRows(row(2 * y), row(2 * y + 1),
                  half.m_owned.data() + static_cast<std::size_t>(y) * half.m_width * 4,
                  half.m_width);
    half.m_pixels = half.m_owned.data();
    return half;
}

Pyramid::Pyramid(const Image& picture) {
    levels.push_back(Plane::viewOf(picture));
    for (int level = 0; level < MostHalvings; ++level) {
        const Plane& last = levels.back();
        if (last.width() < 2 * SmallestLevelSide || last.height() < 2 * SmallestLevelSide)
            break;
        levels.push_back(last.halved());
        levels.back().sumUp();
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
    kept.reserve(static_cast<std::size_t>(keep) + 1);
    std::uint64_t now = limit;
#if defined(__SSE2__)
    // Narrow templates (every coarse search) read whole blocks, except where a block would run
    // past the picture's last byte.
    std::optional<NarrowPattern> narrow;
    if (w <= NarrowPattern::MostWidth)
        narrow.emplace(tmpl);
    const std::size_t stride = static_cast<std::size_t>(picture.width()) * 4;
    const auto difference = [&](int x, int y) {
        if (narrow && (y + h < picture.height() ||
                       static_cast<std::size_t>(x) * 4 + narrow->readBytes() <= stride))
            return narrow->difference(picture.row(y) + static_cast<std::ptrdiff_t>(x) * 4, stride,
                                      now);
        return placeDifference(picture, tmpl, {x, y}, now);
    };
#else
    const auto difference = [&](int x, int y) {
        return placeDifference(picture, tmpl, {x, y}, now);
    };
#endif
    const auto tryPlace = [&](int x, int y) {
        const std::uint64_t sum = difference(x, y);
        if (sum >= now)
            return;
        keepBest(kept, {{x, y}, sum}, keep);
        if (static_cast<int>(kept.size()) == keep)
            now = kept.back().difference;
    };
    if (!picture.hasSums()) {
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x)
                tryPlace(x, y);
        return kept;
    }
    // A place whose mean colours alone differ by more than the best kept is not read.
    const auto tmplSums = channelSums(tmpl);
    const int columns = area.right - area.left + 1;
    std::vector<std::uint32_t> bounds(static_cast<std::size_t>(columns));
    for (int y = area.top; y <= area.bottom; ++y) {
        rowBounds(picture, {area.left, y}, columns, {w, h}, tmplSums, bounds.data());
        for (int i = 0; i < columns; ++i)
            if (bounds[static_cast<std::size_t>(i)] < now)
                tryPlace(area.left + i, y);
    }
    return kept;
}

Match closestMatch(const Pyramid& picture, const Image& tmpl, const SearchPlan& plan,
                   std::uint64_t limit) {
    const Plane& full = picture.levels.front();
    if (tmpl.empty() || tmpl.width() > full.width() || tmpl.height() > full.height())
        return {};
    const int coarsest = coarseLevelFor(tmpl, picture, plan);
    std::vector<Plane> shrunk;
    shrunk.emplace_back(tmpl);
    for (int level = 1; level <= coarsest; ++level)
        shrunk.push_back(shrunk.back().halved());
    const Plane& searched = picture.levels[static_cast<std::size_t>(coarsest)];
    std::vector<Match> kept =
        closestPlaces(searched, shrunk.back(), {0, 0, searched.width(), searched.height()},
                      coarsest == 0 ? 1 : plan.coarseKeep, limitAtLevel(limit, coarsest, plan));
    // Each place kept is read again one level finer in the 5 x 5 places around the pixel it stands
    // for; at the picture itself only the best is kept.
    for (int level = coarsest - 1; level >= 0; --level) {
        const int keep = level == 0 ? 1 : plan.fineKeep;
        const std::uint64_t levelLimit = limitAtLevel(limit, level, plan);
        std::vector<Match> finer;
        for (const Match& coarse : kept) {
            const Rect around{coarse.topLeft.x * 2 - 2, coarse.topLeft.y * 2 - 2,
                              coarse.topLeft.x * 2 + 2, coarse.topLeft.y * 2 + 2};
            const std::uint64_t now =
                static_cast<int>(finer.size()) == keep ? finer.back().difference : levelLimit;
            for (const Match& fine :
                 closestPlaces(picture.levels[static_cast<std::size_t>(level)],
                               shrunk[static_cast<std::size_t>(level)], around, keep, now))
                keepBest(finer, fine, keep);
        }
        kept = std::move(finer);
    }
    if (kept.empty())
        return {};
    return kept.front();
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

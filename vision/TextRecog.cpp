#include "vision/TextRecog.h"

#include "platform/Files.h"
#include "vision/Capture.h"
#include "vision/ColourSearch.h"
#include "vision/DebugLog.h"
#include "vision/ImageChecksum.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <emmintrin.h>
#include <filesystem>
#include <limits>
#include <optional>

namespace spw {

namespace {
struct TrainingState {
    // Glyphs collected so far and their checksums; both grow for the life of the process.
    int counter = 0;
    std::vector<std::uint32_t> checksums;
    std::optional<std::string> programPath;
};
TrainingState g_training;

bool columnHasInk(const Image& two, int x, int height, Pixel ink) {
    if (two.isPalette()) {
        for (int y = 0; y < height; ++y)
            if (two.pixel(x, y) == ink)
                return true;
        return false;
    }
    const Pixel* p = two.pixels() + x;
    const auto stride = static_cast<std::size_t>(two.width());
    for (int y = 0; y < height; ++y, p += stride)
        if ((*p & PixelRgbMask) == ink)
            return true;
    return false;
}

// The glyph walks over columns: the first column of the next glyph (the empty column before it)
// and the first empty column after a glyph's start, as FindGlyphStart and FindGlyphEnd answer.
template <typename HasInk> int glyphStart(int width, int start, const HasInk& hasInk) {
    bool passedEmpty = false;
    for (int x = std::max(start, 0); x < width; ++x) {
        const bool inked = hasInk(x);
        if (!passedEmpty)
            passedEmpty = !inked;
        else if (inked)
            return x - 1;
    }
    return -1;
}

template <typename HasInk> int glyphEnd(int width, int start, const HasInk& hasInk) {
    for (int x = std::max(start, 0); x < width; ++x)
        if (!hasInk(x))
            return x;
    return -1;
}

// Which columns of a two-colour picture hold ink, in one pass over its rows.
std::vector<std::uint8_t> inkedColumns(const Image& two, Pixel ink) {
    std::vector<std::uint8_t> inked(static_cast<std::size_t>(two.width()), 0);
    if (two.isPalette()) {
        for (int x = 0; x < two.width(); ++x)
            inked[static_cast<std::size_t>(x)] = columnHasInk(two, x, two.height(), ink);
        return inked;
    }
    for (int y = 0; y < two.height(); ++y) {
        const Pixel* row = two.row(y);
        for (int x = 0; x < two.width(); ++x)
            inked[static_cast<std::size_t>(x)] |= (row[x] & PixelRgbMask) == ink;
    }
    return inked;
}
} // namespace

namespace {
// --- the one-pass reading: ink bits straight from the snapshot ---------------------------------

bool nearInk(Pixel p, Pixel ink, int tolerance) {
    return std::abs(pixelRed(p) - pixelRed(ink)) <= tolerance &&
           std::abs(pixelGreen(p) - pixelGreen(ink)) <= tolerance &&
           std::abs(pixelBlue(p) - pixelBlue(ink)) <= tolerance;
}

void setBit(std::uint64_t* row, int x) {
    row[x >> 6] |= std::uint64_t{1} << (x & 63);
}
bool bitAt(const std::uint64_t* row, int x) {
    return ((row[x >> 6] >> (x & 63)) & 1u) != 0;
}
// Sets the bits [from, to).
void setBits(std::uint64_t* row, int from, int to) {
    for (int x = from; x < to; ++x)
        setBit(row, x);
}
// Whether any of the bits [from, to) is set; to > from.
bool anyBit(const std::uint64_t* row, int from, int to) {
    const int first = from >> 6, last = (to - 1) >> 6;
    for (int w = first; w <= last; ++w) {
        std::uint64_t mask = ~std::uint64_t{0};
        if (w == first)
            mask &= ~std::uint64_t{0} << (from & 63);
        if (w == last) {
            const int top = (to - 1) & 63;
            mask &= top == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << top) - 1;
        }
        if ((row[w] & mask) != 0)
            return true;
    }
    return false;
}

// The first bit in [from, to) that is `value`; `to` when there is none.
inline __attribute__((always_inline)) int nextBit(const std::uint64_t* row, int from, int to,
                                                  bool value) {
    while (from < to) {
        const std::uint64_t word = (value ? row[from >> 6] : ~row[from >> 6]) >> (from & 63);
        if (word != 0)
            return std::min(from + std::countr_zero(word), to);
        from = (from | 63) + 1;
    }
    return to;
}

// The `count` (1 to 63) bits from `from` on, as the low bits of a word.
std::uint64_t bitsAt(const std::uint64_t* row, int from, int count) {
    const int word = from >> 6, shift = from & 63;
    std::uint64_t bits = row[word] >> shift;
    if (shift + count > 64)
        bits |= row[word + 1] << (64 - shift);
    return bits & ((std::uint64_t{1} << count) - 1);
}

// Marks the ink among `count` pixels from `in` as bits from `at` on: every pixel whose three
// channels each lie within +-tolerance (0 to 255) of the ink's. Sixteen pixels a step on SSE2, four
// to a comparison, as the two-colour row kernel tests them; the rest four, then one at a time.
void markInkRow(const Pixel* in, int count, std::uint64_t* row, int at, Pixel ink, int tolerance) {
    const __m128i inkV = _mm_set1_epi32(static_cast<int>(ink));
    const __m128i toleranceV =
        _mm_set1_epi8(static_cast<char>(static_cast<unsigned char>(std::clamp(tolerance, 0, 255))));
    const __m128i unusedByte = _mm_set1_epi32(static_cast<int>(~PixelRgbMask));
    const __m128i allSet = _mm_set1_epi32(-1);
    const auto four = [&](const Pixel* p4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p4));
        const __m128i difference = _mm_or_si128(_mm_subs_epu8(p, inkV), _mm_subs_epu8(inkV, p));
        const __m128i byteClose = _mm_or_si128(
            _mm_cmpeq_epi8(_mm_subs_epu8(difference, toleranceV), _mm_setzero_si128()), unusedByte);
        return static_cast<std::uint64_t>(
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(byteClose, allSet))));
    };
    const int wide = count / 16 * 16;
    for (int i = 0; i < wide; i += 16) {
        const std::uint64_t sixteen =
            four(in + i) | four(in + i + 4) << 4 | four(in + i + 8) << 8 | four(in + i + 12) << 12;
        if (sixteen == 0)
            continue;
        const int x = at + i, shift = x & 63;
        row[x >> 6] |= sixteen << shift;
        if (shift > 48)
            row[(x >> 6) + 1] |= sixteen >> (64 - shift);
    }
    const int quads = count / 4 * 4;
    for (int i = wide; i < quads; i += 4) {
        const std::uint64_t bits = four(in + i);
        const int x = at + i, shift = x & 63;
        row[x >> 6] |= bits << shift;
        if (shift > 60)
            row[(x >> 6) + 1] |= bits >> (64 - shift);
    }
    for (int i = quads; i < count; ++i)
        if (nearInk(in[i], ink, tolerance))
            setBit(row, at + i);
}

// encodeGlyph for the inclusive rectangle `area` of the ink bits (inside them): set bits are ink.
void encodeInkBits(const std::uint64_t* bits, std::size_t words, const Rect& area, GlyphRuns& out) {
    out.runs.clear();
    out.rowEnd.clear();
    out.inkSpans.clear();
    out.spanRowEnd.clear();
    out.inkBelow.clear();
    out.ink = 0;
    const int end = area.right + 1, width = end - area.left;
    for (int y = area.top; y <= area.bottom; ++y) {
        const std::uint64_t* row = bits + static_cast<std::size_t>(y) * words;
        if (width <= 63) {
            // The row's bits in one word, and a bit at every change of colour (the first pixel
            // changes from background when it is ink), and one past the end.
            const std::uint64_t glyph = bitsAt(row, area.left, width);
            std::uint64_t changes = (glyph ^ (glyph << 1)) | (std::uint64_t{1} << width);
            bool ink = false;
            int start = 0;
            while (changes != 0) {
                const int next = std::countr_zero(changes);
                changes &= changes - 1;
                out.runs.push_back(next - start);
                if (ink) {
                    out.inkSpans.push_back(start);
                    out.inkSpans.push_back(next);
                    out.ink += next - start;
                }
                ink = !ink;
                start = next;
            }
            out.rowEnd.push_back(out.runs.size());
            out.spanRowEnd.push_back(out.inkSpans.size() / 2);
            out.inkBelow.push_back(out.ink);
            continue;
        }
        // Runs from one change of colour to the next, the first one background.
        bool ink = false;
        for (int start = area.left;;) {
            const int next = nextBit(row, start, end, !ink);
            out.runs.push_back(next - start);
            if (ink) {
                out.inkSpans.push_back(start - area.left);
                out.inkSpans.push_back(next - area.left);
                out.ink += next - start;
            }
            if (next == end)
                break;
            ink = !ink;
            start = next;
        }
        out.rowEnd.push_back(out.runs.size());
        out.spanRowEnd.push_back(out.inkSpans.size() / 2);
        out.inkBelow.push_back(out.ink);
    }
    for (std::int64_t& below : out.inkBelow)
        below = out.ink - below;
}
} // namespace

TextRecog::TextRecog(std::span<const std::int32_t> table)
    : m_table(table), m_groups(indexGlyphGroups(table)) {}

void TextRecog::Init(WindowId window, std::int32_t fontId) {
    m_window = window;
    m_fontId = fontId;
    m_group = -1;
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].fontId == fontId) {
            m_group = static_cast<int>(i);
            break;
        }
}

namespace {

// The one pass: a bit for every pixel of the rectangle that is ink, and after the rows one more
// row of words with the bits of every column that has ink; what lies outside the snapshot is
// black. A tolerance below 0 takes no pixel as ink.
void markInk(const Image& snapshot, const Rect& rect, int width, int height, Pixel inkPixel,
             int tolerance, std::vector<std::uint64_t>& bits) {
    const auto words = static_cast<std::size_t>((width + 63) / 64);
    bits.assign(words * static_cast<std::size_t>(height + 1), 0);
    if (tolerance < 0)
        return;
    std::uint64_t* const columns = bits.data() + words * static_cast<std::size_t>(height);
    const bool blackIsInk = nearInk(0, inkPixel, tolerance);
    const long x0 = std::max<long>(rect.left, 0);
    const long x1 = std::min<long>(rect.right, snapshot.width() - 1L);
    const int inFrom = x0 <= x1 ? static_cast<int>(x0 - rect.left) : width;
    const int inTo = x0 <= x1 ? static_cast<int>(x1 - rect.left + 1) : width;
    for (int y = 0; y < height; ++y) {
        std::uint64_t* row = bits.data() + words * static_cast<std::size_t>(y);
        const long sy = static_cast<long>(rect.top) + y;
        const bool inside = sy >= 0 && sy < snapshot.height() && inFrom < inTo;
        if (inside)
            markInkRow(snapshot.row(static_cast<int>(sy)) + x0, inTo - inFrom, row, inFrom,
                       inkPixel, tolerance);
        if (blackIsInk) {
            setBits(row, 0, inside ? inFrom : width);
            if (inside)
                setBits(row, inTo, width);
        }
        for (std::size_t w = 0; w < words; ++w)
            columns[w] |= row[w];
    }
}

// How a glyph's rows are found: the ink pixels, or (when the background lies within the search's
// tolerance of the ink) every pixel, or (a tolerance below 0) none.
struct RowSearch {
    bool trimRows;
    int tolerance;
    bool everyPixelMatches;
};

// The rows of the glyph between cut.left and cut.right, set in `cut`; false when it has none. As in
// the reading from a copy, the row search leaves out the last row.
bool glyphRows(const std::uint64_t* bits, std::size_t words, int height, const RowSearch& search,
               Rect& cut) {
    cut.top = 0;
    cut.bottom = height - 1;
    if (!search.trimRows)
        return true;
    const int searched = height - 1;
    if (search.tolerance < 0 || searched < 1)
        return false;
    if (search.everyPixelMatches) {
        cut.bottom = searched - 1;
        return true;
    }
    const auto rowInk = [&](int y) {
        return anyBit(bits + words * static_cast<std::size_t>(y), cut.left, cut.right);
    };
    int top = 0;
    while (top < searched && !rowInk(top))
        ++top;
    if (top == searched)
        return false;
    int bottom = searched - 1;
    while (!rowInk(bottom))
        --bottom;
    cut.top = top;
    cut.bottom = bottom;
    return true;
}

// The glyph's picture in the two colours, from its bits.
Image glyphPicture(const std::uint64_t* bits, std::size_t words, const Rect& cut, Pixel ink,
                   Pixel background) {
    Image glyph = Image::trueColour(cut.right - cut.left + 1, cut.bottom - cut.top + 1);
    for (int y = cut.top; y <= cut.bottom; ++y)
        for (int x = cut.left; x <= cut.right; ++x)
            glyph.setPixel(x - cut.left, y - cut.top,
                           bitAt(bits + words * static_cast<std::size_t>(y), x) ? ink : background);
    return glyph;
}

} // namespace

std::string TextRecog::ReadText(const Rect& rect, Colour ink, Colour background,
                                bool collectUnknown, int tolerance, int gap, bool trimRows) {
    const Image& snapshot = windowSnapshot();
    if (m_window == desktop().desktopWindow() || snapshot.isPalette())
        return ReadTextFromCopy(rect, ink, background, collectUnknown, tolerance, gap, trimRows);

    std::string text;
    const long longWidth = static_cast<long>(rect.right) - rect.left + 1;
    const long longHeight = static_cast<long>(rect.bottom) - rect.top + 1;
    if (longWidth < 1 || longHeight < 1 || longWidth > Image::MaxSide ||
        longHeight > Image::MaxSide)
        return text; // nothing to cut out
    const int width = static_cast<int>(longWidth), height = static_cast<int>(longHeight);
    const Pixel inkPixel = pixelFromColour(ink), backgroundPixel = pixelFromColour(background);
    // Ink drawn in the background colour leaves no empty column to start a glyph at.
    if (inkPixel == backgroundPixel)
        return text;

    markInk(snapshot, rect, width, height, inkPixel, tolerance, m_inkBits);
    const auto words = static_cast<std::size_t>((width + 63) / 64);
    const std::uint64_t* const columns =
        m_inkBits.data() + words * static_cast<std::size_t>(height);
    const int searchTolerance = matchTolerance();
    const RowSearch search{trimRows, searchTolerance,
                           searchTolerance >= 0 &&
                               nearInk(backgroundPixel, inkPixel, searchTolerance)};

    // The glyph walk of glyphStart and glyphEnd, a word of columns at a time.
    int column = 0;
    for (;;) {
        const int empty = nextBit(columns, std::max(column, 0), width, false);
        const int inked = nextBit(columns, empty, width, true);
        if (inked == width)
            break;
        const int a = inked - 1;
        const int e = nextBit(columns, std::max(a + 1, 0), width, false);
        if (e == width)
            break;

        Rect cut{a, 0, e, height - 1};
        char c = '.';
        if (glyphRows(m_inkBits.data(), words, height, search, cut)) {
            encodeInkBits(m_inkBits.data(), words, cut, m_glyph);
            c = classifyEncodedGlyph(collectUnknown);
            if (c == '.' && collectUnknown)
                CollectUnknownGlyph(
                    glyphPicture(m_inkBits.data(), words, cut, inkPixel, backgroundPixel),
                    background, trainingFilePrefix());
        }
        text += c;

        const std::int64_t next = std::int64_t{e} + gap - 1;
        column = static_cast<int>(std::clamp<std::int64_t>(next, a + 1, width));
    }
    return text;
}

std::string TextRecog::ReadTextFromCopy(const Rect& rect, Colour ink, Colour background,
                                        bool collectUnknown, int tolerance, int gap,
                                        bool trimRows) {
    Image two;
    std::string text;
    if (!MakeTwoColorBitmap(CaptureArea(m_window, rect), ink, background, two, tolerance))
        return text; // no ink, no glyphs
    const int width = two.width(), height = two.height();
    const std::vector<std::uint8_t> inked = inkedColumns(two, pixelFromColour(ink));
    const auto hasInk = [&](int x) { return inked[static_cast<std::size_t>(x)] != 0; };

    int column = 0;
    for (;;) {
        const int a = glyphStart(width, column, hasInk);
        if (a == -1)
            break;
        const int e = glyphEnd(width, a + 1, hasInk);
        if (e == -1)
            break;

        // The row search covers rows 0 to height - 2 only, so a glyph whose ink lies only in the
        // last row has no rows to cut; it reads as unknown and the reading goes on.
        bool haveRows = true;
        Rect cut{a, 0, e, height - 1};
        if (trimRows) {
            Point first, last;
            const Rect area{a, 0, e, height - 1};
            haveRows = FindColorPixel(two, ink, area, ScanFirstRow, 0, false, first) &&
                       FindColorPixel(two, ink, area, ScanFirstRow, 1, false, last);
            cut.top = first.y;
            cut.bottom = last.y;
        }
        char c = '.';
        if (haveRows && !two.isPalette()) {
            // The glyph is classified where it stands; it is cut out only to be collected.
            encodeGlyph(two, cut, background, m_glyph);
            c = classifyEncodedGlyph(collectUnknown);
            if (c == '.' && collectUnknown)
                CollectUnknownGlyph(CropBitmap(two, cut), background, trainingFilePrefix());
        } else if (haveRows) {
            const Image glyph = CropBitmap(two, cut);
            c = ClassifyGlyph(glyph, background, collectUnknown);
            if (c == '.' && collectUnknown)
                CollectUnknownGlyph(glyph, background, trainingFilePrefix());
        }
        text += c;

        // A gap below 0 would send the walk back to the same glyph for ever; the next search
        // always starts past the glyph's first column.
        const std::int64_t next = std::int64_t{e} + gap - 1;
        column = static_cast<int>(std::clamp<std::int64_t>(next, a + 1, width));
    }
    return text;
}

std::int32_t TextRecog::ToNumber(const std::string& text) {
    constexpr std::int64_t Largest = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            value = std::min(value * 10 + (c - '0'), Largest);
    if (!text.empty() && text.front() == '-')
        value = -value;
    return static_cast<std::int32_t>(value);
}

int TextRecog::FindGlyphStart(const Image& two, int width, int height, int start, Colour ink) {
    width = std::min(width, two.width());
    height = std::min(height, two.height());
    const Pixel inkPixel = pixelFromColour(ink);
    return glyphStart(width, start, [&](int x) { return columnHasInk(two, x, height, inkPixel); });
}

int TextRecog::FindGlyphEnd(const Image& two, int width, int height, int start, Colour ink) {
    width = std::min(width, two.width());
    height = std::min(height, two.height());
    const Pixel inkPixel = pixelFromColour(ink);
    return glyphEnd(width, start, [&](int x) { return columnHasInk(two, x, height, inkPixel); });
}

char TextRecog::ClassifyGlyph(const Image& glyph, Colour background, bool collectUnknown) const {
    if (m_group < 0)
        return '.';
    encodeGlyph(glyph, background, m_glyph);
    return classifyEncodedGlyph(collectUnknown);
}

char TextRecog::classifyEncodedGlyph(bool collectUnknown) const {
    if (m_group < 0)
        return '.';
    const GlyphGroup& group = m_groups[static_cast<std::size_t>(m_group)];
    const int minimum = collectUnknown ? 100 : group.minimumScore;

    int best = 0;
    char result = '.';
    for (std::size_t i = 0; i < group.records.size(); ++i) {
        // Only a score of at least `required` changes the answer. A record whose ink count alone
        // keeps it below that is not walked, and a walk stops once the rest cannot get there.
        const int required = std::max(minimum, best + 1);
        const std::int64_t inkRecord = group.recordInk[i];
        if (glyphScore(std::min(m_glyph.ink, inkRecord), m_glyph.ink, inkRecord) < required)
            continue;
        const GlyphOverlap o =
            compareGlyph(m_glyph, m_table, group.records[i], required, inkRecord);
        if (!o.complete)
            continue;
        const int score = glyphScore(o.overlap, o.inkGlyph, o.inkRecord);
        if (score >= minimum && score > best) {
            best = score;
            result = glyphCharacter(m_table[o.codeAt]);
        }
    }
    return result;
}

void TextRecog::CollectUnknownGlyph(const Image& glyph, Colour background,
                                    const std::string& prefix) {
    const int n = ++g_training.counter;
    const std::string file = prefix + std::to_string(n) + ".bmp";
    const std::uint32_t checksum = ImageChecksum(glyph);
    auto& seen = g_training.checksums;
    if (std::find(seen.begin(), seen.end(), checksum) != seen.end()) {
        --g_training.counter;
        return;
    }
    seen.push_back(checksum);
    // A file that cannot be written (no such folder) is lost; the log line still records the glyph.
    SaveBitmapFile(glyph, file);

    const GlyphRuns runs = encodeGlyph(glyph, background);
    std::string signature = ",";
    std::size_t begin = 0;
    for (std::size_t row = 0; row < runs.rows(); ++row) {
        for (std::size_t i = begin; i < runs.rowEnd[row]; ++i)
            if (runs.runs[i] != 0)
                signature += std::to_string(runs.runs[i]) + ",";
        signature += row + 1 < runs.rows() ? "0," : "0,-1";
        begin = runs.rowEnd[row];
    }
    WriteDebugLog("case 0x%x: return 'new lett %d' ; %s", checksum, n, signature.c_str());
}

void encodeGlyph(const Image& glyph, Colour background, GlyphRuns& out) {
    // Palette pictures are looked up once, so that the walk reads plain rows.
    const Image lookedUp = glyph.isPalette() ? glyph.toTrueColour() : Image();
    const Image& picture = glyph.isPalette() ? lookedUp : glyph;
    encodeGlyph(picture, {0, 0, picture.width() - 1, picture.height() - 1}, background, out);
}

void encodeGlyph(const Image& picture, const Rect& area, Colour background, GlyphRuns& out) {
    out.runs.clear();
    out.rowEnd.clear();
    out.inkSpans.clear();
    out.spanRowEnd.clear();
    out.inkBelow.clear();
    out.ink = 0;
    const Pixel backgroundPixel = pixelFromColour(background);
    // What lies outside the picture reads as black, as in a cut-out copy.
    const int width = std::max(area.right - area.left + 1, 0);
    const int height = std::max(area.bottom - area.top + 1, 0);
    const auto pixelAt = [&](int x, int y) -> Pixel {
        const int px = area.left + x, py = area.top + y;
        return picture.contains(px, py) ? picture.row(py)[px] & PixelRgbMask : Pixel{0};
    };
    for (int y = 0; y < height; ++y) {
        bool ink = false;
        std::int32_t start = 0;
        for (int x = 0; x <= width; ++x) {
            // One step past the last column closes the row's last run.
            const bool pixelInk = x < width && pixelAt(x, y) != backgroundPixel;
            if (x < width && pixelInk == ink)
                continue;
            out.runs.push_back(x - start);
            if (ink) {
                out.inkSpans.push_back(start);
                out.inkSpans.push_back(x);
                out.ink += x - start;
            }
            ink = pixelInk;
            start = x;
        }
        out.rowEnd.push_back(out.runs.size());
        out.spanRowEnd.push_back(out.inkSpans.size() / 2);
        out.inkBelow.push_back(out.ink); // the ink down to this row, turned round below
    }
    for (std::int64_t& below : out.inkBelow)
        below = out.ink - below;
}

GlyphRuns encodeGlyph(const Image& glyph, Colour background) {
    GlyphRuns out;
    encodeGlyph(glyph, background, out);
    return out;
}

namespace {
// The smallest overlap that scores at least `score` against the larger ink count.
std::int64_t overlapFor(int score, std::int64_t inkA, std::int64_t inkB) {
    const std::int64_t larger = std::max(inkA, inkB);
    auto k =
        static_cast<std::int64_t>(static_cast<double>(score) * static_cast<double>(larger) / 100.0);
    while (k > 0 && glyphScore(k - 1, inkA, inkB) >= score)
        --k;
    while (k <= larger && glyphScore(k, inkA, inkB) < score)
        ++k;
    return k;
}
} // namespace

GlyphOverlap compareGlyph(const GlyphRuns& glyph, std::span<const std::int32_t> table,
                          std::size_t recordStart, int requiredScore, std::int64_t recordInk) {
    GlyphOverlap o;
    o.inkGlyph = glyph.ink;
    const std::int64_t needed =
        requiredScore > 0 ? overlapFor(requiredScore, glyph.ink, recordInk) : 0;
    const std::int32_t* spans = glyph.inkSpans.data();
    const std::size_t n = table.size();
    std::size_t q = recordStart;
    for (std::size_t row = 0; q < n && table[q] >= 0; ++row) {
        // The record's ink runs of this row against the glyph's ink spans of the same row. Both
        // lists run left to right, so a glyph span that ends before a record run can never meet a
        // later one. What either row has beyond the other only counts into its own ink.
        std::size_t s = row < glyph.rows() && row > 0 ? glyph.spanRowEnd[row - 1] : 0;
        const std::size_t sEnd = row < glyph.rows() ? glyph.spanRowEnd[row] : 0;
        std::int64_t column = 0;
        bool ink = false;
        for (; q < n && table[q] > 0; ++q) {
            const std::int64_t length = table[q];
            if (ink) {
                o.inkRecord += length;
                const std::int64_t end = column + length;
                while (s < sEnd && spans[2 * s + 1] <= column)
                    ++s;
                for (std::size_t k = s; k < sEnd && spans[2 * k] < end; ++k)
                    o.overlap += std::min<std::int64_t>(end, spans[2 * k + 1]) -
                                 std::max<std::int64_t>(column, spans[2 * k]);
            }
            column += length;
            ink = !ink;
        }
        if (q < n && table[q] == 0)
            ++q;
        if (requiredScore > 0) {
            const std::int64_t glyphLeft = row < glyph.rows() ? glyph.inkBelow[row] : 0;
            if (o.overlap + std::min(glyphLeft, recordInk - o.inkRecord) < needed) {
                o.complete = false;
                return o;
            }
        }
    }
    o.codeAt = q;
    return o;
}

int glyphScore(std::int64_t overlap, std::int64_t inkA, std::int64_t inkB) {
    const std::int64_t larger = std::max(inkA, inkB);
    if (larger == 0)
        return 0;
    return static_cast<int>(static_cast<double>(overlap) / static_cast<double>(larger) * 100.0);
}

std::string programPath() {
    if (!g_training.programPath)
        g_training.programPath = executablePath();
    return *g_training.programPath;
}

void setProgramPath(std::string path) {
    if (path.empty())
        g_training.programPath.reset();
    else
        g_training.programPath = std::move(path);
}

std::string trainingFilePrefix() {
    const std::string path = programPath();
    const auto r = path.rfind('R');
    const std::string before = r == std::string::npos ? std::string() : path.substr(0, r);
    return before + "unknown" + static_cast<char>(std::filesystem::path::preferred_separator) +
           "new_lett_";
}

int collectedGlyphCount() {
    return g_training.counter;
}

} // namespace spw

#include "vision/TextRecog.h"

#include "vision/Capture.h"
#include "vision/ColourSearch.h"
#include "vision/DebugLog.h"
#include "vision/ImageChecksum.h"

#include <algorithm>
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

std::string TextRecog::ReadText(const Rect& rect, Colour ink, Colour background,
                                bool collectUnknown, int tolerance, int gap, bool trimRows) {
    Image two;
    MakeTwoColorBitmap(CaptureArea(m_window, rect), ink, background, two, tolerance);
    std::string text;
    if (two.empty())
        return text;
    const int width = two.width(), height = two.height();

    int column = 0;
    for (;;) {
        const int a = FindGlyphStart(two, width, height, column, ink);
        if (a == -1)
            break;
        const int e = FindGlyphEnd(two, width, height, a + 1, ink);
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
        if (haveRows) {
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
    bool passedEmpty = false;
    for (int x = std::max(start, 0); x < width; ++x) {
        const bool inked = columnHasInk(two, x, height, inkPixel);
        if (!passedEmpty)
            passedEmpty = !inked;
        else if (inked)
            return x - 1;
    }
    return -1;
}

int TextRecog::FindGlyphEnd(const Image& two, int width, int height, int start, Colour ink) {
    width = std::min(width, two.width());
    height = std::min(height, two.height());
    const Pixel inkPixel = pixelFromColour(ink);
    for (int x = std::max(start, 0); x < width; ++x)
        if (!columnHasInk(two, x, height, inkPixel))
            return x;
    return -1;
}

char TextRecog::ClassifyGlyph(const Image& glyph, Colour background, bool collectUnknown) const {
    if (m_group < 0)
        return '.';
    const GlyphGroup& group = m_groups[static_cast<std::size_t>(m_group)];
    const int minimum = collectUnknown ? 100 : group.minimumScore;
    const GlyphRuns runs = encodeGlyph(glyph, background);

    int best = 0;
    char result = '.';
    for (std::size_t i = 0; i < group.records.size(); ++i) {
        // The score can reach at most what a full overlap gives; records that cannot be accepted
        // even then are not walked.
        const std::int64_t inkRecord = group.recordInk[i];
        const int ceiling = glyphScore(std::min(runs.ink, inkRecord), runs.ink, inkRecord);
        if (ceiling < minimum || ceiling <= best)
            continue;
        const GlyphOverlap o = compareGlyph(runs, m_table, group.records[i]);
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

GlyphRuns encodeGlyph(const Image& glyph, Colour background) {
    GlyphRuns out;
    const Pixel backgroundPixel = pixelFromColour(background);
    const int width = glyph.width();
    out.rowEnd.reserve(static_cast<std::size_t>(glyph.height()));
    for (int y = 0; y < glyph.height(); ++y) {
        bool ink = false;
        std::int32_t length = 0;
        for (int x = 0; x < width; ++x) {
            const bool pixelInk = glyph.pixel(x, y) != backgroundPixel;
            if (pixelInk != ink) {
                out.runs.push_back(length);
                if (ink)
                    out.ink += length;
                ink = pixelInk;
                length = 0;
            }
            ++length;
        }
        if (width > 0) {
            out.runs.push_back(length);
            if (ink)
                out.ink += length;
        }
        out.rowEnd.push_back(out.runs.size());
    }
    return out;
}

GlyphOverlap compareGlyph(const GlyphRuns& glyph, std::span<const std::int32_t> table,
                          std::size_t recordStart) {
    GlyphOverlap o;
    o.inkGlyph = glyph.ink;
    const std::size_t n = table.size();
    std::size_t q = recordStart;
    for (std::size_t row = 0; q < n && table[q] >= 0; ++row) {
        // The two rows side by side: each takes the shorter of the current runs, counts it when
        // both are ink, and carries the rest of the longer one.
        std::size_t g = row < glyph.rows() ? (row == 0 ? 0 : glyph.rowEnd[row - 1]) : 0;
        const std::size_t gEnd = row < glyph.rows() ? glyph.rowEnd[row] : 0;
        std::int64_t gLeft = 0, rLeft = 0;
        bool gInk = true, rInk = true; // flipped to background by each row's first run
        for (;;) {
            while (rLeft == 0 && q < n && table[q] > 0) {
                rLeft = table[q++];
                rInk = !rInk;
                if (rInk)
                    o.inkRecord += rLeft;
            }
            while (gLeft == 0 && g < gEnd) {
                gLeft = glyph.runs[g++];
                gInk = !gInk;
            }
            if (rLeft == 0 || gLeft == 0)
                break;
            const std::int64_t step = std::min(rLeft, gLeft);
            if (rInk && gInk)
                o.overlap += step;
            rLeft -= step;
            gLeft -= step;
        }
        // What is left of the record's row counts only into its own ink (the glyph's ink was
        // counted when its runs were made).
        for (; q < n && table[q] > 0; ++q) {
            rInk = !rInk;
            if (rInk)
                o.inkRecord += table[q];
        }
        if (q < n && table[q] == 0)
            ++q;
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
    if (!g_training.programPath) {
        std::error_code ec;
        g_training.programPath = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    }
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

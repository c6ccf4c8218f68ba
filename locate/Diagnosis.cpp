#include "locate/Diagnosis.h"

#include "locate/AnchorSearch.h"
#include "locate/ClosestMatch.h"
#include "resources/ResourceStore.h"
#include "vision/Capture.h"
#include "vision/TemplateMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace spw {

namespace {

// A cut match must show at least this share of its anchor, and that many pixels.
constexpr double SmallestVisibleShare = 0.5;
constexpr int SmallestVisiblePixels = 60;
// A colour shift names the channels that moved by at least this much.
constexpr int SmallestNamedShift = 2;
// With the shift taken off, a shifted anchor's place differs from it by at most this share of its
// contrast.
constexpr double MostShiftedError = 0.3;
// The scale search names a size when its closest place is this much closer than at full size,
// relative to the anchor's own contrast, and close in itself.
constexpr double ScaleGain = 0.7;
constexpr double MostScaleError = 0.6;
// Below this share of pixels over the tolerance, the closest candidate is something like the game.
constexpr double NearShare = 0.1;
// A template's contrast is taken as at least this much per channel and pixel, so that a flat one
// does not make every error look large.
constexpr double LeastContrast = 6.0;

using AnchorEntry = DiagnosisAnchor;

bool stopped(const std::atomic<bool>* cancelled) {
    return cancelled != nullptr && cancelled->load(std::memory_order_relaxed);
}

int channel(Pixel p, int c) {
    return static_cast<int>((p >> (16 - 8 * c)) & 0xFFu);
}

// The largest difference and the pixels over the tolerance with the template at the box's
// top-left, the picture's channels taken less `shift` (red, green, blue).
void measure(const Image& picture, const Image& tmpl, AnchorCandidate& a,
             const std::array<int, 3>& shift = {}) {
    a.largestDifference = 0;
    a.pixelsOver = 0;
    a.pixels = tmpl.width() * tmpl.height();
    for (int y = 0; y < tmpl.height(); ++y)
        for (int x = 0; x < tmpl.width(); ++x) {
            const Pixel p = picture.pixel(a.box.left + x, a.box.top + y);
            const Pixel t = tmpl.pixel(x, y);
            int largest = 0;
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(channel(p, c) - shift[c] - channel(t, c)));
            a.largestDifference = std::max(a.largestDifference, largest);
            a.pixelsOver += largest > a.tolerance ? 1 : 0;
        }
}

// `exact`: where the anchor matches within its tolerance (its centre), if it does.
AnchorCandidate candidateFor(const Image& picture, const closest::Pyramid& pyramid,
                             const AnchorEntry& entry, const std::optional<Point>& exact,
                             std::uint64_t& closestDifference) {
    AnchorCandidate a;
    a.bitmapId = entry.bitmapId;
    a.screen = entry.screen;
    a.tolerance = entry.tolerance;
    const Image& tmpl = entry.picture;
    a.bitmapWidth = tmpl.width();
    a.bitmapHeight = tmpl.height();
    if (tmpl.empty() || tmpl.width() > picture.width() || tmpl.height() > picture.height())
        return a;
    const bool matched = exact.has_value();
    const Point centre = exact.value_or(Point{});
    Point topLeft = {centre.x - tmpl.width() / 2, centre.y - tmpl.height() / 2};
    if (!matched) {
        const closest::Match m = closest::closestMatch(pyramid, tmpl, closest::CarefulSearch);
        topLeft = m.topLeft;
        closestDifference = m.difference;
    }
    a.box = {topLeft.x, topLeft.y, topLeft.x + tmpl.width(), topLeft.y + tmpl.height()};
    measure(picture, tmpl, a);
    a.found = matched;
    if (matched && entry.screen == 8 && !PassesScreen8Checks(picture, centre)) {
        a.found = false;
        a.checksFailed = true;
    }
    return a;
}

// The screen the location takes: the first screen-8 anchor that matches decides screen 8 either
// way (turned down by the checks, the other anchors are tried); then the first of the others found.
int screenFound(const std::vector<AnchorCandidate>& anchors) {
    for (const AnchorCandidate& a : anchors) {
        if (a.screen != 8 || !(a.found || a.checksFailed))
            continue;
        if (a.found)
            return 8;
        break;
    }
    for (const AnchorCandidate& a : anchors)
        if (a.screen != 8 && a.found)
            return a.screen;
    return 0;
}

// The sum of each channel's distance from its mean over the template, at least LeastContrast a
// channel and pixel.
double contrast(const Image& tmpl) {
    std::array<double, 3> mean{};
    const double pixels = double(tmpl.width()) * tmpl.height();
    for (int y = 0; y < tmpl.height(); ++y)
        for (int x = 0; x < tmpl.width(); ++x)
            for (int c = 0; c < 3; ++c)
                mean[c] += channel(tmpl.pixel(x, y), c) / pixels;
    double spread = 0;
    for (int y = 0; y < tmpl.height(); ++y)
        for (int x = 0; x < tmpl.width(); ++x)
            for (int c = 0; c < 3; ++c)
                spread += std::abs(channel(tmpl.pixel(x, y), c) - mean[c]);
    return std::max(spread, LeastContrast * 3 * pixels);
}

// A closest place whose differences are one shift per channel: with the shift taken off, every
// pixel is within the tolerance. The shift is each channel's median difference, which channels
// clipped at 0 or 255 in part of the anchor do not pull off.
bool colourShifted(const Image& picture, AnchorCandidate a, const Image& tmpl,
                   std::array<int, 3>& shift) {
    if (a.box.width() <= 0 || tmpl.empty())
        return false;
    std::array<std::vector<int>, 3> differences;
    for (int y = 0; y < tmpl.height(); ++y)
        for (int x = 0; x < tmpl.width(); ++x)
            for (int c = 0; c < 3; ++c)
                differences[static_cast<std::size_t>(c)].push_back(
                    channel(picture.pixel(a.box.left + x, a.box.top + y), c) -
                    channel(tmpl.pixel(x, y), c));
    for (std::size_t c = 0; c < 3; ++c) {
        auto& d = differences[c];
        std::nth_element(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2), d.end());
        shift[c] = d[d.size() / 2];
    }
    // With the shift taken off, the place must come close to the anchor in its detail too: a plain
    // area is within a loose tolerance of a pale anchor but as far from it as the anchor's
    // contrast.
    long residual = 0;
    for (std::size_t c = 0; c < 3; ++c)
        for (int d : differences[c])
            residual += std::abs(d - shift[c]);
    if (double(residual) > MostShiftedError * contrast(tmpl))
        return false;
    measure(picture, tmpl, a, shift);
    return a.pixelsOver == 0 && std::any_of(shift.begin(), shift.end(), [](int s) {
               return std::abs(s) >= SmallestNamedShift;
           });
}

bool blackRow(const Image& picture, int y, int left, int right) {
    for (int x = left; x <= right; ++x)
        if (picture.pixel(x, y) != 0)
            return false;
    return true;
}

bool blackColumn(const Image& picture, int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y)
        if (picture.pixel(x, y) != 0)
            return false;
    return true;
}

// The picture less the black bands along its edges (the part of a window off the screen grabs
// black): inclusive.
Rect shownPart(const Image& picture) {
    Rect r{0, 0, picture.width() - 1, picture.height() - 1};
    while (r.top < r.bottom && blackRow(picture, r.top, r.left, r.right))
        ++r.top;
    while (r.bottom > r.top && blackRow(picture, r.bottom, r.left, r.right))
        --r.bottom;
    while (r.left < r.right && blackColumn(picture, r.left, r.top, r.bottom))
        ++r.left;
    while (r.right > r.left && blackColumn(picture, r.right, r.top, r.bottom))
        --r.right;
    return r;
}

// Whether the part of the template at (x, y) that lies in `shown` matches within the tolerance and
// is large enough to count.
bool visiblePartMatches(const Image& picture, const Image& tmpl, const Rect& shown, Point at,
                        int tolerance) {
    const int left = std::max(at.x, shown.left),
              right = std::min(at.x + tmpl.width() - 1, shown.right);
    const int top = std::max(at.y, shown.top),
              bottom = std::min(at.y + tmpl.height() - 1, shown.bottom);
    const int visible = std::max(0, right - left + 1) * std::max(0, bottom - top + 1);
    if (visible < SmallestVisiblePixels ||
        visible < SmallestVisibleShare * tmpl.width() * tmpl.height())
        return false;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const Pixel p = picture.pixel(x, y), t = tmpl.pixel(x - at.x, y - at.y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(channel(p, c) - channel(t, c)) > tolerance)
                    return false;
        }
    return true;
}

// An anchor whose part inside the shown picture matches where the rest runs past its edge.
bool cutMatch(const Image& picture, const std::vector<AnchorEntry>& order) {
    const Rect shown = shownPart(picture);
    for (const AnchorEntry& entry : order) {
        const Image& tmpl = entry.picture;
        if (tmpl.empty())
            continue;
        const int w = tmpl.width(), h = tmpl.height();
        for (int y = shown.top - h + 1; y <= shown.bottom; ++y)
            for (int x = shown.left - w + 1; x <= shown.right; ++x) {
                const bool inside = x >= shown.left && y >= shown.top && x + w - 1 <= shown.right &&
                                    y + h - 1 <= shown.bottom;
                if (inside) {
                    if (x + w - 1 < shown.right)
                        x = shown.right - w + 1;
                    continue;
                }
                if (visiblePartMatches(picture, tmpl, shown, {x, y}, entry.tolerance))
                    return true;
            }
    }
    return false;
}

// The anchor resampled to a size in percent.
Image anchorAt(const Image& original, int percent) {
    if (original.empty() || percent == 100)
        return original;
    const auto side = [percent](int length) {
        return std::max(3, static_cast<int>(std::lround(length * percent / 100.0)));
    };
    return closest::resampled(original, side(original.width()), side(original.height()));
}

// The closest any anchor comes at one size, relative to its contrast, when closer than `best`:
// `best` is lowered to it. Places that cannot beat `best` are not read.
bool closerAtScale(const closest::Pyramid& pyramid, const std::vector<AnchorEntry>& order,
                   int percent, double& best, const std::atomic<bool>* cancelled) {
    bool closer = false;
    for (const AnchorEntry& entry : order) {
        if (stopped(cancelled))
            return closer;
        const Image tmpl = anchorAt(entry.picture, percent);
        if (tmpl.empty())
            continue;
        const double scale = contrast(tmpl);
        const std::uint64_t limit =
            best >= 1e9 ? UINT64_MAX : static_cast<std::uint64_t>(std::ceil(best * scale));
        const closest::Match m = closest::closestMatch(pyramid, tmpl, closest::QuickSearch, limit);
        if (m.difference != UINT64_MAX && double(m.difference) / scale < best) {
            best = double(m.difference) / scale;
            closer = true;
        }
    }
    return closer;
}

// `fullSize`: the closest each anchor comes at its own size relative to its contrast, when known
// (else it is searched for).
ScaleEstimate estimateScale(const closest::Pyramid& pyramid, const std::vector<AnchorEntry>& order,
                            const std::vector<double>& fullSize,
                            const std::atomic<bool>* cancelled) {
    ScaleEstimate estimate;
    double best = 1e9;
    if (fullSize.size() == order.size())
        for (double error : fullSize)
            best = std::min(best, error);
    else
        closerAtScale(pyramid, order, 100, best, cancelled);
    estimate.errorAtFullSize = best;
    // Only a size that comes closer than this is ever named, so nothing farther is looked at.
    best = std::min(best, std::min(MostScaleError, ScaleGain * estimate.errorAtFullSize));
    for (int percent : DiagnosisScales) {
        if (closerAtScale(pyramid, order, percent, best, cancelled))
            estimate.percent = percent;
    }
    estimate.relativeError = best;
    return estimate;
}

std::string shiftSentence(const std::array<int, 3>& shift) {
    static const char* const names[3] = {"red", "green", "blue"};
    std::string text = "the colours are shifted by ";
    bool first = true;
    for (int c = 0; c < 3; ++c) {
        if (std::abs(shift[c]) < SmallestNamedShift)
            continue;
        text += first ? "" : ", ";
        // A true minus sign, as in print.
        text +=
            (shift[c] > 0 ? "+" : "\u2212") + std::to_string(std::abs(shift[c])) + " " + names[c];
        first = false;
    }
    return text + ": a colour profile or night light?";
}

const AnchorCandidate* nearest(const std::vector<AnchorCandidate>& anchors, int screen) {
    const AnchorCandidate* best = nullptr;
    for (const AnchorCandidate& a : anchors)
        if ((screen == 0 || a.screen == screen) && a.box.width() > 0 &&
            (best == nullptr || a.pixelsOver * best->pixels < best->pixelsOver * a.pixels))
            best = &a;
    return best;
}

void explainNotFound(const Image& picture, const closest::Pyramid& pyramid,
                     const std::vector<AnchorEntry>& order, const std::vector<double>& fullSize,
                     Diagnosis& d, const std::atomic<bool>* cancelled) {
    for (std::size_t i = 0; i < d.anchors.size(); ++i)
        if (colourShifted(picture, d.anchors[i], order[i].picture, d.shift)) {
            d.cause = NotFoundCause::Colour;
            d.verdict = shiftSentence(d.shift);
            d.headline = "Game colours shifted?";
            return;
        }
    if (cutMatch(picture, order)) {
        d.cause = NotFoundCause::Cut;
        d.verdict = "part of the game is outside the window or off the screen";
        d.headline = "Game cut off at an edge";
        return;
    }
    const ScaleEstimate scale = estimateScale(pyramid, order, fullSize, cancelled);
    if (scale.percent != 100 && scale.relativeError < ScaleGain * scale.errorAtFullSize &&
        scale.relativeError < MostScaleError) {
        d.cause = NotFoundCause::Scale;
        d.scalePercent = scale.percent;
        d.verdict = "the page seems drawn at " + std::to_string(scale.percent) +
                    " %: set the browser zoom and the display scaling to 100 %";
        d.headline = "Page drawn at " + std::to_string(scale.percent) + " %?";
        return;
    }
    const AnchorCandidate* near = nearest(d.anchors, 0);
    if (near != nullptr && near->pixelsOver < NearShare * near->pixels) {
        d.cause = NotFoundCause::Different;
        d.verdict = "the game seems drawn differently: anchor " + std::to_string(near->bitmapId) +
                    " comes closest, with " + std::to_string(near->pixelsOver) + " of " +
                    std::to_string(near->pixels) + " pixels over its tolerance";
        d.headline = "Game drawn differently?";
        return;
    }
    d.cause = NotFoundCause::NotThere;
    d.verdict = "the game is not in this window";
    d.headline = "No game in this window";
}

std::string at(const Rect& box) {
    return std::to_string((box.left + box.right) / 2) + ", " +
           std::to_string((box.top + box.bottom) / 2);
}

} // namespace

std::vector<DiagnosisAnchor> CurrentDiagnosisAnchors() {
    std::vector<DiagnosisAnchor> order;
    order.reserve(Screen8AnchorIds.size() + ScreenAnchors.size());
    const auto add = [&order](int id, int tolerance, int screen) {
        const Image* bitmap = ResourceStore::bitmap(id);
        order.push_back(
            {id, tolerance, screen, bitmap == nullptr ? Image() : bitmap->toTrueColour()});
    };
    for (int id : Screen8AnchorIds)
        add(id, Screen8Tolerance, 8);
    for (const ScreenAnchor& a : ScreenAnchors)
        add(a.bitmapId, a.tolerance, a.screen);
    return order;
}

Diagnosis DiagnoseGamePicture(const Image& picture) {
    return DiagnoseGamePicture(picture, CurrentDiagnosisAnchors());
}

Diagnosis DiagnoseGamePicture(const Image& input, const std::vector<DiagnosisAnchor>& order,
                              const std::atomic<bool>* cancelled) {
    Diagnosis d;
    // A true-colour picture is read where it lies; only a palette picture is converted.
    const Image converted = input.isPalette() ? input.toTrueColour() : Image();
    const Image& picture = input.isPalette() ? converted : input;
    if (picture.empty()) {
        d.cause = NotFoundCause::NotThere;
        d.verdict = "the game is not in this window";
        d.headline = "No game in this window";
        return d;
    }
    const closest::Pyramid pyramid(picture);
    // How close each anchor comes at its own size, relative to its contrast: the scale search
    // starts from the best of these.
    std::vector<double> fullSize;
    std::vector<TemplateSought> sought;
    sought.reserve(order.size());
    for (const AnchorEntry& entry : order)
        sought.push_back({&entry.picture, entry.tolerance});
    const std::vector<std::optional<Point>> exact = MatchTemplates(picture, sought);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const AnchorEntry& entry = order[i];
        if (stopped(cancelled))
            return d;
        std::uint64_t difference = UINT64_MAX;
        d.anchors.push_back(candidateFor(picture, pyramid, entry, exact[i], difference));
        fullSize.push_back(difference == UINT64_MAX ? 1e9
                                                    : double(difference) / contrast(entry.picture));
    }
    d.screen = screenFound(d.anchors);
    if (d.screen != 0) {
        for (const AnchorCandidate& a : d.anchors)
            if (a.found && a.screen == d.screen) {
                d.verdict =
                    "the game is here: screen " + std::to_string(d.screen) + " at " + at(a.box);
                break;
            }
        return d;
    }
    // A screen-8 anchor that matched but failed the checks was not searched for its closest place.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (d.anchors[i].checksFailed) {
            const closest::Match m =
                closest::closestMatch(pyramid, order[i].picture, closest::CarefulSearch);
            if (m.difference != UINT64_MAX)
                fullSize[i] = double(m.difference) / contrast(order[i].picture);
        }
    explainNotFound(picture, pyramid, order, fullSize, d, cancelled);
    return d;
}

ScaleEstimate EstimatePageScale(const Image& picture) {
    const Image truePicture = picture.toTrueColour();
    if (truePicture.empty())
        return {};
    return estimateScale(closest::Pyramid(truePicture), CurrentDiagnosisAnchors(), {}, nullptr);
}

std::string AnchorLine(const AnchorCandidate& a) {
    if (a.box.width() <= 0) {
        if (a.bitmapWidth <= 0)
            return "anchor " + std::to_string(a.bitmapId) + ": no such bitmap";
        return "anchor " + std::to_string(a.bitmapId) + " (" + std::to_string(a.bitmapWidth) +
               " x " + std::to_string(a.bitmapHeight) +
               "): larger than the picture, so it cannot be in it";
    }
    char line[200];
    std::snprintf(
        line, sizeof line,
        "anchor %d (%d x %d) closest at %s: largest difference %d, tolerance %d, %d of %d "
        "pixels over",
        a.bitmapId, a.box.width(), a.box.height(), at(a.box).c_str(), a.largestDifference,
        a.tolerance, a.pixelsOver, a.pixels);
    return line;
}

std::string ScreenVerdict(const Diagnosis& d, int screen) {
    const std::string name = "screen " + std::to_string(screen) + ": ";
    for (const AnchorCandidate& a : d.anchors)
        if (a.screen == screen && a.found)
            return name + "found, anchor " + std::to_string(a.bitmapId) + " at " + at(a.box) +
                   (screen == d.screen ? "" : " (an earlier screen is taken)");
    for (const AnchorCandidate& a : d.anchors)
        if (a.screen == screen && a.checksFailed)
            return name + "anchor " + std::to_string(a.bitmapId) + " matches at " + at(a.box) +
                   " but the dark label and orange mark are not beside it";
    const AnchorCandidate* near = nearest(d.anchors, screen);
    if (near == nullptr) {
        for (const AnchorCandidate& a : d.anchors)
            if (a.screen == screen && a.bitmapWidth > 0)
                return name + "the picture is smaller than its anchor";
        return name + "no anchor to look for";
    }
    return name + "not here (closest: anchor " + std::to_string(near->bitmapId) + ", " +
           std::to_string(near->pixelsOver) + " of " + std::to_string(near->pixels) +
           " pixels over)";
}

} // namespace spw

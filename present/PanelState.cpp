#include "present/PanelState.h"

#include "play/Actions.h"
#include "resources/ResourceStore.h"
#include "settings/Settings.h"

#include <algorithm>

namespace spw {

namespace {

constexpr Point NoMarker{-1, -1};
// Markers stay through this many paints after the hint was given (with "always hint" on).
constexpr int PaintsShown = 5;

bool isEmpty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

Rect intersection(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The parts of `a` outside `b`: up to four rectangles (above, below, left and right of it).
void appendDifference(const Rect& a, const Rect& b, std::vector<Rect>& out) {
    const Rect common = intersection(a, b);
    if (isEmpty(common)) {
        out.push_back(a);
        return;
    }
    const Rect pieces[] = {
        {a.left, a.top, a.right, common.top},
        {a.left, common.bottom, a.right, a.bottom},
        {a.left, common.top, common.left, common.bottom},
        {common.right, common.top, a.right, common.bottom},
    };
    for (const Rect& piece : pieces)
        if (!isEmpty(piece))
            out.push_back(piece);
}

bool isMarker(const Point& marker) {
    return marker.x > -1 && marker.y > -1;
}

} // namespace

// --- the region ---------------------------------------------------------------------------------

void PanelRegion::add(const Rect& rect) {
    if (isEmpty(rect))
        return;
    // Only what no rectangle covers yet is added, so the rectangles stay disjoint.
    std::vector<Rect> pieces{rect};
    for (const Rect& held : m_rects) {
        std::vector<Rect> rest;
        for (const Rect& piece : pieces)
            appendDifference(piece, held, rest);
        pieces.swap(rest);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void PanelRegion::add(const PanelRegion& other) {
    for (const Rect& rect : other.m_rects)
        add(rect);
}

void PanelRegion::subtract(const Rect& rect) {
    std::vector<Rect> rest;
    for (const Rect& held : m_rects)
        appendDifference(held, rect, rest);
    m_rects.swap(rest);
}

void PanelRegion::subtract(const PanelRegion& other) {
    for (const Rect& rect : other.m_rects)
        subtract(rect);
}

void PanelRegion::intersect(const Rect& rect) {
    std::vector<Rect> kept;
    for (const Rect& held : m_rects)
        if (const Rect common = intersection(held, rect); !isEmpty(common))
            kept.push_back(common);
    m_rects.swap(kept);
}

bool PanelRegion::contains(Point point) const {
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const Rect& r) {
        return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
    });
}

long long PanelRegion::area() const {
    long long total = 0;
    for (const Rect& r : m_rects)
        total += static_cast<long long>(r.width()) * r.height();
    return total;
}

// --- the panel ----------------------------------------------------------------------------------

PanelState::PanelState(const PanelPictures& pictures, PanelSurface& surface)
    : m_pictures(pictures), m_surface(surface) {
    if (const Image* marker = ResourceStore::bitmap(MarkerBitmap))
        m_markerSize = {marker->width(), marker->height()};
    m_markerPoints.fill(NoMarker);
    m_previousMarkers.fill(NoMarker);
}

Point PanelState::actionImagePosition(int code) {
    if (code == 0 || code == 16)
        return {60, 60};
    if (code == 13)
        return {60, 61};
    return {60, 80};
}

Size PanelState::thumbnailSize(const Rect& region) {
    const int w = region.right - region.left + 1;
    const int h = region.bottom - region.top + 1;
    return {std::min(w, ThumbnailMaxWidth), std::min(h, ThumbnailMaxHeight)};
}

void PanelState::setActionString(const std::string& actions) {
    m_actionString = actions;
    repaintChanges();
}

void PanelState::showActions(const ActionList& codes) {
    m_paintCount = 0;
    std::array<Point, MarkerCount> markers;
    markers.fill(NoMarker);
    if (!codes.empty()) {
        const int code = codes.front();
        if (code == ACTION_CHOSEN_POINTS) {
            const Rect region = m_pictures.displayRegion();
            const int w = region.right - region.left + 1;
            const int h = region.bottom - region.top + 1;
            // Without a recorded area there is no thumbnail to point into.
            if (w > 0 && h > 0) {
                const Size shown = thumbnailSize(region);
                const double sx = static_cast<double>(shown.width) / w;
                const double sy = static_cast<double>(shown.height) / h;
                const ChosenPoints chosen = m_pictures.chosenPoints();
                const Point points[2] = {chosen.point0, chosen.point1};
                for (int k = 0; k < 2; ++k) {
                    if (points[k] == NoChosenPoint)
                        continue;
                    markers[static_cast<std::size_t>(k)] = {
                        static_cast<int>((points[k].x - region.left) * sx + ThumbnailOrigin.x),
                        static_cast<int>((points[k].y - region.top) * sy + ThumbnailOrigin.y)};
                }
            }
        } else if (code >= 0 && code < ACTION_CHOSEN_POINTS) {
            markers[0] = actionImagePosition(code);
        }
    }
    m_markerPoints = markers;
    if (markers != m_previousMarkers)
        m_blinkPhase = false;
    m_previousMarkers = markers;
    repaintChanges();
}

PanelState::Picture PanelState::pictureToShow() const {
    if (m_actionString.empty())
        return {BackgroundOnly, nullptr, {0, 0}, {}};
    const auto shown = [](const Image* image) {
        return image != nullptr && !image->empty() ? image : nullptr;
    };
    const int lastSpot = std::min<int>(LastSpotAction, static_cast<int>(m_actionString.size()) - 1);
    for (int p = 0; p <= lastSpot; ++p)
        if (m_actionString[static_cast<std::size_t>(p)] == 'X')
            return {p, shown(m_pictures.spotSnapshot(p)), actionImagePosition(p), {}};
    return {Thumbnail, shown(m_pictures.displayImage()), ThumbnailOrigin,
            thumbnailSize(m_pictures.displayRegion())};
}

bool PanelState::showsPicture(const Picture& picture) const {
    // The pictures are compared by their pixels: the play state machine takes some of them anew
    // on every step, mostly with the same pixels.
    return m_painted && m_paintedPanel == m_surface.panelSize() &&
           picture.source == m_paintedSource && picture.size == m_paintedSize &&
           (picture.image != nullptr ? *picture.image == m_paintedImage : m_paintedImage.empty());
}

Rect PanelState::markerRect(const Point& marker) const {
    const int left = marker.x - MarkerHalf;
    const int top = marker.y - MarkerHalf;
    return {left, top, left + m_markerSize.width, top + m_markerSize.height};
}

void PanelState::repaintChanges() {
    if (!showsPicture(pictureToShow())) {
        m_surface.repaintPanel();
        return;
    }
    // Over the same picture only the markers change: where they were drawn last, and where they
    // may be drawn next (a paint in the blink's dark phase draws none, yet moves the blink on).
    PanelRegion changes = m_stale;
    changes.add(m_markersDrawn);
    if (!m_actionString.empty())
        for (const Point& marker : m_markerPoints)
            if (isMarker(marker))
                changes.add(markerRect(marker));
    if (!changes.empty())
        m_surface.repaintPanel(changes);
}

PanelState::Paint PanelState::paint(const PanelRegion& repainted) {
    Paint result;
    result.picture = pictureToShow();
    result.newPicture = !showsPicture(result.picture);
    const Size size = m_surface.panelSize();
    if (result.newPicture) {
        m_painted = true;
        m_paintedPanel = size;
        m_paintedSource = result.picture.source;
        m_paintedImage = result.picture.image != nullptr ? *result.picture.image : Image();
        m_paintedSize = result.picture.size;
    }

    PanelRegion markers;
    if (!m_actionString.empty()) {
        const bool alwaysHint = settings().alwaysHint;
        for (Point& marker : m_markerPoints) {
            if (!isMarker(marker))
                continue;
            if (!m_blinkPhase || !alwaysHint) {
                result.markers.push_back({marker.x - MarkerHalf, marker.y - MarkerHalf});
                markers.add(markerRect(marker));
            }
            if (m_paintCount > PaintsShown || !alwaysHint)
                marker = NoMarker;
        }
        ++m_paintCount;
        m_blinkPhase = !m_blinkPhase;
    }
    // What this paint drew reaches the screen only inside the repainted part; outside it the
    // screen keeps what it showed before.
    const Rect whole{0, 0, size.width, size.height};
    PanelRegion stale = result.newPicture ? PanelRegion(whole) : m_stale;
    stale.add(m_markersDrawn);
    stale.add(markers);
    stale.intersect(whole);
    stale.subtract(repainted);
    m_stale = stale;
    m_markersDrawn = markers;
    return result;
}

} // namespace spw

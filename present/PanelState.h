#pragma once

#include "platform/Geometry.h"
#include "platform/Image.h"
#include "play/Engine.h"

#include <array>
#include <string>
#include <vector>

namespace spw {

// What the play state machine keeps for the display panel, and the engine's chosen points.
class PanelPictures {
public:
    virtual ~PanelPictures() = default;
    // The picture of spot p taken when its action was first offered; null or empty for none.
    virtual const Image* spotSnapshot(int spot) const = 0;
    // The game-window area that the current screen's targets were searched in, and where it lies
    // in the game window (right and bottom inclusive).
    virtual const Image* displayImage() const = 0;
    virtual Rect displayRegion() const = 0;
    virtual ChosenPoints chosenPoints() const = 0;
};

// A set of pixels as disjoint rectangles (right and bottom exclusive): what a paint reaches and
// what the panel asks to be repainted.
class PanelRegion {
public:
    PanelRegion() = default;
    explicit PanelRegion(const Rect& rect) { add(rect); }

    void add(const Rect& rect);
    void add(const PanelRegion& other);
    void subtract(const Rect& rect);
    void subtract(const PanelRegion& other);
    void intersect(const Rect& rect);
    bool empty() const { return m_rects.empty(); }
    bool contains(Point point) const;
    // The pixels covered, counted once.
    long long area() const;
    const std::vector<Rect>& rects() const { return m_rects; }

private:
    std::vector<Rect> m_rects;
};

// Where the panel's paints go: the window's panel widget or control.
class PanelSurface {
public:
    virtual ~PanelSurface() = default;
    // The panel's size in pixels.
    virtual Size panelSize() const = 0;
    // Asks for a paint of the whole panel, or of a part of it, soon (not at once).
    virtual void repaintPanel() = 0;
    virtual void repaintPanel(const PanelRegion& part) = 0;
};

// The display panel's state, apart from drawing: which picture it shows (the spot whose action was
// offered first, else the thumbnail of the area searched), the markers of the engine's answer,
// their blink and the count of paints. With "always hint" on the markers blink and go on the
// seventh paint after the hint was last given; with it off they show for one paint.
// The panel is repainted only where its picture can change: not at all while the same picture
// stands without markers, only around the markers while they blink over a picture that stays.
class PanelState {
public:
    static constexpr int MarkerCount = 5;
    static constexpr int ThumbnailMaxWidth = 210;
    static constexpr int ThumbnailMaxHeight = 160;
    static constexpr Point ThumbnailOrigin{1, 6};
    // Where the panel sits on the skin; its background is the skin from that point on.
    static constexpr Point SkinOrigin{8, 11};
    // The skin bitmap (the panel's background) and the marker's picture.
    static constexpr int SkinBitmap = 156;
    static constexpr int MarkerBitmap = 158;
    // The marker is an arrow whose tip is its centre: it is drawn this far up and left of its
    // point.
    static constexpr int MarkerHalf = 12;
    // What the panel shows below the markers when no spot's picture is: nothing but the
    // background (no action string yet), or the thumbnail.
    static constexpr int BackgroundOnly = -2;
    static constexpr int Thumbnail = -1;

    PanelState(const PanelPictures& pictures, PanelSurface& surface);

    // The latest screen action string; asks for a repaint where the panel's picture changes.
    void setActionString(const std::string& actions);
    const std::string& actionString() const { return m_actionString; }
    // Places the markers for the engine's answer (only its first code counts); asks for a
    // repaint.
    void showActions(const ActionList& codes);

    const std::array<Point, MarkerCount>& markerPoints() const { return m_markerPoints; }
    int paintCount() const { return m_paintCount; }
    bool blinkPhase() const { return m_blinkPhase; }
    // The top-left corner of the picture shown for action code p.
    static Point actionImagePosition(int code);
    // The thumbnail's size for a region: each side at most the panel's limit, scaled on its own.
    static Size thumbnailSize(const Rect& region);

    // What the panel shows below the markers.
    struct Picture {
        int source = BackgroundOnly;  // a spot, Thumbnail or BackgroundOnly
        const Image* image = nullptr; // null: the background alone
        // Where the picture's top-left corner goes in the panel, and for the thumbnail the size
        // it is stretched to (a spot's picture keeps its own size).
        Point at{0, 0};
        Size size;
    };
    // One paint: the window draws the background (the skin from SkinOrigin on), the picture
    // (transparently, in the picture's corner colour), then a marker with its top-left corner at
    // each of `markers`. `newPicture` says the picture differs from the one the last paint drew,
    // so that a window keeping the picture below the markers in a buffer makes it anew.
    struct Paint {
        Picture picture;
        bool newPicture = true;
        std::vector<Point> markers;
    };
    // Called by the window's paint with the part of the panel that reaches the screen; moves the
    // blink and the paint count on.
    Paint paint(const PanelRegion& repainted);

private:
    Picture pictureToShow() const;
    bool showsPicture(const Picture& picture) const;
    Rect markerRect(const Point& marker) const;
    // Asks for a repaint of what the next paint would change.
    void repaintChanges();

    const PanelPictures& m_pictures;
    PanelSurface& m_surface;
    Size m_markerSize;
    std::string m_actionString;
    std::array<Point, MarkerCount> m_markerPoints;
    std::array<Point, MarkerCount> m_previousMarkers;
    bool m_blinkPhase = false;
    int m_paintCount = 0;

    // The picture below the markers as last painted, and what it was made from.
    bool m_painted = false;
    Size m_paintedPanel;
    int m_paintedSource = 0;
    Image m_paintedImage;
    Size m_paintedSize;
    // Where the last paint drew markers, and where the screen may still show an older picture
    // (a paint that reached only part of the panel).
    PanelRegion m_markersDrawn;
    PanelRegion m_stale;
};

} // namespace spw

#pragma once

#include "platform/Geometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace spw {

// The width of a text in the window's text font, in pixels.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int textWidth(const std::string& text) = 0;
};

// A text cut between words into pages that each fit `width` (a word wider than that is a page of
// its own); the text itself as the one page when it fits, or when the width is not known (0).
std::vector<std::string> textPages(const std::string& text, int width, TextMeasure& measure);

// Where the window shows the six text slots and turns their pages: its text-slot rectangles and
// the page timer.
class TextSlotsSurface : public TextMeasure {
public:
    // Asks for a paint of that part of the client area soon.
    virtual void repaintArea(const Rect& area) = 0;
    // The page timer: a tick every TextSlots::PageTime milliseconds calls TextSlots::turnPage.
    virtual void startPageTimer() = 0;
    virtual void stopPageTimer() = 0;
    virtual bool pageTimerActive() const = 0;
};

// The skin's six text slots: 0 and 1 the status strip (painted white), 2 to 5 the statistics area
// (black). Each has a text and a tool tip. A text too long for its slot is cut between words into
// pages shown in turn, a page every PageTime milliseconds; the page in turn stays when a text
// changes (a count of seconds going up), so that every page gets its time.
class TextSlots {
public:
    static constexpr unsigned Count = 6;
    static constexpr std::uint32_t PageTime = 1500;

    explicit TextSlots(TextSlotsSurface& surface) : m_surface(surface) {}

    // Sets a slot's text. An index above 5 answers false and changes nothing. With `repaint` the
    // slot's rectangle is repainted; the same text again repaints only a slot that was set
    // without a repaint since it was last repainted.
    bool setText(unsigned index, const std::string& text, bool repaint);
    std::string text(unsigned index) const;
    // A tool tip for the slot (none while empty); false for an index above 5.
    bool setToolTip(unsigned index, const std::string& text);
    std::string toolTip(unsigned index) const;
    // The tool tip of the slot under a point of the client area; empty over none.
    std::string toolTipAt(Point point) const;

    // Lays the slots out for a client area of that size (measured from its bottom and right
    // edges, so that they stay on the status strip and the statistics area). A zero height is
    // ignored.
    void layout(int clientWidth, int clientHeight);
    // The slot's rectangle in client coordinates, right and bottom exclusive.
    Rect rect(unsigned index) const;

    // The slot's pages; the text shown now is pages[page() % pages.size()].
    std::vector<std::string> pages(unsigned index);
    // What a paint shows in the slot now.
    std::string shownText(unsigned index);
    int page() const { return m_page; }
    // The page timer's tick: the slots that page are repainted on their next page; with none left
    // to page the timer stops and paging starts again from the first page.
    void turnPage();

private:
    void startPagingWhenNeeded(unsigned index);

    TextSlotsSurface& m_surface;
    std::array<std::string, Count> m_texts;
    // Texts set without a repaint, not yet asked to be shown.
    std::array<bool, Count> m_unpainted{};
    std::array<std::string, Count> m_toolTips;
    std::array<Rect, Count> m_rects{};
    int m_page = 0;
};

} // namespace spw

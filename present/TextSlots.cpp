#include "present/TextSlots.h"

#include <algorithm>
#include <utility>

namespace spw {

std::vector<std::string> textPages(const std::string& text, int width, TextMeasure& measure) {
    if (width <= 0 || measure.textWidth(text) <= width)
        return {text};
    std::vector<std::string> pages;
    std::string page;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty())
            continue;
        std::string longer = page;
        if (!longer.empty())
            longer += ' ';
        longer += word;
        if (page.empty() || measure.textWidth(longer) <= width) {
            page = std::move(longer);
        } else {
            pages.push_back(page);
            page = word;
        }
    }
    if (!page.empty())
        pages.push_back(page);
    return pages;
}

bool TextSlots::setText(unsigned index, const std::string& text, bool repaint) {
    if (index >= Count)
        return false;
    // The same text again shows nothing new and pages as it did: the status line is set on every
    // tick, and measuring a text costs more than the rest of a still tick's work.
    if (m_texts[index] == text) {
        if (repaint && m_unpainted[index]) {
            m_unpainted[index] = false;
            m_surface.repaintArea(m_rects[index]);
        }
        return true;
    }
    m_texts[index] = text;
    m_unpainted[index] = !repaint;
    if (repaint)
        m_surface.repaintArea(m_rects[index]);
    startPagingWhenNeeded(index);
    return true;
}

std::string TextSlots::text(unsigned index) const {
    return index < Count ? m_texts[index] : std::string();
}

bool TextSlots::setToolTip(unsigned index, const std::string& text) {
    if (index >= Count)
        return false;
    m_toolTips[index] = text;
    return true;
}

std::string TextSlots::toolTip(unsigned index) const {
    return index < Count ? m_toolTips[index] : std::string();
}

std::string TextSlots::toolTipAt(Point point) const {
    for (unsigned slot = 0; slot < Count; ++slot) {
        const Rect& r = m_rects[slot];
        if (!m_toolTips[slot].empty() && point.x >= r.left && point.x < r.right &&
            point.y >= r.top && point.y < r.bottom)
            return m_toolTips[slot];
    }
    return {};
}

void TextSlots::layout(int clientWidth, int clientHeight) {
    if (clientHeight <= 0)
        return;
    const int W = clientWidth;
    const int H = clientHeight;
    m_rects = {
        Rect{9, H - 19, W - 75, H - 2},           Rect{W - 59, H - 17, W, H - 2},
        Rect{W - 218, H - 135, W - 116, H - 122}, Rect{W - 115, H - 138, W - 5, H - 125},
        Rect{W - 218, H - 118, W - 116, H - 103}, Rect{W - 115, H - 125, W - 5, H - 110},
    };
    // Slots of another width may page where they did not.
    for (unsigned slot = 0; slot < Count; ++slot)
        startPagingWhenNeeded(slot);
}

Rect TextSlots::rect(unsigned index) const {
    return index < Count ? m_rects[index] : Rect{};
}

std::vector<std::string> TextSlots::pages(unsigned index) {
    if (index >= Count)
        return {};
    return textPages(m_texts[index], m_rects[index].width(), m_surface);
}

std::string TextSlots::shownText(unsigned index) {
    const std::vector<std::string> all = pages(index);
    if (all.empty())
        return text(index);
    return all[static_cast<std::size_t>(m_page) % all.size()];
}

void TextSlots::startPagingWhenNeeded(unsigned index) {
    // The page in turn stays when the text changes, so that every page gets its time.
    if (!m_surface.pageTimerActive() && !m_texts[index].empty() && pages(index).size() > 1)
        m_surface.startPageTimer();
}

void TextSlots::turnPage() {
    bool paged = false;
    for (unsigned slot = 0; slot < Count; ++slot) {
        if (pages(slot).size() > 1) {
            paged = true;
            m_surface.repaintArea(m_rects[slot]);
        }
    }
    if (!paged) {
        m_surface.stopPageTimer();
        m_page = 0;
        return;
    }
    ++m_page;
}

} // namespace spw

#include "present/WindowRules.h"

#include <algorithm>

namespace spw {

std::optional<Size> highResolutionWindowSize(int dpi, Size skin) {
    if (dpi <= 96)
        return std::nullopt;
    const double heightFactor = dpi <= 120 ? 1.18 : dpi <= 144 ? 1.21 : 1.39;
    return Size{static_cast<int>(skin.width * 1.03), static_cast<int>(skin.height * heightFactor)};
}

Point trayMenuPlace(Point cursor, Size menu, Rect screen) {
    const auto within = [](int wanted, int low, int high) {
        return std::max(low, std::min(wanted, high));
    };
    return {within(cursor.x - menu.width + 1, screen.left, screen.right - menu.width),
            within(cursor.y - menu.height + 1, screen.top, screen.bottom - menu.height)};
}

bool TrayActivations::isDoubleClick(std::uint32_t now, std::uint32_t interval) {
    const bool paired = m_last && now - *m_last <= interval;
    m_last = paired ? std::nullopt : std::optional<std::uint32_t>(now);
    return paired;
}

} // namespace spw

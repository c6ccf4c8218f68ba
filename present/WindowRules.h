#pragma once

// The main window's rules of size and place that need no window to decide.

#include "platform/Geometry.h"

#include <cstdint>
#include <optional>

namespace spw {

// The shortening of the window when it collapses to its button row.
constexpr int COLLAPSE_DELTA = 232;
// The skin's size, the window's natural client size (when the skin bitmap is missing too).
constexpr Size SkinSize{227, 328};

// The outer size of the window on a screen of more than 96 dots per inch, from the skin's size;
// none at 96 or less, where the window keeps its natural size.
std::optional<Size> highResolutionWindowSize(int dpi, Size skin);

// Where the tray menu goes: its bottom-right corner at the pointer, moved as little as it takes to
// lie wholly on the screen (`screen`, the usable part of the pointer's screen, right and bottom
// exclusive).
Point trayMenuPlace(Point cursor, Size menu, Rect screen);

// The tray icon's plain activations (left clicks) seen as double clicks: the second of two that
// come within the double-click interval of each other is one.
class TrayActivations {
public:
    // Whether the activation at tick `now` ends a double click; it then starts no new pair.
    bool isDoubleClick(std::uint32_t now, std::uint32_t interval);

private:
    std::optional<std::uint32_t> m_last;
};

} // namespace spw

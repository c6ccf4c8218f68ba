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
// The skin bitmap, the window's icon and the main dialog's template, by resource id.
constexpr int SkinBitmapId = 156;
constexpr int WindowIconId = 128;
constexpr int MainDialogTemplateId = 102;

// Where the four buttons sit on the expanded window's client area (right and bottom exclusive).
constexpr Size MainButtonSize{99, 34};
constexpr Point ShowHintPlace{11, 236};
constexpr Point PlayHintPlace{11, 271};
constexpr Point AutoPlayPlace{118, 236};
constexpr Point CollapsePlace{118, 271};
// The display panel covers the skin's dark DISPLAY area; on a high-resolution screen it takes the
// slightly larger place the sizing rule gives it.
constexpr Rect PanelPlace{8, 11, 220, 190};
constexpr Rect HighResolutionPanelPlace{8, 11, 228, 191};
// The player's rank label is shown squeezed from its top-left 61 x 15 pixels into the skin's
// RANK box.
constexpr Rect RankLabelSource{0, 0, 61, 15};
constexpr Rect RankLabelTarget{150, 209, 211, 220};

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

#pragma once

#include "present/MainWindowView.h"

namespace spw {

// The button picture sets by resource id.
inline constexpr ButtonPictures AutoPlayIdle{150, 151, 152, 164};
inline constexpr ButtonPictures AutoPlayRunning{153, 154, 155, 159};
inline constexpr ButtonPictures PlayHintPictures{144, 145, 146, 162};
inline constexpr ButtonPictures ShowHintPictures{147, 148, 149, 163};
inline constexpr ButtonPictures CollapseExpanded{138, 139, 140, 160};
inline constexpr ButtonPictures CollapseCollapsed{141, 142, 143, 161};

// A button's look in a mode: while automatic play runs, Show Hint and Play Hint are disabled;
// otherwise Play Hint is enabled and Show Hint only while the window is expanded. The collapse
// button reads Collapse while expanded and Expand while collapsed.
ButtonLook mainButtonLook(MainButton button, bool autoPlayOn, bool expanded);

} // namespace spw

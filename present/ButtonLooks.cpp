#include "present/ButtonLooks.h"

namespace spw {

ButtonLook mainButtonLook(MainButton button, bool autoPlayOn, bool expanded) {
    switch (button) {
    case MainButton::AutoPlay:
        return {autoPlayOn ? AutoPlayRunning : AutoPlayIdle, true, "AutoPlay"};
    case MainButton::PlayHint:
        return {PlayHintPictures, !autoPlayOn, "Play Hint"};
    case MainButton::ShowHint:
        return {ShowHintPictures, !autoPlayOn && expanded, "Show Hint"};
    case MainButton::Collapse:
        return {expanded ? CollapseExpanded : CollapseCollapsed, true,
                expanded ? "Collapse" : "Expand"};
    }
    return {};
}

} // namespace spw

#pragma once

// Where the program's own window (the real binary's, seen from outside) has its AutoPlay button.

#include "platform/Geometry.h"

namespace spw::test {

// The centre of the AutoPlay button in the window whose inside is `inside` on the screen: the skin
// (328 pixels tall) lies below the menu bar, and the button is 99 x 34 at (118, 236) on it.
inline Point autoPlayButtonCentre(const Rect& inside) {
    const int menuBar = inside.height() - 328;
    return {inside.left + 118 + 49, inside.top + menuBar + 236 + 17};
}

} // namespace spw::test

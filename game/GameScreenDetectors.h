#pragma once

// What the game screen's detectors looked at. GameScreen's detectors, collectors and readers are
// its members (game/GameScreen.h); this is the record they keep of the latest step, for people
// who want to see which spots a step examined (spinwright-inspect step --annotate).

#include "platform/Geometry.h"

#include <vector>

namespace spw {

struct SpotExamination {
    int spot = 0;
    // Where the detector searched (window coordinates, right and bottom inclusive).
    Rect searched;
    bool found = false;
    // The centre of the template found; (-1, -1) when nothing was.
    Point foundAt{-1, -1};
    // The spot's rectangle after the detector (moved onto the find by the detectors that move).
    Rect spotAfter;
};

// Every detector call since the record was last cleared, in call order. The play state machine
// clears it at the start of each step that looks at the screen.
const std::vector<SpotExamination>& examinedSpots();
void clearExaminedSpots();

} // namespace spw

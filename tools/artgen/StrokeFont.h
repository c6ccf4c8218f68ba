#pragma once

// The caption lettering of the game and of the program's own pictures: capitals, digits and a few
// signs drawn as round-ended strokes, so one design serves every size and is antialiased by the
// same sampling as every other shape.

#include "tools/artgen/Draw.h"

#include <string>

namespace spw::art {

struct TextStyle {
    double capHeight = 8; // pixels from the top of a capital to the baseline, stroke centres
    double weight = 1.6;  // stroke width in pixels
    double tracking = 0;  // extra pixels between letters
};

// The letters' outline with the top-left of the lettering (stroke edges included) at (x, y).
// Characters the font does not have are drawn as spaces; lower case is drawn as capitals.
Shape textShape(const std::string& text, double x, double y, const TextStyle& style);
double textWidth(const std::string& text, const TextStyle& style);
double textHeight(const TextStyle& style);
// Centred on (cx, cy).
Shape textCentred(const std::string& text, double cx, double cy, const TextStyle& style);

} // namespace spw::art

#pragma once

// The template bitmaps the program carries, each cut out of a screen of the demo game as the
// browser shows it: which screen, in which state, at which centre and size.

#include "tools/artgen/GameLayout.h"

#include <optional>
#include <string>
#include <vector>

namespace spw::art {

struct TemplateCut {
    int id = 0;
    int screen = 0;
    std::map<std::string, std::string> looks; // looks that differ from the screen's usual state
    std::optional<SceneState::Symbol> symbol; // list templates: the symbol they are cut from
    Point centre;                             // page pixels; the template's centre as matched
    Size size;
    const char* look = ""; // what it shows

    // The rectangle cut (inclusive), placed so that its matched centre is `centre`.
    Rect rect() const;
    SceneState state() const;
};

const std::vector<TemplateCut>& templateCuts();
const TemplateCut& templateCut(int id);
Image cutTemplate(const TemplateCut& cut);

} // namespace spw::art

#pragma once

// The demo game's looks. The usual one is what the program's pictures are cut from; dusk draws
// every screen in evening colours with slightly other shapes, so that those pictures do not find
// it, while the numbers, the lamp and the colours the program checks by value stay the same (a
// template pack cut from dusk screenshots then reads and plays it).

#include "platform/Image.h"

#include <optional>
#include <string>
#include <vector>

namespace spw::art {

enum class Theme { Default, Dusk };

const std::vector<Theme>& themes();
const char* themeName(Theme theme);
std::optional<Theme> themeNamed(const std::string& name);

// The theme the drawing functions draw in; Default unless a ScopedTheme says otherwise.
Theme currentTheme();
inline bool dusk() {
    return currentTheme() == Theme::Dusk;
}

class ScopedTheme {
public:
    explicit ScopedTheme(Theme theme);
    ~ScopedTheme();
    ScopedTheme(const ScopedTheme&) = delete;
    ScopedTheme& operator=(const ScopedTheme&) = delete;

private:
    Theme m_previous;
};

// The colour a pixel of the usual drawing takes in the current theme. Dusk darkens and cools
// every colour except those the program reads or checks by value (the fonts' inks and
// backgrounds, black, white, the lamp's red, the buttons' orange rim), which it keeps exactly.
Pixel themeColour(Pixel colour);
void applyTheme(Image& image);

} // namespace spw::art

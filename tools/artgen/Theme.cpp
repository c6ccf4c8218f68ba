#include "tools/artgen/Theme.h"

#include "tools/artgen/GameArt.h"
#include "tools/artgen/GlyphFonts.h"

#include <algorithm>

namespace spw::art {

namespace {

Theme g_theme = Theme::Default;

// Colours the program looks for by value: the number fonts' inks and backgrounds, the label
// greys, the lit lamp's red and the yellow buttons' orange rim in each live look (the play-again
// button is told from other yellow buttons by it, also under the mouse).
bool keptColour(Pixel colour) {
    static const std::vector<Pixel> kept = [] {
        std::vector<Pixel> k = {makePixel(0, 0, 0),           makePixel(255, 255, 255),
                                makePixel(255, 0, 0),         makePixel(33, 33, 33),
                                goldRim(ButtonState::Normal), goldRim(ButtonState::Hover),
                                goldRim(ButtonState::Pressed)};
        for (const BitmapFont* f : gameFonts()) {
            k.push_back(f->ink);
            k.push_back(f->background);
        }
        return k;
    }();
    return std::find(kept.begin(), kept.end(), colour) != kept.end();
}

} // namespace

const std::vector<Theme>& themes() {
    static const std::vector<Theme> all = {Theme::Default, Theme::Dusk};
    return all;
}

const char* themeName(Theme theme) {
    return theme == Theme::Dusk ? "dusk" : "default";
}

std::optional<Theme> themeNamed(const std::string& name) {
    for (const Theme t : themes())
        if (name == themeName(t))
            return t;
    return std::nullopt;
}

Theme currentTheme() {
    return g_theme;
}

ScopedTheme::ScopedTheme(Theme theme) : m_previous(g_theme) {
    g_theme = theme;
}

ScopedTheme::~ScopedTheme() {
    g_theme = m_previous;
}

Pixel themeColour(Pixel colour) {
    if (g_theme == Theme::Default || keptColour(colour))
        return colour;
    // Evening light: the hues turned (yellow towards orange, red towards pink, blue towards
    // cyan: a turn about the grey axis, slightly enlarged, so that colours as far apart as the
    // usual drawing's stay at least as far apart), then reds and greens dimmed and blue lifted.
    // No colour moves by one constant amount: this is another look, not a colour profile.
    const int r = pixelRed(colour), g = pixelGreen(colour), b = pixelBlue(colour);
    const auto channel = [](int value) { return std::clamp(value, 0, 255); };
    const int nr = channel((227 * r + 121 * g - 79 * b) / 256 - 12);
    const int ng = channel((-79 * r + 227 * g + 121 * b) / 256 - 16);
    const int nb = channel((121 * r - 79 * g + 227 * b) / 256 + 20);
    return makePixel(nr, ng, nb);
}

void applyTheme(Image& image) {
    if (g_theme == Theme::Default)
        return;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, themeColour(image.pixel(x, y)));
}

} // namespace spw::art

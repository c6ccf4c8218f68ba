#include "tools/artgen/ProgramArt.h"

#include "tools/artgen/Draw.h"
#include "tools/artgen/StrokeFont.h"

#include <algorithm>
#include <cmath>

namespace spw::art {

namespace {

const Pixel Backing = makePixel(30, 30, 36);   // around the plates
const Pixel Plate = makePixel(52, 52, 60);     // the raised plates
const Pixel Well = makePixel(36, 36, 42);      // under the buttons
const Pixel PanelDark = makePixel(12, 14, 20); // the display panel
const Pixel Accent = makePixel(214, 40, 48);   // the red of the buttons and trims
const Pixel Paper = makePixel(232, 230, 222);  // the stats area, under black text

// Where the four buttons sit (their top-left corners).
const Point ButtonPlaces[4] = {{11, 236}, {11, 271}, {118, 236}, {118, 271}};

void label(Image& image, const std::string& text, double x, double y, double cap, Pixel colour) {
    fill(image, textShape(text, x, y, {cap, cap * 0.2, 0.8}), solid(colour));
}

Image makeSkin() {
    Image skin = Image::trueColour(SkinWidth, SkinHeight, Backing);
    // The upper plate: display and stats.
    fill(skin, roundRect(1, 1, SkinWidth - 1, CollapsedTop - 1, 8),
         verticalGradient(makePixel(64, 64, 74), 0, Plate, 60));
    fill(skin, roundRect(3, 3, SkinWidth - 3, 6, 1.5), solid(Accent));
    // The display: a dark screen in a bevel, the panel's picture area.
    fill(skin, roundRect(6, 9, 222, 192, 5), solid(makePixel(22, 22, 28)));
    fill(skin, roundRect(8, 11, 220, 190, 4),
         verticalGradient(makePixel(20, 24, 34), 11, PanelDark, 190));
    for (int y = 13; y < 188; y += 3)
        fill(skin, rectShape(9, y, 219, y + 1),
             [&skin](int x, int yy) { return shade(skin.pixel(x, yy), 3); });
    label(skin, "DISPLAY", 172, 181, 5, makePixel(92, 96, 112));
    // The stats: black text on paper, with a recess for the rank label.
    fill(skin, roundRect(6, 192, 222, 229, 4), solid(Paper));
    fill(skin, rectShape(6, 192, 222, 194), solid(makePixel(210, 206, 196)));
    label(skin, "STATS", 186, 196, 5.5, makePixel(176, 60, 60));
    label(skin, "RANK", 120, 212, 5.5, makePixel(130, 126, 118));
    fill(skin, roundRect(147, 206, 213, 223, 2), solid(makePixel(196, 192, 180)));
    fill(skin, rectShape(149, 208, 212, 221), solid(makePixel(246, 244, 238)));
    // The lower plate: buttons and the status strip; it is also the whole collapsed window.
    fill(skin, roundRect(1, CollapsedTop + 1, SkinWidth - 1, SkinHeight - 1, 8),
         verticalGradient(makePixel(64, 64, 74), CollapsedTop, Plate, CollapsedTop + 50));
    for (const Point p : ButtonPlaces)
        fill(skin, roundRect(p.x - 2, p.y - 1, p.x + ButtonWidth + 2, p.y + ButtonHeight + 2, 9),
             solid(Well));
    fill(skin, roundRect(4, 307, SkinWidth - 4, SkinHeight - 3, 4), solid(makePixel(14, 14, 18)));
    fill(skin, rectShape(161, 310, 162, 323), solid(makePixel(60, 60, 70)));
    fill(skin, ellipse(SkinWidth - 9.5, 315.5, 2, 2), solid(Accent));
    return skin;
}

enum class Look { Normal, Hover, Pressed, Disabled };

Image makeButton(const std::string& caption, Look look) {
    Image button = Image::trueColour(ButtonWidth, ButtonHeight, Well);
    Pixel top = makePixel(236, 74, 74), bottom = makePixel(170, 20, 30),
          rim = makePixel(110, 10, 18), text = makePixel(255, 255, 255);
    double drop = 0;
    switch (look) {
    case Look::Hover:
        top = makePixel(255, 120, 112);
        bottom = makePixel(214, 40, 48);
        rim = makePixel(140, 16, 24);
        break;
    case Look::Pressed:
        top = makePixel(150, 16, 24);
        bottom = makePixel(186, 30, 38);
        rim = makePixel(90, 6, 12);
        text = makePixel(236, 220, 220);
        drop = 1;
        break;
    case Look::Disabled:
        top = makePixel(128, 128, 134);
        bottom = makePixel(98, 98, 104);
        rim = makePixel(74, 74, 80);
        text = makePixel(178, 178, 184);
        break;
    case Look::Normal:
        break;
    }
    fill(button, roundRect(0, 0, ButtonWidth, ButtonHeight, 8), solid(rim));
    fill(button, roundRect(1.5, 1.5, ButtonWidth - 1.5, ButtonHeight - 1.5, 6.5),
         verticalGradient(top, 2, bottom, ButtonHeight - 2));
    if (look != Look::Pressed)
        fill(button, roundRect(4, 3, ButtonWidth - 4, 15, 5), [&button](int x, int y) {
            return mix(button.pixel(x, y), makePixel(255, 255, 255), 46);
        });
    // Long captions close up a little to keep a margin inside the rounded ends.
    TextStyle style{9, 2.0, 0.9};
    const double room = 80, width = textWidth(caption, style);
    if (width > room && caption.size() > 1)
        style.tracking -= (width - room) / static_cast<double>(caption.size() - 1);
    const Shape lettering =
        textCentred(caption, ButtonWidth / 2.0, ButtonHeight / 2.0 + drop, style);
    if (look != Look::Disabled)
        fill(button, offset(lettering, 0, 1), solid(darken(rim, 80)));
    fill(button, lettering, solid(text));
    return button;
}

Image makeMarker() {
    Image marker = Image::trueColour(23, 23, makePixel(255, 255, 255));
    const std::vector<Vec> arrow = {{8, 1},       {15, 1}, {15, 10}, {21, 10},
                                    {11.5, 21.5}, {2, 10}, {8, 10}};
    fillHard(marker, polygon(arrow), solid(makePixel(150, 0, 0)));
    const std::vector<Vec> inner = {{9.5, 2.5},   {13.5, 2.5}, {13.5, 11.5}, {18, 11.5},
                                    {11.5, 19.3}, {5, 11.5},   {9.5, 11.5}};
    fillHard(marker, polygon(inner), solid(makePixel(230, 24, 24)));
    return marker;
}

// The program's icon: a red tile with a golden seven and a spin arrow, drawn on a 32-pixel grid
// scaled to `size` pixels, over `background`.
Image drawProgramIcon(int size, Pixel background) {
    const double k = size / 32.0;
    const auto at = [k](std::vector<Vec> points) {
        for (Vec& p : points)
            p = {p.x * k, p.y * k};
        return points;
    };
    const auto scaled = [k](int row) { return static_cast<int>(std::lround(row * k)); };
    Image icon = Image::trueColour(size, size, background);
    fill(icon, roundRect(1 * k, 1 * k, 31 * k, 31 * k, 6 * k), solid(makePixel(120, 10, 20)));
    fill(icon, roundRect(2 * k, 2 * k, 30 * k, 30 * k, 5 * k),
         verticalGradient(makePixel(236, 60, 60), scaled(2), makePixel(160, 16, 26), scaled(30)));
    const Shape seven =
        polygon(at({{9, 7}, {23, 7}, {23, 11}, {16.5, 25}, {12, 25}, {18, 11}, {9, 11}}));
    fill(icon, offset(seven, 1 * k, 1 * k), solid(makePixel(90, 0, 10)));
    fill(
        icon, seven,
        verticalGradient(makePixel(255, 244, 150), scaled(7), makePixel(250, 170, 20), scaled(25)));
    std::vector<Vec> arc;
    for (int i = 0; i <= 12; ++i) {
        const double a = Pi * (0.15 + 1.1 * i / 12);
        arc.push_back({16 + 12 * detCos(a), 16 + 12 * detSin(a)});
    }
    const Vec end = arc.back();
    fill(icon, stroke(at(arc), 1.6 * k), solid(makePixel(255, 220, 200)));
    fill(icon,
         polygon(
             at({{end.x - 3.5, end.y + 1}, {end.x + 2.5, end.y - 3}, {end.x + 1.5, end.y + 3.5}})),
         solid(makePixel(255, 220, 200)));
    return icon;
}

Image makeProgramIcon() {
    return drawProgramIcon(32, makePixel(255, 255, 255));
}

Image makePlayIcon() {
    Image icon = Image::trueColour(16, 16, makePixel(255, 255, 255));
    fill(icon, polygon({{4, 2}, {14, 8}, {4, 14}}), solid(makePixel(150, 0, 10)));
    fill(icon, polygon({{5.2, 4}, {12, 8}, {5.2, 12}}), solid(makePixel(226, 30, 36)));
    return icon;
}

Image makeFolderIcon() {
    Image icon = Image::trueColour(16, 16, makePixel(255, 255, 255));
    const Pixel edge = makePixel(150, 100, 10);
    fill(icon, polygon({{1, 3}, {6, 3}, {7.5, 5}, {13, 5}, {13, 13.5}, {1, 13.5}}), solid(edge));
    fill(icon, polygon({{2, 4}, {5.5, 4}, {7, 6}, {12, 6}, {12, 12.5}, {2, 12.5}}),
         solid(makePixel(236, 190, 70)));
    fill(icon, polygon({{3.5, 7.5}, {15.5, 7.5}, {13, 13.5}, {1, 13.5}}), solid(edge));
    fill(icon, polygon({{4.2, 8.5}, {14.2, 8.5}, {12.3, 12.6}, {2.3, 12.6}}),
         solid(makePixel(255, 220, 110)));
    return icon;
}

std::vector<ProgramPicture> makePictures() {
    std::vector<ProgramPicture> all;
    all.push_back({156, "skin", makeSkin()});
    struct ButtonSet {
        const char* caption;
        int normal, hover, pressed, disabled;
    };
    const ButtonSet sets[] = {
        {"COLLAPSE", 138, 139, 140, 160},  {"EXPAND", 141, 142, 143, 161},
        {"PLAY HINT", 144, 145, 146, 162}, {"SHOW HINT", 147, 148, 149, 163},
        {"AUTOPLAY", 150, 151, 152, 164},  {"STOP", 153, 154, 155, 159},
    };
    for (const ButtonSet& s : sets) {
        const std::string name = std::string("button ") + s.caption;
        all.push_back({s.normal, name, makeButton(s.caption, Look::Normal)});
        all.push_back({s.hover, name + ", hovered", makeButton(s.caption, Look::Hover)});
        all.push_back({s.pressed, name + ", pressed", makeButton(s.caption, Look::Pressed)});
        all.push_back({s.disabled, name + ", disabled", makeButton(s.caption, Look::Disabled)});
    }
    all.push_back({158, "marker", makeMarker()});
    all.push_back({128, "program icon", makeProgramIcon()});
    all.push_back({133, "play icon", makePlayIcon()});
    all.push_back({134, "folder icon", makeFolderIcon()});
    return all;
}

} // namespace

ProgramIcon programIcon(int size) {
    // Drawn over black and over white: how far a pixel follows the background is how transparent
    // it is, and the picture over black is its colour already multiplied by its opacity.
    const Image overBlack = drawProgramIcon(size, makePixel(0, 0, 0));
    const Image overWhite = drawProgramIcon(size, makePixel(255, 255, 255));
    ProgramIcon icon{Image::trueColour(size, size), {}};
    icon.alpha.resize(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Pixel b = overBlack.pixel(x, y), w = overWhite.pixel(x, y);
            const int through = ((pixelRed(w) - pixelRed(b)) + (pixelGreen(w) - pixelGreen(b)) +
                                 (pixelBlue(w) - pixelBlue(b)) + 1) /
                                3;
            const int alpha = std::clamp(255 - through, 0, 255);
            const auto unmultiplied = [alpha](int channel) {
                return alpha == 0 ? 0 : std::min(255, (channel * 255 + alpha / 2) / alpha);
            };
            icon.alpha[static_cast<std::size_t>(y) * size + x] = static_cast<std::uint8_t>(alpha);
            icon.image.setPixel(x, y,
                                makePixel(unmultiplied(pixelRed(b)), unmultiplied(pixelGreen(b)),
                                          unmultiplied(pixelBlue(b))));
        }
    return icon;
}

const std::vector<int>& programIconSizes() {
    static const std::vector<int> sizes = {16, 32, 48, 64, 128, 256};
    return sizes;
}

const std::vector<ProgramPicture>& programPictures() {
    static const std::vector<ProgramPicture> all = makePictures();
    return all;
}

} // namespace spw::art

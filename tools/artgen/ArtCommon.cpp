#include "tools/artgen/GameArt.h"

#include <algorithm>

namespace spw::art {

Rect around(Point origin, int l, int t, int r, int b) {
    return {origin.x + l, origin.y + t, origin.x + r, origin.y + b};
}

void drawHomeIcon(Image& page, int left, int top) {
    const double x = left, y = top;
    // Dusk's icon stands on plum rather than navy.
    fillRect(page, {left, top, left + 22, top + 22},
             dusk() ? makePixel(70, 30, 110) : makePixel(22, 36, 80));
    const Paint white = solid(makePixel(255, 255, 255));
    // A thin white frame: with it, the icon shifted by a pixel differs in far more pixels than
    // a partial match forgives, so the icon is found exactly where it is.
    fill(page, subtract(rectShape(x, y, x + 23, y + 23), rectShape(x + 1, y + 1, x + 22, y + 22)),
         white);
    fill(page, polygon({{x + 11.5, y + 3}, {x + 21, y + 11.5}, {x + 2, y + 11.5}}), white);
    // The chimney: on the roof's right slope, or on its left at dusk.
    const double chimney = dusk() ? x + 5.5 : x + 15;
    fill(page, rectShape(chimney, y + 4, chimney + 2.5, y + 9), white);
    fill(page,
         subtract(rectShape(x + 5, y + 10.5, x + 18, y + 20),
                  rectShape(x + 9.5, y + 14, x + 13.5, y + 20)),
         white);
}

void drawPortal(Image& page) {
    const int left = PageWidth - 48;
    fill(page, rectShape(left, 0, PageWidth, PageHeight),
         verticalGradient(makePixel(18, 30, 64), 0, makePixel(8, 14, 34), PageHeight));
    fill(page, rectShape(left, 0, left + 1, PageHeight), solid(makePixel(46, 66, 120)));
    drawHomeIcon(page, HomeIconAt.x, HomeIconAt.y);
    // Dim portal icons below the home icon: a star, a chat bubble and a gear-like ring.
    const Pixel dim = makePixel(64, 84, 132);
    const double cx = HomeIconAt.x + 11.5;
    drawStar(page, cx, 100, 9, 4, solid(dim));
    fill(page, roundRect(cx - 9, 128, cx + 9, 142, 4), solid(dim));
    fill(page, polygon({{cx - 5, 141}, {cx - 1, 141}, {cx - 6, 147}}), solid(dim));
    fill(page, ring(cx, 172, 8.5, 4), solid(dim));
    for (int k = 0; k < 8; ++k) {
        const double a = k * Pi / 4;
        fill(page, ellipse(cx + 9 * detCos(a), 172 + 9 * detSin(a), 2, 2), solid(dim));
    }
}

void drawLettering(Image& page, const std::string& text, double cx, double cy,
                   const TextStyle& style, const Paint& paint) {
    fill(page, textCentred(text, cx, cy, style), paint);
}

void drawOutlinedLettering(Image& page, const std::string& text, double cx, double cy,
                           const TextStyle& style, const Paint& paint, Pixel outline,
                           double outlineWidth) {
    TextStyle thick = style;
    thick.weight = style.weight + 2 * outlineWidth;
    thick.tracking = style.tracking - 2 * outlineWidth;
    fill(page, textCentred(text, cx, cy, thick), solid(outline));
    fill(page, textCentred(text, cx, cy, style), paint);
}

void drawPanel(Image& page, double left, double top, double right, double bottom, double radius,
               const Paint& face, Pixel border, double borderWidth) {
    // Dusk's panels have tighter corners.
    if (dusk())
        radius = radius / 2 + 1;
    if (borderWidth > 0)
        fill(page, roundRect(left, top, right, bottom, radius), solid(border));
    const double w = borderWidth;
    fill(page, roundRect(left + w, top + w, right - w, bottom - w, std::max(0.0, radius - w)),
         face);
}

void drawShadow(Image& page, double left, double top, double right, double bottom, double radius,
                int strength) {
    for (int i = 4; i >= 1; --i) {
        const Shape s =
            roundRect(left - i + 3, top - i + 5, right + i + 3, bottom + i + 5, radius + i);
        const int x0 = std::max(0, s.box.left), x1 = std::min(page.width(), s.box.right);
        const int y0 = std::max(0, s.box.top), y1 = std::min(page.height(), s.box.bottom);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (s.inside(x + 0.5, y + 0.5))
                    page.setPixel(x, y, darken(page.pixel(x, y), strength / 4));
    }
}

void drawSparkles(Image& page, const Rect& area, std::uint32_t seed, int count, Pixel colour) {
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rnd.between(area.left, area.right) + 0.5;
        const double y = rnd.between(area.top, area.bottom) + 0.5;
        const double size = 1.5 + rnd.between(0, 30) / 10.0;
        const int weight = rnd.between(90, 256);
        const Paint p = [&page, colour, weight](int px, int py) {
            return mix(page.pixel(px, py), colour, weight);
        };
        fill(page,
             polygon({{x, y - size * 2},
                      {x + size * 0.4, y - size * 0.4},
                      {x + size * 2, y},
                      {x + size * 0.4, y + size * 0.4},
                      {x, y + size * 2},
                      {x - size * 0.4, y + size * 0.4},
                      {x - size * 2, y},
                      {x - size * 0.4, y - size * 0.4}}),
             p);
    }
}

Pixel goldRim(ButtonState state) {
    switch (state) {
    case ButtonState::Hover:
        return makePixel(255, 164, 24);
    case ButtonState::Pressed:
        return makePixel(232, 128, 0);
    case ButtonState::Disabled:
        return makePixel(150, 140, 120);
    case ButtonState::Normal:
        break;
    }
    return makePixel(255, 150, 0);
}

std::vector<Look> buttonLooks(const std::function<void(Image&, ButtonState)>& draw,
                              ButtonLooks which) {
    std::vector<Look> looks = {
        {"normal", [draw](Image& p) { draw(p, ButtonState::Normal); }},
        {"hover", [draw](Image& p) { draw(p, ButtonState::Hover); }},
        {"pressed", [draw](Image& p) { draw(p, ButtonState::Pressed); }},
    };
    if (which == ButtonLooks::WithDisabled)
        looks.push_back({"disabled", [draw](Image& p) { draw(p, ButtonState::Disabled); }});
    return looks;
}

void drawGoldButton(Image& page, double left, double top, double right, double bottom,
                    double radius, ButtonState state, bool lip) {
    Pixel light = makePixel(255, 238, 120), deep = makePixel(255, 198, 0);
    if (state == ButtonState::Hover) {
        light = makePixel(255, 248, 170);
        deep = makePixel(255, 216, 40);
    } else if (state == ButtonState::Pressed) {
        light = makePixel(246, 206, 50);
        deep = makePixel(236, 172, 0);
    } else if (state == ButtonState::Disabled) {
        light = makePixel(214, 210, 196);
        deep = makePixel(184, 178, 160);
    }
    // Dusk's buttons are rounder, up to a pill.
    if (dusk())
        radius = std::min(radius + 4, (bottom - top) / 2);
    const Pixel rim = goldRim(state);
    const double lipHeight = lip ? 4 : 0;
    fill(page, roundRect(left, top, right, bottom, radius), solid(rim));
    const double faceBottom = bottom - 2 - lipHeight;
    fill(page, roundRect(left + 2, top + 2, right - 2, faceBottom, std::max(1.0, radius - 2)),
         verticalGradient(light, static_cast<int>(top + 2), deep, static_cast<int>(faceBottom)));
    // A gloss band over the upper half of the face.
    const double glossBottom = top + 2 + (faceBottom - top - 2) * 0.45;
    fill(page,
         intersect(roundRect(left + 4, top + 3, right - 4, faceBottom, std::max(1.0, radius - 4)),
                   rectShape(left, top, right, glossBottom)),
         [&page](int x, int y) { return mix(page.pixel(x, y), makePixel(255, 255, 255), 70); });
}

void drawCoin(Image& page, double cx, double cy, double radius) {
    fill(page, ellipse(cx, cy, radius, radius), solid(makePixel(176, 112, 0)));
    fill(page, ellipse(cx, cy, radius - 1.2, radius - 1.2),
         radialGradient(makePixel(255, 236, 120), makePixel(232, 160, 0), cx - radius * 0.3,
                        cy - radius * 0.3, radius * 1.6));
    fill(page, ring(cx, cy, radius * 0.62, radius * 0.62 - 1.1), solid(makePixel(196, 128, 0)));
}

void drawStar(Image& page, double cx, double cy, double outer, double inner, const Paint& paint) {
    std::vector<Vec> points;
    for (int k = 0; k < 10; ++k) {
        const double a = -Pi / 2 + k * Pi / 5;
        // Dusk's stars are slimmer.
        const double r = k % 2 == 0 ? outer : (dusk() ? inner * 0.75 : inner);
        points.push_back({cx + r * detCos(a), cy + r * detSin(a)});
    }
    fill(page, polygon(std::move(points)), paint);
}

} // namespace spw::art

// Screens 9 (the casino's front door), 1 (the welcome panel) and 10 (the player's rank card).

#include "tools/artgen/GameArt.h"

namespace spw::art {

namespace {

// --- screen 9 ----------------------------------------------------------------------------------

constexpr Point Door{360, 230};

void drawBricks(Image& page, const Rect& area) {
    Random rnd(909);
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) {
            const int row = (y - area.top) / 10;
            const int shift = row % 2 == 0 ? 0 : 12;
            const bool mortar = (y - area.top) % 10 == 9 || (x - area.left + shift) % 24 == 23;
            Pixel c = mortar ? makePixel(96, 60, 62) : makePixel(140, 52, 48);
            if (!mortar)
                c = shade(c,
                          static_cast<int>(valueNoise(5, x, y, 9) * 14) - 7 + rnd.between(-3, 3));
            page.setPixel(x, y, c);
        }
}

void drawWindow(Image& page, double l, double t) {
    fill(page, rectShape(l - 4, t - 4, l + 84, t + 64), solid(makePixel(60, 36, 40)));
    fill(page, rectShape(l, t, l + 80, t + 60),
         verticalGradient(makePixel(255, 220, 150), static_cast<int>(t), makePixel(220, 140, 60),
                          static_cast<int>(t + 60)));
    fill(page, rectShape(l + 38, t, l + 42, t + 60), solid(makePixel(60, 36, 40)));
    fill(page, rectShape(l, t + 28, l + 80, t + 32), solid(makePixel(60, 36, 40)));
    fill(page, rectShape(l - 8, t + 64, l + 88, t + 70), solid(makePixel(170, 160, 150)));
}

void drawStreetLamp(Image& page, double x, double y) {
    fill(page, rectShape(x - 2, y, x + 2, y + 30), solid(makePixel(30, 26, 30)));
    fill(page, ellipse(x, y, 24, 24),
         [&page](int px, int py) { return mix(page.pixel(px, py), makePixel(255, 220, 140), 50); });
    fill(page, ellipse(x, y, 7, 9), solid(makePixel(255, 236, 170)));
    fill(page, rectShape(x - 8, y - 12, x + 8, y - 8), solid(makePixel(30, 26, 30)));
}

void drawEntry(Image& page) {
    fill(page, rectShape(0, 0, PageWidth, PageHeight),
         verticalGradient(makePixel(10, 8, 40), 0, makePixel(80, 30, 96), 560));
    drawSparkles(page, {0, 0, 799, 110}, 9, 40, makePixel(255, 255, 230));
    fill(page, ellipse(700, 60, 24, 24), solid(makePixel(250, 246, 214)));
    fill(page, ellipse(690, 52, 22, 22), solid(makePixel(22, 12, 52)));
    drawBricks(page, {60, 120, 740, 557});
    fill(page, rectShape(56, 112, 744, 122), solid(makePixel(70, 40, 50)));
    // The sign.
    drawShadow(page, 200, 136, 600, 180, 12, 140);
    drawPanel(page, 200, 136, 600, 180, 12, solid(makePixel(30, 10, 40)), makePixel(255, 90, 200),
              3);
    drawOutlinedLettering(
        page, "DEMO SLOTS CASINO", 400, 158, {20, 3.2, 2},
        verticalGradient(makePixel(255, 250, 200), 148, makePixel(255, 180, 40), 170),
        makePixel(120, 20, 80), 1.5);
    drawWindow(page, 110, 230);
    drawWindow(page, 610, 230);
    drawWindow(page, 110, 400);
    drawWindow(page, 610, 400);
    drawStreetLamp(page, 318, 250);
    drawStreetLamp(page, 520, 250);
    // The entrance under the awning: glass doors in a dark frame, and steps.
    const double x0 = Door.x, y0 = Door.y;
    fill(page, rectShape(x0, y0 + 10, x0 + 120, y0 + 72), solid(makePixel(26, 20, 28)));
    for (int d = 0; d < 2; ++d) {
        const double l = x0 + 6 + d * 55;
        fill(page, rectShape(l, y0 + 16, l + 53, y0 + 70),
             verticalGradient(makePixel(255, 214, 140), static_cast<int>(y0 + 16),
                              makePixel(200, 110, 40), static_cast<int>(y0 + 70)));
        fill(page, rectShape(l + 25, y0 + 16, l + 28, y0 + 70), solid(makePixel(26, 20, 28)));
        fill(page, rectShape(l + 20, y0 + 40, l + 23, y0 + 50), solid(makePixel(220, 200, 150)));
    }
    for (int k = 0; k < 3; ++k)
        fill(page,
             rectShape(x0 - 40 - k * 12, y0 + 118 + k * 12, x0 + 160 + k * 12, y0 + 130 + k * 12),
             solid(makePixel(150 - k * 14, 140 - k * 14, 140 - k * 14)));
    // Pavement.
    fill(page, rectShape(0, 557, 800, 600),
         verticalGradient(makePixel(90, 86, 96), 557, makePixel(50, 48, 56), 600));
    fill(page, rectShape(0, 557, 800, 560), solid(makePixel(130, 126, 136)));
    fill(page, roundRect(330, 500, 470, 528, 6),
         [&page](int x, int y) { return mix(page.pixel(x, y), makePixel(0, 0, 0), 140); });
    drawLettering(page, "OPEN ALL NIGHT", 400, 514, {9, 1.8, 1}, solid(makePixel(120, 255, 200)));
    drawPortal(page);
}

void drawAwning(Image& page, bool lit) {
    const double x0 = Door.x, y0 = Door.y;
    const double left = x0 - 6, right = x0 + 126, top = y0 - 32, edge = y0 + 4;
    const Pixel red = lit ? makePixel(255, 62, 58) : makePixel(206, 28, 40);
    const Pixel white = lit ? makePixel(255, 250, 214) : makePixel(240, 236, 232);
    const Shape canvas = rectShape(left, top, right, edge);
    fill(page, canvas, [=](int x, int y) {
        // Dusk's awning has wider stripes.
        const bool stripe = static_cast<int>(x - left) / (dusk() ? 8 : 6) % 2 == 0;
        const int shadeAmount = static_cast<int>((edge - y) * 2);
        return darken(stripe ? red : white, shadeAmount);
    });
    fill(page, rectShape(left, edge, right, y0 + 10), solid(makePixel(0, 0, 0)));
    if (lit)
        for (double bx = x0 + 0.5; bx < right - 2; bx += 12)
            fill(page, ellipse(bx, y0 + 7, 2, 2), solid(makePixel(255, 236, 120)));
}

void drawEnterButton(Image& page, ButtonState state) {
    const double l = Door.x - 9, t = Door.y + 71, r = Door.x + 107, b = Door.y + 111;
    Pixel light = makePixel(90, 150, 255), deep = makePixel(24, 76, 210);
    if (state == ButtonState::Hover) {
        light = makePixel(140, 190, 255);
        deep = makePixel(50, 110, 240);
    } else if (state == ButtonState::Pressed) {
        light = makePixel(50, 100, 210);
        deep = makePixel(14, 50, 160);
    }
    fill(page, roundRect(l, t, r, b, dusk() ? 9 : 3), solid(makePixel(8, 12, 40)));
    fill(page,
         dusk() ? roundRect(l + 2, t + 2, r - 2, b - 2, 7) : rectShape(l + 2, t + 2, r - 2, b - 2),
         verticalGradient(light, static_cast<int>(t + 2), deep, static_cast<int>(b - 2)));
    fill(page, rectShape(l + 4, t + 4, r - 4, t + 6),
         [&page](int x, int y) { return mix(page.pixel(x, y), makePixel(255, 255, 255), 90); });
    drawOutlinedLettering(page, "ENTER", (l + r) / 2, (t + b) / 2 + 1, {14, 2.6, 2},
                          solid(makePixel(255, 255, 255)), makePixel(8, 20, 80), 1.2);
}

// --- screen 1 ----------------------------------------------------------------------------------

constexpr Point Welcome{240, 150};

void drawWelcome(Image& page) {
    fill(page, rectShape(0, 0, PageWidth, PageHeight),
         verticalGradient(makePixel(60, 14, 70), 0, makePixel(24, 6, 40), PageHeight));
    // A carpet of diamonds.
    fill(page, rectShape(0, 0, 800, 600), [&page](int x, int y) {
        const int u = (x + y) % 40, v = (x - y + 4000) % 40;
        const bool line = u == 0 || v == 0;
        return line ? mix(page.pixel(x, y), makePixel(200, 120, 40), 60) : page.pixel(x, y);
    });
    const double x0 = Welcome.x, y0 = Welcome.y;
    drawShadow(page, x0 - 8, y0 - 8, x0 + 340, y0 + 232, 14, 170);
    drawPanel(page, x0 - 8, y0 - 8, x0 + 340, y0 + 232, 14,
              verticalGradient(makePixel(46, 100, 214), static_cast<int>(y0),
                               makePixel(18, 48, 140), static_cast<int>(y0 + 232)),
              makePixel(255, 255, 255), 4);
    drawOutlinedLettering(page, "WELCOME!", x0 + 166, y0 + 26, {24, 4, 2},
                          verticalGradient(makePixel(255, 250, 190), static_cast<int>(y0 + 14),
                                           makePixel(255, 180, 30), static_cast<int>(y0 + 38)),
                          makePixel(10, 30, 90), 2);
    const TextStyle body{9, 1.7, 0.8};
    drawLettering(page, "YOUR COINS ARE WAITING", x0 + 166, y0 + 62, body,
                  solid(makePixel(255, 255, 255)));
    drawLettering(page, "SPIN THE REELS, PICK THE CHESTS", x0 + 166, y0 + 82, body,
                  solid(makePixel(210, 230, 255)));
    drawLettering(page, "AND COLLECT YOUR BONUSES", x0 + 166, y0 + 100, body,
                  solid(makePixel(210, 230, 255)));
    for (int i = 0; i < 6; ++i)
        drawCoin(page, x0 + 40 + (i % 3) * 14, y0 + 186 - (i / 3) * 10 - (i % 2) * 3, 9);
    drawSparkles(page,
                 {static_cast<int>(x0 + 250), static_cast<int>(y0 + 190),
                  static_cast<int>(x0 + 320), static_cast<int>(y0 + 215)},
                 11, 5, makePixel(255, 240, 160));
    drawPortal(page);
}

void drawPlayButton(Image& page) {
    const double x0 = Welcome.x, y0 = Welcome.y;
    drawGoldButton(page, x0 + 127, y0 + 146, x0 + 255, y0 + 174, 8, ButtonState::Normal, false);
    drawStar(page, x0 + 148, y0 + 160, 8.5, 3.8, solid(makePixel(214, 60, 20)));
    drawLettering(page, "PLAY", x0 + 204, y0 + 160, {12, 2.4, 1.5}, solid(makePixel(110, 50, 0)));
}

// --- screen 10 ---------------------------------------------------------------------------------

constexpr Point Rank{440, 320};
const Pixel Parchment = makePixel(236, 228, 208);

void drawRankCard(Image& page) {
    fill(page, rectShape(0, 0, PageWidth, PageHeight),
         radialGradient(makePixel(40, 70, 150), makePixel(8, 14, 46), 405, 200, 520));
    // Rays behind the card.
    for (int k = 0; k < 16; ++k) {
        const double a0 = k * Pi / 8, a1 = a0 + Pi / 20;
        fill(page,
             polygon({{405, 200},
                      {405 + 700 * detCos(a0), 200 + 700 * detSin(a0)},
                      {405 + 700 * detCos(a1), 200 + 700 * detSin(a1)}}),
             [&page](int x, int y) { return mix(page.pixel(x, y), makePixel(120, 160, 255), 28); });
    }
    drawShadow(page, 110, 30, 700, 380, 16, 170);
    drawPanel(page, 110, 30, 700, 380, 16, solid(Parchment), makePixel(180, 130, 50), 4);
    fill(page, rectShape(122, 82, 688, 84), solid(makePixel(200, 170, 110)));
    drawOutlinedLettering(
        page, "YOUR RANK", 405, 124, {26, 4.4, 2.5},
        verticalGradient(makePixel(255, 236, 130), 110, makePixel(230, 140, 10), 138),
        makePixel(110, 60, 10), 1.8);
    // A medal on a ribbon.
    fill(page, polygon({{380, 150}, {400, 150}, {420, 214}, {400, 214}}),
         solid(makePixel(200, 30, 50)));
    fill(page, polygon({{430, 150}, {410, 150}, {390, 214}, {410, 214}}),
         solid(makePixel(40, 70, 190)));
    fill(page, ellipse(405, 236, 34, 34), solid(makePixel(170, 110, 10)));
    fill(page, ellipse(405, 236, 30, 30),
         radialGradient(makePixel(255, 240, 150), makePixel(230, 150, 10), 395, 226, 40));
    drawStar(page, 405, 238, 20, 9, solid(makePixel(200, 120, 0)));
    drawLettering(page, "KEEP PLAYING TO CLIMB THE TABLE", 405, 290, {8, 1.6, 0.8},
                  solid(makePixel(120, 90, 60)));
    drawPortal(page);
}

void drawOkButton(Image& page, ButtonState state) {
    const double x0 = Rank.x, y0 = Rank.y;
    drawGoldButton(page, x0 - 6, y0 - 13, x0 + 81, y0 + 14, 6, state, false);
    drawLettering(page, "OK", x0 + 38, y0, {12, 2.6, 2}, solid(makePixel(110, 50, 0)));
}

} // namespace

Screen makeEntryScreen() {
    Screen s;
    s.id = 9;
    s.origin = Door;
    s.title = "the casino's front door";
    s.backdrop = drawEntry;
    s.elements.push_back({"awning",
                          around(Door, -12, -36, 160, 12),
                          {{"plain", [](Image& p) { drawAwning(p, false); }},
                           {"lit", [](Image& p) { drawAwning(p, true); }}}});
    const Rect button = around(Door, -9, 71, 106, 110);
    s.elements.push_back({"enter", button, buttonLooks(drawEnterButton), button});
    s.typical.looks = {{"awning", "plain"}, {"enter", "normal"}};
    return s;
}

Screen makeWelcomeScreen() {
    Screen s;
    s.id = 1;
    s.origin = Welcome;
    s.title = "the welcome panel";
    s.backdrop = drawWelcome;
    s.elements.push_back({"play",
                          around(Welcome, 127, 146, 254, 173),
                          {{"normal", drawPlayButton}},
                          around(Welcome, 127, 146, 254, 173)});
    s.typical.looks = {{"play", "normal"}};
    return s;
}

Screen makeRankScreen() {
    Screen s;
    s.id = 10;
    s.origin = Rank;
    s.title = "the player's rank";
    s.backdrop = drawRankCard;
    // The label stands in the card's header at one of two places; the other shows the word
    // PLAYER, or the NEW ribbon after a rank was gained.
    const Rect placeA = around(Rank, -184, -267, -123, -252);
    const Rect placeB = around(Rank, -308, -267, -247, -252);
    s.fields.push_back({"rankA", &rankFont(), {placeA.left + 3, placeA.top + 3}, placeA});
    s.fields.push_back({"rankB", &rankFont(), {placeB.left + 3, placeB.top + 3}, placeB});
    s.elements.push_back({"player", placeB, {{"normal", [placeB](Image& p) {
                                                  drawLettering(p, "PLAYER",
                                                                (placeB.left + placeB.right) / 2.0,
                                                                placeB.top + 8, {8, 1.6, 1},
                                                                solid(makePixel(150, 110, 60)));
                                              }}}});
    const Rect ribbon = around(Rank, -186, -269, -117, -250);
    s.elements.push_back(
        {"ribbon", ribbon, {{"normal", [ribbon](Image& p) {
                                 fill(p,
                                      polygon({{ribbon.left + 0.0, ribbon.top + 0.0},
                                               {ribbon.right + 1.0, ribbon.top + 0.0},
                                               {ribbon.right - 5.0, ribbon.top + 10.0},
                                               {ribbon.right + 1.0, ribbon.bottom + 1.0},
                                               {ribbon.left + 0.0, ribbon.bottom + 1.0},
                                               {ribbon.left + 6.0, ribbon.top + 10.0}}),
                                      solid(makePixel(206, 30, 44)));
                                 drawLettering(p, "NEW!", (ribbon.left + ribbon.right) / 2.0,
                                               ribbon.top + 10, {9, 1.8, 1.2},
                                               solid(makePixel(255, 255, 255)));
                             }}}});
    const Rect button = around(Rank, -6, -13, 80, 13);
    s.elements.push_back({"ok", button, buttonLooks(drawOkButton), button});
    s.typical.looks = {{"player", "normal"}, {"ok", "normal"}};
    s.typical.texts = {{"rankA", "Rank 12"}};
    return s;
}

} // namespace spw::art

// The bonus screens: 4 (pick one of four chests), 5 (collect the tickets), 6 (collect the gems),
// 2 (collect the treasure, then go on) and 3 (the free coin refill).

#include "tools/artgen/GameArt.h"

namespace spw::art {

namespace {

void drawTitleBar(Image& page, const std::string& text, double cx, double cy) {
    drawOutlinedLettering(page, text, cx, cy, {22, 3.8, 2},
                          verticalGradient(makePixel(255, 246, 170), static_cast<int>(cy - 11),
                                           makePixel(250, 160, 20), static_cast<int>(cy + 11)),
                          makePixel(60, 20, 10), 2);
}

// A gold medallion on a board: the ring whose edge anchors screens 5 and 6.
void drawMedallion(Image& page, double cx, double cy, double outer, double width, Pixel gold,
                   Pixel inside) {
    fill(page, ellipse(cx, cy, outer - width + 0.5, outer - width + 0.5), solid(inside));
    fill(page, ring(cx, cy, outer, outer - width), solid(gold));
    // The dark line along the ring: twice as wide at dusk.
    const double line = dusk() ? 0.1 : 0.05;
    fill(page, ring(cx, cy, outer - width * (0.5 - line), outer - width * (0.5 + line)),
         solid(darken(gold, 60)));
}

// --- screen 4 ----------------------------------------------------------------------------------

constexpr Point Pick{90, 140};
const Point PickPoints[4] = {{Pick.x + 88, Pick.y + 196},
                             {Pick.x + 248, Pick.y + 106},
                             {Pick.x + 427, Pick.y + 97},
                             {Pick.x + 576, Pick.y + 199}};

void drawWood(Image& page, const Shape& area) {
    Random rnd(404);
    fillHard(page, area, [&rnd](int x, int y) {
        const double grain = valueNoise(41, x * 0.12, y * 1.1, 1.0);
        const double knots = valueNoise(42, x, y, 18);
        const int v = static_cast<int>(grain * 46 + knots * 20) + rnd.between(-16, 16);
        return shade(makePixel(126, 76, 38), v - 30);
    });
}

void drawPickTable(Image& page) {
    fill(page, rectShape(0, 0, PageWidth, PageHeight),
         verticalGradient(makePixel(20, 40, 30), 0, makePixel(6, 18, 12), PageHeight));
    drawTitleBar(page, "PICK A CHEST!", 400, 72);
    const double x0 = Pick.x, y0 = Pick.y;
    drawShadow(page, x0 - 22, y0 - 22, x0 + 660, y0 + 300, 8, 170);
    drawWood(page, roundRect(x0 - 22, y0 - 22, x0 + 660, y0 + 300, 8));
    fill(page, rectShape(x0 + 8, y0 + 8, x0 + 630, y0 + 270),
         radialGradient(makePixel(40, 130, 76), makePixel(14, 70, 40), x0 + 319, y0 + 139, 360));
    drawLettering(page, "ONE CHEST HOLDS THE BIG PRIZE", 400, 480, {10, 1.9, 1},
                  solid(makePixel(220, 240, 200)));
    drawSparkles(page, {20, 500, 780, 590}, 44, 24, makePixel(255, 240, 180));
    drawPortal(page);
}

void drawChest(Image& page, Point p, ButtonState state) {
    const double cx = p.x + 0.5, cy = p.y + 0.5;
    const Pixel wood =
        state == ButtonState::Hover ? makePixel(176, 104, 48) : makePixel(150, 84, 36);
    const Pixel band =
        state == ButtonState::Hover ? makePixel(255, 226, 110) : makePixel(232, 184, 60);
    if (state == ButtonState::Hover)
        fill(page, roundRect(cx - 32, cy - 27, cx + 32, cy + 27, 12), [&page](int x, int y) {
            return mix(page.pixel(x, y), makePixel(255, 240, 160), 110);
        });
    fill(page, roundRect(cx - 28, cy - 24, cx + 28, cy - 2, 10), solid(darken(wood, 20)));
    fill(page, rectShape(cx - 28, cy - 6, cx + 28, cy + 24), solid(wood));
    fill(page, rectShape(cx - 28, cy - 7, cx + 28, cy - 3), solid(band));
    fill(page, rectShape(cx - 22, cy - 24, cx - 17, cy + 24), solid(band));
    fill(page, rectShape(cx + 17, cy - 24, cx + 22, cy + 24), solid(band));
    fill(page, roundRect(cx - 6, cy - 6, cx + 6, cy + 8, 2), solid(band));
    fill(page, ellipse(cx, cy, 2, 2), solid(makePixel(60, 30, 10)));
    fill(page, rectShape(cx - 0.8, cy, cx + 0.8, cy + 5), solid(makePixel(60, 30, 10)));
}

// --- screens 5 and 6 ---------------------------------------------------------------------------

constexpr Point Tickets{190, 250};
const Pixel PaleGrey = makePixel(214, 214, 210);
constexpr Point Gems{200, 170};
const Pixel PaleBlue = makePixel(206, 226, 244);

void drawTicketBoard(Image& page) {
    fill(page, rectShape(0, 0, PageWidth, PageHeight),
         verticalGradient(makePixel(70, 40, 10), 0, makePixel(30, 14, 4), PageHeight));
    drawTitleBar(page, "COLLECT THE TICKETS", 400, 80);
    drawShadow(page, 120, 134, 640, 336, 12, 170);
    drawPanel(page, 120, 134, 640, 336, 12, solid(PaleGrey), makePixel(200, 150, 60), 4);
    const double x0 = Tickets.x, y0 = Tickets.y;
    const double cx = x0 - 19.8, cy = y0 + 19.8;
    // At dusk the ring is a greener gold, which the evening light turns a deep orange that
    // stands out from the board as much as the usual gold does.
    drawMedallion(page, cx, cy, 28, 6, dusk() ? makePixel(196, 196, 0) : makePixel(226, 170, 40),
                  makePixel(60, 120, 70));
    fill(page, rectShape(cx - 11, cy - 7, cx + 11, cy + 7), solid(makePixel(250, 240, 200)));
    fill(page, rectShape(cx - 5, cy - 4, cx + 5, cy + 4), solid(makePixel(184, 214, 64)));
    drawLettering(page, "CLICK EVERY TICKET", 400, 372, {10, 1.9, 1},
                  solid(makePixel(255, 230, 170)));
    drawSparkles(page, {20, 400, 780, 590}, 55, 20, makePixel(255, 220, 150));
    drawPortal(page);
}

// A paper ticket with notched ends and, in its middle, the yellow-green tab the program looks
// for.
void drawTicket(Image& page, int l, int t, int w, int h, int tabW, int tabH) {
    const Pixel paper = makePixel(250, 240, 200), edge = makePixel(200, 170, 110);
    fillRect(page, {l, t, l + w - 1, t + h - 1}, edge);
    fillRect(page, {l + 1, t + 1, l + w - 2, t + h - 2}, paper);
    for (const int y : {t + h / 2 - 1, t + h / 2, t + h / 2 + 1}) {
        page.setPixel(l, y, PaleGrey);
        page.setPixel(l + w - 1, y, PaleGrey);
    }
    page.setPixel(l + 1, t + h / 2, PaleGrey);
    page.setPixel(l + w - 2, t + h / 2, PaleGrey);
    for (int y = t + 3; y < t + h - 3; y += 2) {
        page.setPixel(l + 4, y, edge);
        page.setPixel(l + w - 5, y, edge);
    }
    const int tl = l + (w - tabW) / 2, tt = t + (h - tabH) / 2;
    fillRect(page, {tl, tt, tl + tabW - 1, tt + tabH - 1}, makePixel(112, 124, 28));
    fillRect(page, {tl + 1, tt + 1, tl + tabW - 2, tt + tabH - 2}, makePixel(184, 214, 64));
    fillRect(page, {tl + 2, tt + 2, tl + tabW - 3, tt + 3}, makePixel(220, 240, 140));
    page.setPixel(tl + tabW / 2, tt + tabH / 2, makePixel(112, 124, 28));
}

void drawGemBoard(Image& page) {
    fill(page, rectShape(0, 0, PageWidth, PageHeight),
         verticalGradient(makePixel(30, 16, 60), 0, makePixel(10, 6, 26), PageHeight));
    drawTitleBar(page, "COLLECT THE GEMS", 400, 60);
    drawShadow(page, 150, 100, 600, 400, 12, 170);
    drawPanel(page, 150, 100, 600, 400, 12, solid(PaleBlue), makePixel(220, 170, 60), 4);
    const double x0 = Gems.x, y0 = Gems.y;
    const double cx = x0 - 14.1, cy = y0 + 14.1;
    drawMedallion(page, cx, cy, 20, 4, makePixel(236, 184, 50), makePixel(90, 40, 110));
    drawStar(page, cx, cy + 1, 9, 4, solid(makePixel(230, 190, 240)));
    drawLettering(page, "CLICK EVERY GEM", 400, 430, {10, 1.9, 1}, solid(makePixel(230, 210, 255)));
    drawSparkles(page, {20, 450, 780, 590}, 66, 20, makePixel(230, 200, 255));
    drawPortal(page);
}

// A cut gem, 27 x 27, its table a mauve square in the middle.
void drawGem(Image& page, int l, int t) {
    const double cx = l + 13.5, cy = t + 13.5;
    const auto diamond = [&](double r) {
        return polygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}});
    };
    fill(page, diamond(13.5), solid(makePixel(96, 30, 100)));
    fill(page, diamond(12), solid(makePixel(170, 96, 176)));
    fill(page, polygon({{cx, cy - 12}, {cx + 12, cy}, {cx, cy}}), solid(makePixel(214, 150, 220)));
    fill(page, polygon({{cx - 12, cy}, {cx, cy + 12}, {cx, cy}}), solid(makePixel(130, 60, 136)));
    fill(page, rectShape(cx - 5.5, cy - 5.5, cx + 5.5, cy + 5.5), solid(makePixel(196, 120, 200)));
    fill(page, rectShape(cx - 5.5, cy - 5.5, cx + 1, cy - 3), solid(makePixel(240, 200, 244)));
}

// --- screen 2 ----------------------------------------------------------------------------------

constexpr Point Treasure{300, 25};
const Pixel BoardGrey = makePixel(228, 228, 224);

void drawTreasureRoom(Image& page) {
    fill(page, rectShape(0, 0, PageWidth, PageHeight),
         verticalGradient(makePixel(8, 40, 70), 0, makePixel(2, 14, 30), PageHeight));
    const double x0 = Treasure.x, y0 = Treasure.y;
    drawPanel(page, x0 - 20, y0 - 16, x0 + 330, y0 + 17, 10, solid(makePixel(16, 30, 70)),
              makePixel(214, 170, 60), 2);
    drawOutlinedLettering(page, "COLLECT THE TREASURE", x0 + 170, y0 + 1, {14, 2.6, 1},
                          solid(makePixel(255, 220, 110)), makePixel(40, 20, 0), 1.2);
    fill(page, ellipse(x0 + 0.5, y0 + 0.5, 9.6, 9.6), solid(makePixel(16, 30, 70)));
    drawShadow(page, x0 - 50, y0 + 46, x0 + 312, y0 + 214, 10, 170);
    drawPanel(page, x0 - 50, y0 + 46, x0 + 312, y0 + 214, 10, solid(BoardGrey),
              makePixel(214, 170, 60), 3);
    // The side panel that holds the flag.
    drawPanel(page, x0 - 160, y0 + 46, x0 - 82, y0 + 214, 10, solid(makePixel(20, 56, 90)),
              makePixel(214, 170, 60), 2);
    drawLettering(page, "BONUS", x0 - 121, y0 + 64, {9, 1.8, 1}, solid(makePixel(255, 220, 110)));
    drawLettering(page, "ROUND", x0 - 121, y0 + 160, {9, 1.8, 1}, solid(makePixel(255, 220, 110)));
    // A sunken chest in the middle of the room.
    const double cx = 440, cy = 380;
    fill(page, ellipse(cx, cy + 70, 150, 24), solid(makePixel(10, 30, 46)));
    fill(page, roundRect(cx - 90, cy - 50, cx + 90, cy + 10, 30), solid(makePixel(110, 60, 24)));
    fill(page, rectShape(cx - 90, cy - 10, cx + 90, cy + 70), solid(makePixel(90, 48, 18)));
    fill(page, rectShape(cx - 90, cy - 12, cx + 90, cy - 4), solid(makePixel(214, 170, 60)));
    fill(page, roundRect(cx - 12, cy - 14, cx + 12, cy + 16, 3), solid(makePixel(214, 170, 60)));
    for (int i = 0; i < 9; ++i)
        drawCoin(page, cx - 70 + i * 17, cy - 52 + (i % 3) * 4, 8);
    drawLettering(page, "CLICK EVERY TREASURE, THEN GO ON", 440, 500, {9, 1.8, 1},
                  solid(makePixel(180, 220, 255)));
    drawSparkles(page, {20, 240, 780, 470}, 22, 30, makePixel(160, 220, 255));
    drawPortal(page);
}

void drawOrb(Image& page) {
    const double cx = Treasure.x + 0.5, cy = Treasure.y + 0.5;
    fill(page, ellipse(cx, cy, 9.2, 9.2), solid(makePixel(236, 186, 50)));
    fill(page, ring(cx, cy, 9.2, 7.9), solid(makePixel(170, 110, 10)));
    fill(page, ellipse(cx, cy, 6.2, 6.2),
         radialGradient(makePixel(150, 210, 255), makePixel(10, 50, 170), cx - 2, cy - 2, 8));
    fill(page, ellipse(cx - 2, cy - 2, 1.6, 1.6), solid(makePixel(240, 250, 255)));
}

void drawFlag(Image& page, const Rect& box) {
    const double l = box.left, t = box.top, r = box.right + 1, b = box.bottom + 1;
    fill(page, roundRect(l, t, r, b, 5), solid(makePixel(110, 124, 24)));
    fill(page, roundRect(l + 2, t + 2, r - 2, b - 2, 3), solid(makePixel(196, 226, 70)));
    fill(page, stroke({{l + 5, t + 6}, {l + 15, t + 30}, {r - 6, t + 6}}, 3.4),
         solid(makePixel(32, 44, 16)));
}

void drawNextButton(Image& page, const Rect& box, ButtonState state) {
    const double l = box.left, t = box.top, r = box.right + 1, b = box.bottom + 1;
    Pixel light = makePixel(100, 210, 100), deep = makePixel(20, 130, 50);
    if (state == ButtonState::Hover) {
        light = makePixel(140, 236, 130);
        deep = makePixel(40, 160, 70);
    } else if (state == ButtonState::Pressed) {
        light = makePixel(70, 170, 70);
        deep = makePixel(14, 100, 36);
    }
    fill(page, roundRect(l, t, r, b, 9), solid(makePixel(10, 70, 24)));
    fill(page, roundRect(l + 2, t + 2, r - 2, b - 2, 7),
         verticalGradient(light, box.top, deep, box.bottom));
    fill(page, roundRect(l + 6, t + 3, r - 6, t + 8, 2),
         [&page](int x, int y) { return mix(page.pixel(x, y), makePixel(255, 255, 255), 130); });
    drawOutlinedLettering(page, "NEXT", (l + r) / 2, (t + b) / 2 + 3, {11, 2.2, 1},
                          solid(makePixel(255, 255, 255)), makePixel(10, 70, 24), 1.2);
}

// --- screen 3 ----------------------------------------------------------------------------------

constexpr Point Refill{200, 70};

void drawRefillRoom(Image& page) {
    fill(page, rectShape(0, 0, PageWidth, PageHeight),
         verticalGradient(makePixel(20, 60, 120), 0, makePixel(6, 20, 56), PageHeight));
    const double x0 = Refill.x, y0 = Refill.y;
    drawShadow(page, x0 - 40, y0 - 30, x0 + 440, y0 + 400, 16, 170);
    drawPanel(page, x0 - 40, y0 - 30, x0 + 440, y0 + 400, 16, solid(makePixel(26, 70, 180)),
              makePixel(150, 200, 255), 3);
    drawOutlinedLettering(page, "FREE COIN REFILL", x0 + 210, y0 + 1, {18, 3.2, 1.5},
                          solid(makePixel(255, 255, 255)), makePixel(10, 30, 90), 1.5);
    fill(page, rectShape(x0 - 26, y0 + 22, x0 + 426, y0 + 24), solid(makePixel(150, 200, 255)));
    drawSparkles(page,
                 {static_cast<int>(x0 - 20), static_cast<int>(y0 + 40), static_cast<int>(x0 + 60),
                  static_cast<int>(y0 + 380)},
                 31, 12, makePixel(200, 230, 255));
    drawSparkles(page,
                 {static_cast<int>(x0 + 330), static_cast<int>(y0 + 40), static_cast<int>(x0 + 420),
                  static_cast<int>(y0 + 260)},
                 32, 10, makePixel(200, 230, 255));
    drawPortal(page);
}

void drawSwirlEmblem(Image& page) {
    const double cx = Refill.x + 0.5, cy = Refill.y + 0.5;
    fill(page, ellipse(cx, cy, 9.4, 9.4), solid(makePixel(20, 60, 170)));
    std::vector<Vec> points;
    for (int i = 0; i <= 100; ++i) {
        const double t = i * (2.8 * 2 * Pi) / 100;
        const double r = 1 + 7.4 * i / 100;
        points.push_back({cx + r * detCos(-t + 1), cy + r * detSin(-t + 1)});
    }
    fill(page, stroke(std::move(points), 1.6), solid(makePixel(150, 220, 255)));
}

void drawBucket(Image& page, bool full) {
    const double cx = Refill.x + 210, top = Refill.y + 70, bottom = Refill.y + 250;
    fill(page, ring(cx, top + 10, 70, 66), solid(makePixel(120, 130, 150)));
    fill(page,
         polygon({{cx - 80, top + 40}, {cx + 80, top + 40}, {cx + 62, bottom}, {cx - 62, bottom}}),
         horizontalGradient(makePixel(150, 160, 180), static_cast<int>(cx - 80),
                            makePixel(80, 90, 110), static_cast<int>(cx + 80)));
    fill(page, ellipse(cx, top + 40, 80, 14), solid(makePixel(40, 46, 60)));
    for (int k = 0; k < 3; ++k)
        fill(page,
             rectShape(cx - 74 + k * 3, top + 80 + k * 50, cx + 74 - k * 3, top + 86 + k * 50),
             solid(makePixel(100, 110, 130)));
    if (full) {
        for (int i = 0; i < 16; ++i)
            drawCoin(page, cx - 66 + (i % 8) * 19, top + 36 - (i / 8) * 12 - (i % 3) * 3, 10);
        drawSparkles(page,
                     {static_cast<int>(cx - 80), static_cast<int>(top - 20),
                      static_cast<int>(cx + 80), static_cast<int>(top + 30)},
                     33, 8, makePixel(255, 250, 200));
    }
}

} // namespace

Screen makePickScreen() {
    Screen s;
    s.id = 4;
    s.origin = Pick;
    s.title = "pick one of four chests";
    s.backdrop = drawPickTable;
    for (int i = 0; i < 4; ++i) {
        const Point p = PickPoints[i];
        const Rect box{p.x - 32, p.y - 28, p.x + 32, p.y + 28};
        s.elements.push_back(
            {"chest" + std::to_string(i + 1), box,
             buttonLooks([p](Image& page, ButtonState st) { drawChest(page, p, st); }), box});
        s.typical.looks["chest" + std::to_string(i + 1)] = "normal";
    }
    return s;
}

Screen makeTicketScreen() {
    Screen s;
    s.id = 5;
    s.origin = Tickets;
    s.title = "collect the tickets";
    s.backdrop = drawTicketBoard;
    SymbolSlots set{"tickets", {}, {}, PaleGrey, true};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 7; ++col)
            set.centres.push_back({Tickets.x + 44 + col * 59, Tickets.y - 60 + row * 46});
    set.kinds = {
        {"ticket", {35, 23}, [](Image& p, int l, int t) { drawTicket(p, l, t, 35, 23, 11, 11); }},
        {"stub", {27, 17}, [](Image& p, int l, int t) { drawTicket(p, l, t, 27, 17, 12, 7); }},
    };
    s.slots.push_back(set);
    for (int i = 0; i < 21; i += 2)
        s.typical.symbols.push_back({"tickets", i, i % 4 == 0 ? "ticket" : "stub"});
    return s;
}

Screen makeGemScreen() {
    Screen s;
    s.id = 6;
    s.origin = Gems;
    s.title = "collect the gems";
    s.backdrop = drawGemBoard;
    SymbolSlots set{"gems", {}, {}, PaleBlue, true};
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            set.centres.push_back({Gems.x + 75 + col * 65, Gems.y - 20 + row * 52});
    set.kinds = {{"gem", {27, 27}, [](Image& p, int l, int t) { drawGem(p, l, t); }}};
    s.slots.push_back(set);
    for (int i = 0; i < 25; i += 3)
        s.typical.symbols.push_back({"gems", i, "gem"});
    return s;
}

Screen makeTreasureScreen() {
    Screen s;
    s.id = 2;
    s.origin = Treasure;
    s.title = "collect the treasure";
    s.backdrop = drawTreasureRoom;
    s.elements.push_back({"orb", around(Treasure, -10, -10, 10, 10), {{"normal", drawOrb}}});
    const Rect flag = around(Treasure, -139, 79, -103, 117);
    s.elements.push_back({"flag", flag, {{"normal", [flag](Image& p) { drawFlag(p, flag); }}}});
    const Rect next = around(Treasure, -37, 517, 32, 564);
    s.elements.push_back(
        {"next", next,
         buttonLooks([next](Image& p, ButtonState st) { drawNextButton(p, next, st); }), next});
    SymbolSlots set{"treasure", {}, {}, BoardGrey, true};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col)
            set.centres.push_back({Treasure.x - 10 + col * 58, Treasure.y + 83 + row * 46});
    set.kinds = {
        {"pearl",
         {24, 24},
         [](Image& p, int l, int t) {
             // An open shell; its pale inside shows the dark blue pearl.
             const double cx = l + 12, cy = t + 12;
             fill(p, ellipse(cx, cy, 11.5, 11.5), solid(makePixel(214, 150, 160)));
             for (int k = 0; k < 8; ++k) {
                 const double a = k * Pi / 4 + Pi / 8;
                 fill(p, stroke({{cx, cy}, {cx + 11 * detCos(a), cy + 11 * detSin(a)}}, 1.2),
                      solid(makePixel(180, 110, 126)));
             }
             fill(p, ellipse(cx, cy, 8.2, 8.2), solid(BoardGrey));
             fill(p, ellipse(cx, cy, 4.6, 4.6), solid(makePixel(20, 36, 130)));
             fill(p, ellipse(cx - 1.2, cy - 1.2, 1.3, 1.3), solid(makePixel(120, 150, 230)));
         }},
        {"ball",
         {25, 25},
         [](Image& p, int l, int t) {
             const double cx = l + 12.5, cy = t + 12.5;
             const Pixel colours[4] = {makePixel(230, 40, 40), makePixel(250, 210, 30),
                                       makePixel(40, 120, 230), makePixel(40, 180, 80)};
             for (int k = 0; k < 4; ++k) {
                 const double a0 = k * Pi / 2, a1 = a0 + Pi / 2;
                 std::vector<Vec> pts = {{cx, cy}};
                 for (int j = 0; j <= 8; ++j) {
                     const double a = a0 + (a1 - a0) * j / 8;
                     pts.push_back({cx + 12.2 * detCos(a), cy + 12.2 * detSin(a)});
                 }
                 fill(p, polygon(pts), solid(colours[k]));
             }
             fill(p, ellipse(cx, cy, 2.6, 2.6), solid(makePixel(255, 255, 255)));
             fill(p, ellipse(cx - 5, cy - 6, 2.2, 1.4), solid(makePixel(255, 220, 220)));
         }},
        {"crown",
         {25, 25},
         [](Image& p, int l, int t) {
             fill(
                 p,
                 polygon({{l + 1.0, t + 6.0},
                          {l + 7.0, t + 13.0},
                          {l + 12.5, t + 3.0},
                          {l + 18.0, t + 13.0},
                          {l + 24.0, t + 6.0},
                          {l + 21.0, t + 21.0},
                          {l + 4.0, t + 21.0}}),
                 verticalGradient(makePixel(255, 230, 90), t + 3, makePixel(220, 150, 10), t + 21));
             fill(p, ellipse(l + 12.5, t + 15, 3, 3), solid(makePixel(220, 30, 60)));
             fill(p, ellipse(l + 6.5, t + 16.5, 2, 2), solid(makePixel(40, 160, 230)));
             fill(p, ellipse(l + 18.5, t + 16.5, 2, 2), solid(makePixel(40, 200, 90)));
         }},
    };
    s.slots.push_back(set);
    const char* kinds[] = {"pearl", "ball", "crown"};
    for (int i = 0; i < 18; i += 2)
        s.typical.symbols.push_back({"treasure", i, kinds[(i / 2) % 3]});
    s.typical.looks = {{"orb", "normal"}, {"flag", "normal"}};
    return s;
}

Screen makeRefillScreen() {
    Screen s;
    s.id = 3;
    s.origin = Refill;
    s.title = "the free coin refill";
    s.backdrop = drawRefillRoom;
    s.elements.push_back(
        {"swirl", around(Refill, -10, -10, 10, 10), {{"normal", drawSwirlEmblem}}});
    s.elements.push_back({"bucket",
                          around(Refill, 120, 40, 300, 262),
                          {{"empty", [](Image& p) { drawBucket(p, false); }},
                           {"full", [](Image& p) { drawBucket(p, true); }}}});
    // FILL: its left end at x0 + 141 is what the program looks for; COLLECT: the coin at its
    // left is part of the face it looks for.
    const Rect fillButton = around(Refill, 141, 291, 252, 315);
    s.elements.push_back({"fill", fillButton, buttonLooks([](Image& p, ButtonState st) {
                              const double x0 = Refill.x, y0 = Refill.y;
                              drawGoldButton(p, x0 + 141, y0 + 291, x0 + 253, y0 + 316, 7, st,
                                             false);
                              drawLettering(p, "FILL", x0 + 200, y0 + 303, {11, 2.2, 1.5},
                                            solid(makePixel(110, 50, 0)));
                          }),
                          around(Refill, 136, 291, 252, 315)});
    const Rect collect = around(Refill, 235, 347, 405, 376);
    s.elements.push_back({"collect", collect, buttonLooks([](Image& p, ButtonState st) {
                              const double x0 = Refill.x, y0 = Refill.y;
                              drawGoldButton(p, x0 + 235, y0 + 347, x0 + 406, y0 + 377, 9, st,
                                             false);
                              drawCoin(p, x0 + 256, y0 + 362, 8);
                              drawLettering(p, "COLLECT", x0 + 330, y0 + 362, {12, 2.4, 1.5},
                                            solid(makePixel(110, 50, 0)));
                          }),
                          collect});
    s.typical.looks = {{"swirl", "normal"}, {"bucket", "empty"}, {"fill", "normal"}};
    return s;
}

} // namespace spw::art

// Screens 7 (the slot machine) and 8 (the machine after a bonus, offering to play again). Both
// share the machine's backdrop and its origin, the swirl emblem at the top-left of the marquee,
// so the coin counter, the bet and the red lamp sit at the same distances on both.

#include "tools/artgen/GameArt.h"

namespace spw::art {

namespace {

constexpr Point O{150, 28};

const Pixel MarqueeColour = makePixel(52, 14, 62);
const Pixel ReelColour = makePixel(248, 242, 228);
const Pixel PanelColour = makePixel(34, 26, 44);

Rect at(int l, int t, int r, int b) {
    return around(O, l, t, r, b);
}

void drawSwirl(Image& page, double cx, double cy, Pixel background, Pixel swirl, bool clockwise,
               double turns, double width) {
    fill(page, ellipse(cx, cy, 9.3, 9.3), solid(background));
    std::vector<Vec> points;
    const int steps = static_cast<int>(turns * 36);
    for (int i = 0; i <= steps; ++i) {
        const double t = i * (turns * 2 * Pi) / steps;
        const double r = 0.6 + 7.2 * i / steps;
        const double a = clockwise ? t : -t;
        points.push_back({cx + r * detCos(a), cy + r * detSin(a)});
    }
    fill(page, stroke(std::move(points), width), solid(swirl));
}

// A noisy dark grey plate: the emblem's look while free spins run (a finer grain at dusk).
void drawPlate(Image& page, const Rect& box) {
    Random rnd(dusk() ? 2108 : 2107);
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            const int grain =
                static_cast<int>(valueNoise(dusk() ? 78 : 77, x, y, dusk() ? 2.0 : 3.0) * 40);
            const int v = 50 + grain + rnd.between(-22, 22);
            page.setPixel(x, y, makePixel(v, v, v + 4));
        }
}

void drawLed(Image& page, const Rect& window, const std::string& label) {
    fill(page, roundRect(window.left - 4, window.top - 4, window.right + 5, window.bottom + 5, 5),
         solid(makePixel(96, 88, 110)));
    fill(page, rectShape(window.left, window.top, window.right + 1, window.bottom + 1),
         solid(makePixel(0, 0, 0)));
    const TextStyle small{7, 1.4, 0.5};
    drawLettering(page, label, (window.left + window.right + 1) / 2.0, window.top - 10, small,
                  solid(makePixel(240, 196, 80)));
}

void drawAmberKey(Image& page, const Rect& box, ButtonState state, bool plus) {
    Pixel top = makePixel(255, 214, 90), bottom = makePixel(255, 168, 0);
    Pixel sign = makePixel(70, 34, 0);
    if (state == ButtonState::Hover) {
        top = makePixel(255, 232, 150);
        bottom = makePixel(255, 190, 40);
    } else if (state == ButtonState::Pressed) {
        top = makePixel(240, 176, 40);
        bottom = makePixel(220, 140, 0);
    } else if (state == ButtonState::Disabled) {
        top = makePixel(120, 112, 104);
        bottom = makePixel(92, 86, 80);
        sign = makePixel(150, 144, 136);
    }
    const double l = box.left, t = box.top, r = box.right + 1, b = box.bottom + 1;
    fill(page, roundRect(l, t, r, b, 3), verticalGradient(top, box.top, bottom, box.bottom));
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    fill(page, rectShape(cx - 4, cy - 1, cx + 4, cy + 1), solid(sign));
    if (plus)
        fill(page, rectShape(cx - 1, cy - 4, cx + 1, cy + 4), solid(sign));
}

void drawSpinButton(Image& page, const Rect& box, ButtonState state) {
    Pixel rim = makePixel(14, 96, 30), light = makePixel(120, 232, 110),
          deep = makePixel(24, 150, 48);
    Pixel text = makePixel(255, 255, 255);
    if (state == ButtonState::Hover) {
        light = makePixel(160, 246, 150);
        deep = makePixel(40, 176, 64);
    } else if (state == ButtonState::Pressed) {
        light = makePixel(90, 200, 84);
        deep = makePixel(16, 120, 36);
    } else if (state == ButtonState::Disabled) {
        rim = makePixel(70, 74, 72);
        light = makePixel(150, 156, 152);
        deep = makePixel(104, 110, 106);
        text = makePixel(196, 200, 198);
    }
    const double l = box.left, t = box.top, r = box.right + 1, b = box.bottom + 1;
    fill(page, roundRect(l, t, r, b, 14), solid(rim));
    fill(page, roundRect(l + 2, t + 2, r - 2, b - 3, 12),
         verticalGradient(light, box.top, deep, box.bottom - 8));
    fill(page, roundRect(l + 8, t + 3, r - 8, t + 9, 3),
         [&page](int x, int y) { return mix(page.pixel(x, y), makePixel(255, 255, 255), 120); });
    drawOutlinedLettering(page, "SPIN", (l + r) / 2, (t + b) / 2 + 3, {11, 2.2, 1}, solid(text),
                          rim, 1.2);
}

void drawRefillButton(Image& page, const Rect& box, ButtonState state) {
    const double l = box.left, t = box.top, r = box.right + 1, b = box.bottom + 1;
    const Pixel crimson =
        state == ButtonState::Hover ? makePixel(236, 40, 80) : makePixel(200, 16, 56);
    fill(page, roundRect(l, t, r, b, 7), solid(makePixel(110, 8, 30)));
    fill(page, roundRect(l + 2, t + 2, r - 2, b - 2, 5), solid(makePixel(255, 240, 236)));
    // Diagonal crimson stripes over the upper part, a label below.
    const Shape stripes = intersect(roundRect(l + 2, t + 2, r - 2, t + 30, 5),
                                    Shape{box, [](double x, double y) {
                                              const int band = static_cast<int>((x + y) / 5);
                                              return band % 2 == 0;
                                          }});
    fill(page, stripes, solid(crimson));
    drawLettering(page, "FREE", (l + r) / 2, t + 40, {8, 1.6, 0.4}, solid(crimson));
}

void drawLowStakes(Image& page, const Rect& box, ButtonState state) {
    const double l = box.left, t = box.top, r = box.right + 1, b = box.bottom + 1;
    const Pixel face = state == ButtonState::Hover ? makePixel(30, 120, 66) : makePixel(18, 92, 48);
    fill(page, roundRect(l, t, r, b, 9), solid(makePixel(128, 208, 120)));
    fill(page, roundRect(l + 2, t + 2, r - 2, b - 2, 7), solid(face));
    drawCoin(page, l + 17, t + 20, 7);
    fill(page, stroke({{l + 12, t + 36}, {l + 17, t + 44}, {l + 22, t + 36}}, 2.4),
         solid(makePixel(200, 255, 150)));
    drawLettering(page, "LOW ON COINS", (l + r) / 2 + 12, t + 20, {8, 1.6, 0.4},
                  solid(makePixel(255, 255, 255)));
    drawLettering(page, "LOWER STAKES", (l + r) / 2 + 12, t + 40, {8, 1.6, 0.4},
                  solid(makePixel(196, 255, 120)));
}

void drawLamp(Image& page, const Rect& box, const std::string& word) {
    const double l = box.left, t = box.top, r = box.right + 1, b = box.bottom + 1;
    if (word.empty()) {
        fill(page, roundRect(l, t, r, b, 6), solid(makePixel(96, 14, 20)));
        fill(page, roundRect(l + 3, t + 3, r - 3, b - 3, 4), solid(makePixel(124, 22, 28)));
        return;
    }
    fill(page, roundRect(l, t, r, b, 6), solid(makePixel(255, 0, 0)));
    drawLettering(page, word, (l + r) / 2, (t + b) / 2, {9, 1.8, 0.6},
                  solid(makePixel(255, 255, 255)));
}

// The machine's backdrop: cabinet, marquee, reel windows, info column, control panel.
void drawMachine(Image& page) {
    fill(page, rectShape(0, 0, PageWidth, PageHeight),
         verticalGradient(makePixel(44, 12, 66), 0, makePixel(16, 4, 30), PageHeight));
    drawSparkles(page, {4, 4, 74, 590}, 71, 28, makePixel(255, 220, 140));
    drawSparkles(page, {782, 4, 796, 590}, 72, 8, makePixel(255, 220, 140));
    drawShadow(page, 80, 4, 786, 596, 18, 160);
    drawPanel(page, 80, 4, 786, 596, 18,
              verticalGradient(makePixel(82, 20, 46), 4, makePixel(38, 8, 26), 596),
              makePixel(214, 164, 60), 3);
    // Marquee.
    drawPanel(page, 94, 9, 772, 50, 10, solid(MarqueeColour), makePixel(150, 100, 40), 2);
    drawOutlinedLettering(
        page, "DEMO SLOTS", 470, 29, {20, 3.4, 2},
        verticalGradient(makePixel(255, 240, 150), 18, makePixel(240, 150, 20), 40),
        makePixel(90, 30, 10), 1.6);
    for (const int x : {330, 346, 362, 578, 594, 610, 626, 642, 658, 674, 690, 706, 722, 738, 754})
        fill(page, ellipse(x + 0.5, 15.5, 1.6, 1.6), solid(makePixel(255, 226, 140)));
    // Reel window with five reels of three cells.
    drawPanel(page, 398, 58, 776, 334, 10, solid(makePixel(20, 8, 16)), makePixel(214, 164, 60), 3);
    for (int i = 0; i < 5; ++i) {
        const int x = 408 + i * 73;
        fill(page, rectShape(x, 64, x + 68, 328), solid(ReelColour));
        fill(page, rectShape(x, 64, x + 68, 78),
             verticalGradient(makePixel(150, 140, 128), 64, ReelColour, 78));
        fill(page, rectShape(x, 314, x + 68, 328),
             verticalGradient(ReelColour, 314, makePixel(150, 140, 128), 328));
    }
    const Paint arrow = solid(makePixel(255, 200, 60));
    fill(page, polygon({{401, 188}, {407, 196}, {401, 204}}), arrow);
    fill(page, polygon({{773, 188}, {767, 196}, {773, 204}}), arrow);
    // Info column: jackpot banner and the token counter.
    drawPanel(page, 94, 58, 394, 334, 10, solid(makePixel(46, 12, 40)), makePixel(150, 100, 40), 2);
    drawOutlinedLettering(
        page, "JACKPOT", 240, 84, {13, 2.4, 1.5},
        verticalGradient(makePixel(255, 246, 170), 76, makePixel(250, 170, 30), 92),
        makePixel(70, 20, 10), 1.2);
    for (int k = 0; k < 3; ++k)
        drawStar(page, 150 + k * 90, 124, 13, 6,
                 radialGradient(makePixel(255, 250, 200), makePixel(240, 160, 20), 150 + k * 90,
                                120, 16));
    drawLettering(page, "3 STARS WIN THE JACKPOT", 240, 160, {7, 1.4, 0.4},
                  solid(makePixel(236, 210, 230)));
    drawLettering(page, "TOKENS", O.x + 168, O.y + 178, {8, 1.6, 0.8},
                  solid(makePixel(240, 196, 80)));
    fill(page, rectShape(O.x + 95, O.y + 186, O.x + 242, O.y + 222),
         solid(makePixel(170, 150, 170)));
    fill(page, rectShape(O.x + 97, O.y + 188, O.x + 240, O.y + 220),
         solid(makePixel(255, 255, 255)));
    drawLettering(page, "BONUS CHESTS GIVE TOKENS", 240, 290, {7, 1.4, 0.4},
                  solid(makePixel(236, 210, 230)));
    drawSparkles(page, {110, 300, 370, 326}, 73, 10, makePixel(255, 230, 160));
    // The lamp housing and the good-luck strip.
    const Rect lamp = at(427, 411, 489, 438);
    fill(page, roundRect(lamp.left - 6, lamp.top - 6, lamp.right + 7, lamp.bottom + 7, 9),
         solid(makePixel(60, 50, 66)));
    drawLettering(page, "GOOD LUCK!", 250, 420, {14, 2.6, 2}, solid(makePixel(250, 190, 70)));
    // Control panel.
    drawPanel(page, 94, 486, 772, 590, 12, solid(PanelColour), makePixel(150, 100, 40), 2);
    const Rect refill = at(-50, 485, 0, 536);
    fill(page, roundRect(refill.left, refill.top, refill.right + 1, refill.bottom + 1, 7),
         solid(makePixel(22, 16, 30)));
    drawLed(page, at(106, 511, 177, 543), "COINS");
    drawLed(page, at(205, 511, 251, 542), "BET");
    drawLed(page, at(415, 511, 495, 543), "WIN");
    drawPortal(page);
}

// The reel symbols, 50 x 50 on the reel colour.
std::vector<SymbolKind> reelSymbols() {
    const Size size{50, 50};
    return {
        {"cherry", size,
         [](Image& p, int l, int t) {
             const Paint stem = solid(makePixel(40, 120, 30));
             fill(p, stroke({{l + 17.0, t + 30.0}, {l + 24.0, t + 14.0}, {l + 34.0, t + 8.0}}, 2.6),
                  stem);
             fill(p, stroke({{l + 34.0, t + 31.0}, {l + 30.0, t + 16.0}, {l + 34.0, t + 8.0}}, 2.6),
                  stem);
             fill(p, ellipse(l + 35, t + 9, 6, 3), solid(makePixel(70, 170, 50)));
             for (const double cx : {l + 16.0, l + 33.0}) {
                 const double cy = t + 35.0;
                 fill(p, ellipse(cx, cy, 9, 9),
                      radialGradient(makePixel(255, 90, 90), makePixel(170, 0, 20), cx - 3, cy - 3,
                                     12));
                 fill(p, ellipse(cx - 3, cy - 3, 2.2, 2.2), solid(makePixel(255, 210, 210)));
             }
         }},
        {"bell", size,
         [](Image& p, int l, int t) {
             const double cx = l + 25;
             fill(p,
                  polygon({{cx - 4, t + 8.0},
                           {cx + 4, t + 8.0},
                           {cx + 12, t + 20.0},
                           {cx + 14, t + 34.0},
                           {cx + 18, t + 38.0},
                           {cx - 18, t + 38.0},
                           {cx - 14, t + 34.0},
                           {cx - 12, t + 20.0}}),
                  horizontalGradient(makePixel(255, 236, 120), l + 10, makePixel(210, 140, 0),
                                     l + 42));
             fill(p, ellipse(cx, t + 41, 4, 4), solid(makePixel(190, 120, 0)));
             fill(p, ellipse(cx, t + 7, 3, 3), solid(makePixel(190, 120, 0)));
         }},
        {"seven", size,
         [](Image& p, int l, int t) {
             const Shape seven = polygon({{l + 11.0, t + 8.0},
                                          {l + 39.0, t + 8.0},
                                          {l + 39.0, t + 15.0},
                                          {l + 27.0, t + 42.0},
                                          {l + 18.0, t + 42.0},
                                          {l + 30.0, t + 16.0},
                                          {l + 11.0, t + 16.0}});
             fill(p, offset(seven, 1.5, 1.5), solid(makePixel(120, 0, 20)));
             fill(p, seven,
                  verticalGradient(makePixel(255, 70, 70), t + 8, makePixel(190, 0, 30), t + 42));
         }},
        {"bar", size,
         [](Image& p, int l, int t) {
             fill(p, roundRect(l + 6, t + 15, l + 44, t + 35, 4), solid(makePixel(20, 20, 30)));
             drawLettering(p, "BAR", l + 25, t + 25, {10, 2.2, 0.5},
                           solid(makePixel(255, 255, 255)));
         }},
        {"star", size,
         [](Image& p, int l, int t) {
             drawStar(p, l + 25, t + 26, 20, 9,
                      radialGradient(makePixel(255, 250, 190), makePixel(236, 150, 0), l + 22,
                                     t + 20, 22));
         }},
        {"chest", size,
         [](Image& p, int l, int t) {
             fill(p, roundRect(l + 8, t + 12, l + 42, t + 24, 6), solid(makePixel(150, 80, 30)));
             fill(p, rectShape(l + 8, t + 22, l + 42, t + 40), solid(makePixel(126, 64, 22)));
             fill(p, rectShape(l + 8, t + 22, l + 42, t + 25), solid(makePixel(240, 190, 60)));
             fill(p, rectShape(l + 22, t + 20, l + 28, t + 30), solid(makePixel(240, 190, 60)));
         }},
    };
}

std::vector<Point> reelCentres() {
    std::vector<Point> centres;
    for (int row = 0; row < 3; ++row)
        for (int reel = 0; reel < 5; ++reel)
            centres.push_back({408 + reel * 73 + 34, 110 + row * 86});
    return centres;
}

// The parts screens 7 and 8 share: numbers, the lamp, the controls and the reels.
void addMachineParts(Screen& s) {
    const Rect lamp = at(427, 411, 489, 438);
    s.elements.push_back({"lamp",
                          lamp,
                          {{"off", [lamp](Image& p) { drawLamp(p, lamp, ""); }},
                           {"free", [lamp](Image& p) { drawLamp(p, lamp, "FREE"); }},
                           {"bonus", [lamp](Image& p) { drawLamp(p, lamp, "BONUS"); }}}});
    const Rect plus = at(263, 514, 276, 526);
    const Rect minus = at(263, 530, 276, 539);
    const Rect spin = at(300, 509, 374, 555);
    s.elements.push_back(
        {"plus", plus,
         buttonLooks([plus](Image& p, ButtonState st) { drawAmberKey(p, plus, st, true); },
                     ButtonLooks::WithDisabled),
         plus});
    s.elements.push_back(
        {"minus", minus,
         buttonLooks([minus](Image& p, ButtonState st) { drawAmberKey(p, minus, st, false); },
                     ButtonLooks::WithDisabled),
         minus});
    s.elements.push_back(
        {"spin", spin,
         buttonLooks([spin](Image& p, ButtonState st) { drawSpinButton(p, spin, st); },
                     ButtonLooks::WithDisabled),
         spin});
    s.fields.push_back({"coins", &coinFont(), {O.x + 113, O.y + 518}, at(106, 511, 177, 543)});
    s.fields.push_back({"bet", &betFont(), {O.x + 211, O.y + 518}, at(205, 511, 251, 542)});
    s.fields.push_back({"win", &coinFont(), {O.x + 419, O.y + 518}, at(415, 511, 495, 543)});
    s.fields.push_back({"tokens", &tokenFont(), {O.x + 103, O.y + 198}, at(97, 188, 239, 219)});
    s.slots.push_back({"reels", reelCentres(), reelSymbols(), ReelColour, false});
}

void addTypicalMachineState(Screen& s) {
    s.typical.looks["lamp"] = "off";
    s.typical.texts = {{"coins", "12500"}, {"bet", "300"}, {"win", "0"}, {"tokens", "42"}};
    const char* kinds[] = {"cherry", "bell", "seven", "bar", "star", "chest"};
    for (int i = 0; i < 15; ++i)
        s.typical.symbols.push_back({"reels", i, kinds[(i * 7 + 3) % 6]});
}

} // namespace

Screen makeMachineScreen() {
    Screen s;
    s.id = 7;
    s.origin = O;
    s.title = "the slot machine";
    s.backdrop = drawMachine;
    const Rect emblem = at(-10, -10, 10, 10);
    s.elements.push_back({"emblem",
                          emblem,
                          {{"swirl",
                            [](Image& p) {
                                drawSwirl(p, O.x + 0.5, O.y + 0.5, makePixel(24, 30, 92),
                                          makePixel(140, 214, 255), true, 2.2, 1.9);
                            }},
                           {"plate", [emblem](Image& p) { drawPlate(p, emblem); }}}});
    const Rect refill = at(-50, 485, 0, 536);
    s.elements.push_back(
        {"refill",
         refill,
         {{"normal", [refill](Image& p) { drawRefillButton(p, refill, ButtonState::Normal); }}},
         refill});
    const Rect low = at(270, 310, 402, 371);
    s.elements.push_back(
        {"lowstakes", low,
         buttonLooks([low](Image& p, ButtonState st) { drawLowStakes(p, low, st); },
                     ButtonLooks::Live),
         low});
    addMachineParts(s);
    addTypicalMachineState(s);
    s.typical.looks.insert(
        {{"emblem", "swirl"}, {"plus", "normal"}, {"minus", "normal"}, {"spin", "normal"}});
    return s;
}

Screen makePlayAgainScreen() {
    Screen s;
    s.id = 8;
    s.origin = O;
    s.title = "play again";
    s.backdrop = drawMachine;
    // The button's left end is the anchor; its face reaches 156 pixels to the right, and the
    // orange lip under it is what tells it from the other yellow buttons.
    const Rect button = at(-3, -13, 156, 16);
    const auto draw = [](Image& p, ButtonState st) {
        drawGoldButton(p, O.x - 3, O.y - 13, O.x + 157, O.y + 17, 15, st, true);
        drawLettering(p, "PLAY AGAIN", O.x + 88, O.y - 1, {10, 2.2, 0.6},
                      solid(makePixel(33, 33, 33)));
    };
    s.elements.push_back(
        {"playagain", button, buttonLooks(draw, ButtonLooks::Live), at(-3, -13, 156, 16)});
    addMachineParts(s);
    addTypicalMachineState(s);
    s.typical.looks.insert({{"playagain", "normal"},
                            {"plus", "disabled"},
                            {"minus", "disabled"},
                            {"spin", "disabled"}});
    s.typical.looks["lamp"] = "bonus";
    return s;
}

} // namespace spw::art

#pragma once

// The demo game's drawing: shared pieces (the portal, panels, lettering, the yellow buttons) and
// one maker per screen. Every screen lays its pictures out around its anchor, at the distances
// the program expects.

#include "tools/artgen/Draw.h"
#include "tools/artgen/GameLayout.h"
#include "tools/artgen/StrokeFont.h"
#include "tools/artgen/Theme.h"

namespace spw::art {

// The portal's frame: the strip at the page's right edge with the home icon.
void drawPortal(Image& page);
void drawHomeIcon(Image& page, int left, int top);

// Lettering centred on (cx, cy), optionally with an outline around it.
void drawLettering(Image& page, const std::string& text, double cx, double cy,
                   const TextStyle& style, const Paint& paint);
void drawOutlinedLettering(Image& page, const std::string& text, double cx, double cy,
                           const TextStyle& style, const Paint& paint, Pixel outline,
                           double outlineWidth);

// A rounded panel with a border; edges in page pixels (right and bottom exclusive).
void drawPanel(Image& page, double left, double top, double right, double bottom, double radius,
               const Paint& face, Pixel border, double borderWidth);
// A soft shadow under a rounded panel.
void drawShadow(Image& page, double left, double top, double right, double bottom, double radius,
                int strength);
// Small four-pointed sparkles scattered over an area.
void drawSparkles(Image& page, const Rect& area, std::uint32_t seed, int count, Pixel colour);

// The game's yellow buttons: an orange rim around a yellow face. `state` 0 normal, 1 hover,
// 2 pressed. With a lip, the rim thickens below the face like a raised key.
enum class ButtonState { Normal, Hover, Pressed, Disabled };
void drawGoldButton(Image& page, double left, double top, double right, double bottom,
                    double radius, ButtonState state, bool lip);
Pixel goldRim(ButtonState state);

// A button's looks: normal, hover and pressed, and disabled where the game greys it out.
enum class ButtonLooks { Live, WithDisabled };
std::vector<Look> buttonLooks(const std::function<void(Image&, ButtonState)>& draw,
                              ButtonLooks which = ButtonLooks::Live);

void drawCoin(Image& page, double cx, double cy, double radius);
void drawStar(Image& page, double cx, double cy, double outer, double inner, const Paint& paint);

// Page rectangles from the origin: (x0 + l, y0 + t, x0 + r, y0 + b), inclusive.
Rect around(Point origin, int l, int t, int r, int b);

Screen makeEntryScreen();     // 9
Screen makeWelcomeScreen();   // 1
Screen makeRankScreen();      // 10
Screen makeMachineScreen();   // 7
Screen makePlayAgainScreen(); // 8
Screen makePickScreen();      // 4
Screen makeTicketScreen();    // 5
Screen makeGemScreen();       // 6
Screen makeTreasureScreen();  // 2
Screen makeRefillScreen();    // 3

} // namespace spw::art

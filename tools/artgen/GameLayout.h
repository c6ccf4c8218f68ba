#pragma once

// The demo game's ten screens as pictures: each screen's backdrop, the elements drawn over it in
// their looks (a button's normal, hover and pressed looks, a lamp off or lit), the text fields
// that show numbers in the bitmap fonts, and the places where collectable symbols appear. The web
// page shows exactly these pictures at exactly these places; `render` composes the same page in
// memory, so what the tests search is what the browser shows.

#include "tools/artgen/GlyphFonts.h"

#include "platform/Image.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace spw::art {

// The page area the game and its portal fill.
constexpr int PageWidth = 848;
constexpr int PageHeight = 600;

// Where the portal's home icon sits on the page (its top-left corner).
constexpr Point HomeIconAt{812, 30};

using Draw = std::function<void(Image& page)>;

struct Look {
    std::string name; // "normal", "hover", "pressed", "disabled", "lit", ...
    Draw draw;        // paints the look onto the page; it must stay inside the element's box
};

// A picture at a fixed place. Its sprite is the box cut out of the page with the look drawn, so
// it covers the backdrop exactly; hidden, the backdrop shows.
struct Element {
    std::string name;
    Rect box; // page pixels, right and bottom inclusive
    std::vector<Look> looks;
    Rect hit{0, 0, -1, -1}; // where a click counts (inclusive); empty when it is not clickable
    bool clickable() const { return hit.right >= hit.left; }
};

// A number or a label in one of the bitmap fonts. The box is flat font background in the backdrop.
struct TextField {
    std::string name;
    const BitmapFont* font = nullptr;
    Point at; // the first glyph's left empty column and the top of the line
    Rect box; // inclusive
};

// A symbol that can appear at any slot of a set, centred on the slot's point.
struct SymbolKind {
    std::string name;
    Size size;
    std::function<void(Image& page, int left, int top)> draw;
};

struct SymbolSlots {
    std::string name;
    std::vector<Point> centres;
    std::vector<SymbolKind> kinds;
    Pixel background = 0; // the flat colour under every slot
    bool clickable = false;
};

// What one picture of a screen shows.
struct SceneState {
    std::map<std::string, std::string> looks; // element -> look; elements not named are hidden
    std::map<std::string, std::string> texts; // field -> text
    struct Symbol {
        std::string set;
        int slot;
        std::string kind;
    };
    std::vector<Symbol> symbols;
};

struct Screen {
    int id = 0;
    Point origin; // the anchor's centre on the page
    std::string title;
    Draw backdrop; // the whole page without elements, text or symbols
    std::vector<Element> elements;
    std::vector<TextField> fields;
    std::vector<SymbolSlots> slots;
    SceneState typical; // the state the screen is usually seen in

    const Element& element(const std::string& name) const;
    const TextField& field(const std::string& name) const;
    const SymbolSlots& slotSet(const std::string& name) const;
};

const std::vector<Screen>& screens();
const Screen& screen(int id);

// The symbol kind's top-left when centred on a point.
Point symbolTopLeft(const SymbolKind& kind, Point centre);
const SymbolKind& symbolKind(const SymbolSlots& set, const std::string& name);
const Look& look(const Element& element, const std::string& name);

Image renderBackdrop(const Screen& screen);
Image renderElement(const Screen& screen, const Element& element, const Look& look); // box-sized
Image renderSymbol(const SymbolSlots& set, const SymbolKind& kind);                  // kind-sized
Image render(const Screen& screen, const SceneState& state);

} // namespace spw::art

#include "tools/artgen/GameLayout.h"

#include "tools/artgen/GameArt.h"
#include "tools/artgen/Theme.h"

#include <algorithm>
#include <stdexcept>

namespace spw::art {

namespace {

template <typename T> const T& byName(const std::vector<T>& items, const std::string& name) {
    for (const T& item : items)
        if (item.name == name)
            return item;
    throw std::out_of_range("no picture part named '" + name + "'");
}

// Both true colour; the picture lies inside the target.
void paste(Image& target, const Image& picture, int x, int y) {
    for (int r = 0; r < picture.height(); ++r)
        std::copy(picture.row(r), picture.row(r) + picture.width(), target.row(y + r) + x);
}

} // namespace

const Element& Screen::element(const std::string& name) const {
    return byName(elements, name);
}
const TextField& Screen::field(const std::string& name) const {
    return byName(fields, name);
}
const SymbolSlots& Screen::slotSet(const std::string& name) const {
    return byName(slots, name);
}

const SymbolKind& symbolKind(const SymbolSlots& set, const std::string& name) {
    return byName(set.kinds, name);
}
const Look& look(const Element& element, const std::string& name) {
    return byName(element.looks, name);
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        makeWelcomeScreen(), makeTreasureScreen(), makeRefillScreen(),  makePickScreen(),
        makeTicketScreen(),  makeGemScreen(),      makeMachineScreen(), makePlayAgainScreen(),
        makeEntryScreen(),   makeRankScreen(),
    };
    return all;
}

const Screen& screen(int id) {
    for (const Screen& s : screens())
        if (s.id == id)
            return s;
    throw std::out_of_range("no screen " + std::to_string(id));
}

Point symbolTopLeft(const SymbolKind& kind, Point centre) {
    return {centre.x - kind.size.width / 2, centre.y - kind.size.height / 2};
}

namespace {

// The backdrop in the current theme's shapes, before its colours.
const Image& untintedBackdrop(const Screen& screen) {
    static std::map<std::pair<Theme, int>, Image> cache;
    const auto key = std::make_pair(currentTheme(), screen.id);
    auto it = cache.find(key);
    if (it == cache.end()) {
        Image page = Image::trueColour(PageWidth, PageHeight, 0);
        screen.backdrop(page);
        it = cache.emplace(key, std::move(page)).first;
    }
    return it->second;
}

} // namespace

Image renderBackdrop(const Screen& screen) {
    static std::map<std::pair<Theme, int>, Image> cache;
    const auto key = std::make_pair(currentTheme(), screen.id);
    auto it = cache.find(key);
    if (it == cache.end()) {
        Image page = untintedBackdrop(screen);
        applyTheme(page);
        it = cache.emplace(key, std::move(page)).first;
    }
    return it->second;
}

Image renderElement(const Screen& screen, const Element& element, const Look& look) {
    static std::map<std::string, Image> cache;
    const std::string key = std::string(themeName(currentTheme())) + "/" +
                            std::to_string(screen.id) + "/" + element.name + "/" + look.name;
    auto it = cache.find(key);
    if (it == cache.end()) {
        // The look is drawn over the backdrop as drawn, before the theme's colours, exactly as
        // the backdrop was, so that the sprite covers it seamlessly.
        Image page = untintedBackdrop(screen);
        look.draw(page);
        Image sprite = page.crop(element.box);
        applyTheme(sprite);
        it = cache.emplace(key, std::move(sprite)).first;
    }
    return it->second;
}

Image renderSymbol(const SymbolSlots& set, const SymbolKind& kind) {
    Image picture = Image::trueColour(kind.size.width, kind.size.height, set.background);
    kind.draw(picture, 0, 0);
    applyTheme(picture);
    return picture;
}

Image render(const Screen& screen, const SceneState& state) {
    for (const auto& entry : state.looks)
        screen.element(entry.first); // a name the screen does not have is a mistake
    Image page = renderBackdrop(screen);
    for (const Element& e : screen.elements) {
        const auto it = state.looks.find(e.name);
        if (it != state.looks.end())
            paste(page, renderElement(screen, e, look(e, it->second)), e.box.left, e.box.top);
    }
    for (const TextField& f : screen.fields) {
        const auto it = state.texts.find(f.name);
        if (it != state.texts.end())
            drawText(page, *f.font, it->second, f.at.x, f.at.y);
    }
    for (const SceneState::Symbol& s : state.symbols) {
        const SymbolSlots& set = screen.slotSet(s.set);
        const SymbolKind& kind = symbolKind(set, s.kind);
        const Point at = symbolTopLeft(kind, set.centres.at(static_cast<std::size_t>(s.slot)));
        paste(page, renderSymbol(set, kind), at.x, at.y);
    }
    return page;
}

} // namespace spw::art

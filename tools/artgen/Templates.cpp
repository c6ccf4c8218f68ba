#include "tools/artgen/Templates.h"

#include <stdexcept>

namespace spw::art {

namespace {

Point at(int screenId, int dx, int dy) {
    const Point o = screen(screenId).origin;
    return {o.x + dx, o.y + dy};
}

Point slotCentre(int screenId, const std::string& set, int slot) {
    return screen(screenId).slotSet(set).centres.at(static_cast<std::size_t>(slot));
}

std::vector<TemplateCut> makeCuts() {
    using Looks = std::map<std::string, std::string>;
    const auto symbol = [](const char* set, int slot, const char* kind) {
        return std::optional<SceneState::Symbol>(SceneState::Symbol{set, slot, kind});
    };
    const Point home{HomeIconAt.x + 11, HomeIconAt.y + 11};
    return {
        // Anchors, in the order the screens are tried.
        {998, 8, {}, {}, at(8, 0, 0), {7, 23}, "left end of the yellow PLAY AGAIN button"},
        {997, 8, Looks{{"playagain", "hover"}}, {}, at(8, 0, 0), {6, 25}, "the same, hovered"},
        {996, 8, Looks{{"playagain", "pressed"}}, {}, at(8, 0, 0), {7, 25}, "the same, pressed"},
        {994, 1, {}, {}, at(1, 0, 0), {23, 23}, "white rounded corner of the blue welcome panel"},
        {220, 2, {}, {}, at(2, 0, 0), {19, 19}, "blue orb in a gold ring"},
        {217, 3, {}, {}, at(3, 0, 0), {19, 19}, "light-blue swirl on blue"},
        {209, 4, {}, {}, at(4, 0, 0), {15, 15}, "wood of the chest table's frame"},
        {184, 5, {}, {}, at(5, 0, 0), {15, 15}, "gold ring edge over pale grey"},
        {182, 6, {}, {}, at(6, 0, 0), {13, 13}, "gold ring edge over pale blue"},
        {157, 7, {}, {}, at(7, 0, 0), {19, 19}, "light-blue swirl of the machine's emblem"},
        {210,
         7,
         Looks{{"emblem", "plate"}},
         {},
         at(7, 0, 0),
         {21, 21},
         "dark grey plate over the emblem during free spins"},
        {171, 9, {}, {}, at(9, 0, 0), {19, 19}, "left end of the striped awning over its shadow"},
        {205, 9, Looks{{"awning", "lit"}}, {}, at(9, 0, 0), {19, 19}, "the same, lit"},
        {173, 10, {}, {}, at(10, 0, 0), {12, 27}, "left end of the yellow OK button"},
        {174, 10, Looks{{"ok", "hover"}}, {}, at(10, 0, 0), {12, 27}, "the same, hovered"},
        {988, 9, {}, {}, home, {23, 23}, "the portal's home icon: a white house on dark navy"},
        // Spot templates.
        {172, 9, {}, {}, at(9, -5, 75), {9, 9}, "top-left corner of the blue ENTER button"},
        {175, 9, Looks{{"enter", "hover"}}, {}, at(9, -5, 75), {9, 9}, "the same, hovered"},
        {206,
         9,
         Looks{{"enter", "pressed"}},
         {},
         at(9, -5, 74),
         {8, 6},
         "dark frame corner of the pressed ENTER button"},
        {995, 1, {}, {}, at(1, 150, 160), {33, 28}, "PLAY button's face with its star"},
        {227,
         7,
         Looks{{"refill", "normal"}},
         {},
         at(7, -25, 500),
         {27, 11},
         "crimson stripes of the free refill button"},
        {222,
         2,
         Looks{{"next", "normal"}},
         {},
         at(2, -3, 521),
         {38, 7},
         "green NEXT button's highlight bar"},
        {223, 2, Looks{{"next", "hover"}}, {}, at(2, -3, 521), {38, 7}, "the same, hovered"},
        {218, 3, {}, {}, at(3, 148, 303), {15, 25}, "left end of the yellow FILL button"},
        {219, 3, Looks{{"fill", "hover"}}, {}, at(3, 148, 303), {15, 25}, "the same, hovered"},
        {215,
         7,
         Looks{{"lowstakes", "normal"}},
         {},
         at(7, 284, 335),
         {25, 35},
         "left of the dark green lower-stakes marker"},
        {216, 7, Looks{{"lowstakes", "hover"}}, {}, at(7, 284, 335), {25, 35}, "the same, hovered"},
        {213, 7, {}, {}, at(7, 270, 535), {11, 6}, "minus sign on amber"},
        {214, 7, Looks{{"minus", "hover"}}, {}, at(7, 270, 535), {11, 6}, "the same, hovered"},
        {211, 7, {}, {}, at(7, 270, 520), {9, 7}, "plus sign on amber"},
        {212, 7, Looks{{"plus", "hover"}}, {}, at(7, 270, 520), {9, 7}, "the same, hovered"},
        {207,
         3,
         Looks{{"fill", "hidden"}, {"collect", "normal"}, {"bucket", "full"}},
         {},
         at(3, 262, 362),
         {45, 30},
         "COLLECT button's face with its coin"},
        {208,
         3,
         Looks{{"fill", "hidden"}, {"collect", "hover"}, {"bucket", "full"}},
         {},
         at(3, 262, 362),
         {45, 30},
         "the same, hovered"},
        {176, 7, {}, {}, at(7, 337, 513), {39, 9}, "top of the green SPIN button"},
        {177, 7, Looks{{"spin", "hover"}}, {}, at(7, 337, 513), {39, 9}, "the same, hovered"},
        {195, 7, Looks{{"spin", "pressed"}}, {}, at(7, 337, 513), {39, 9}, "the same, pressed"},
        {226,
         2,
         {},
         {},
         at(2, -134, 84),
         {10, 10},
         "top-left of the yellow-green flag with its dark tick"},
        // List templates.
        {183,
         6,
         {},
         symbol("gems", 0, "gem"),
         slotCentre(6, "gems", 0),
         {11, 11},
         "mauve middle of a gem"},
        {185,
         5,
         {},
         symbol("tickets", 0, "ticket"),
         slotCentre(5, "tickets", 0),
         {11, 11},
         "yellow-green tab with an olive outline on a ticket"},
        {204,
         5,
         {},
         symbol("tickets", 0, "stub"),
         slotCentre(5, "tickets", 0),
         {12, 7},
         "the smaller tab of a ticket stub"},
        {221,
         2,
         {},
         symbol("treasure", 0, "pearl"),
         slotCentre(2, "treasure", 0),
         {12, 12},
         "dark blue pearl on the pale inside of its shell"},
        {224,
         2,
         {},
         symbol("treasure", 0, "ball"),
         slotCentre(2, "treasure", 0),
         {11, 11},
         "middle of the many-coloured ball"},
        {225,
         2,
         {},
         symbol("treasure", 0, "crown"),
         slotCentre(2, "treasure", 0),
         {11, 11},
         "middle of the jewelled crown"},
    };
}

} // namespace

Rect TemplateCut::rect() const {
    const int left = centre.x - size.width / 2, top = centre.y - size.height / 2;
    return {left, top, left + size.width - 1, top + size.height - 1};
}

SceneState TemplateCut::state() const {
    SceneState s;
    s.looks = art::screen(screen).typical.looks;
    for (const auto& [element, look] : looks) {
        if (look == "hidden")
            s.looks.erase(element);
        else
            s.looks[element] = look;
    }
    if (symbol)
        s.symbols.push_back(*symbol);
    return s;
}

const std::vector<TemplateCut>& templateCuts() {
    static const std::vector<TemplateCut> cuts = makeCuts();
    return cuts;
}

const TemplateCut& templateCut(int id) {
    for (const TemplateCut& c : templateCuts())
        if (c.id == id)
            return c;
    throw std::out_of_range("no template " + std::to_string(id));
}

Image cutTemplate(const TemplateCut& cut) {
    return render(screen(cut.screen), cut.state()).crop(cut.rect());
}

} // namespace spw::art

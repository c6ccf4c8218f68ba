#pragma once

// What the server answered during one look (Desktop::beginLook), kept so that a question asked
// again in the same look costs no second round trip. Only platform/x11 includes this header.

#include "platform/Geometry.h"

#include <X11/Xlib.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace spw::x11 {

// A window's parent and children (bottom to top), as XQueryTree tells them.
struct WindowTree {
    Window parent = None;
    std::vector<Window> children;
};

// Where a point of one window lies in another, as XTranslateCoordinates tells it.
struct Translation {
    int x = 0;
    int y = 0;
    Window child = None;
};

// The pointer as XQueryPointer tells it on the root window.
struct PointerState {
    int x = 0;
    int y = 0;
    unsigned mask = 0;
};

// One kind of question: the first answer for each key is kept while a look is open; outside a look
// every question goes to the server.
template <class Key, class Value> class Remembered {
public:
    template <class Ask> Value answer(bool looking, const Key& key, Ask&& ask) {
        if (!looking)
            return ask();
        if (const auto it = m_values.find(key); it != m_values.end())
            return it->second;
        return m_values.emplace(key, ask()).first->second;
    }
    void forget() { m_values.clear(); }

private:
    std::map<Key, Value> m_values;
};

// Answers that change so seldom that the server's notices of a change are watched instead: they
// stay from one look to the next until a notice says otherwise.
struct KeptAnswers {
    // Entry i is the logical button of physical button i + 1.
    std::optional<std::vector<unsigned char>> buttonMapping;
    std::optional<Size> rootSize;
    std::optional<Window> windowManagerCheck;
    // The root window's properties (the window manager's lists, the active window), by (property,
    // type, most items).
    std::map<std::tuple<Atom, Atom, long>, std::optional<std::vector<unsigned long>>>
        rootProperties;
};

struct LookAnswers {
    // (window, property, type, most items) -> the property's 32-bit items
    Remembered<std::tuple<Window, Atom, Atom, long>, std::optional<std::vector<unsigned long>>>
        longs;
    Remembered<std::pair<Window, Atom>, std::optional<std::string>> texts;
    Remembered<Window, std::optional<XWindowAttributes>> attributes;
    Remembered<Window, std::optional<WindowTree>> trees;
    Remembered<Window, std::string> classes;
    // (from, to, x, y) -> where (x, y) of `from` lies in `to`
    Remembered<std::tuple<Window, Window, int, int>, std::optional<Translation>> translations;
    Remembered<int, std::optional<PointerState>> pointer;
    Remembered<int, Window> focus;

    void forget() {
        longs.forget();
        texts.forget();
        attributes.forget();
        trees.forget();
        classes.forget();
        translations.forget();
        pointer.forget();
        focus.forget();
    }
};

} // namespace spw::x11

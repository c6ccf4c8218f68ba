#include "platform/sim/SimDesktop.h"

#include <algorithm>
#include <cmath>

namespace spw {

namespace {
constexpr Pixel WindowGrey = makePixel(192, 192, 192);

int buttonIndex(MouseButton button) {
    return static_cast<int>(button);
}
} // namespace

SimDesktop::SimDesktop(Size screen, Pixel background)
    : m_screen(screen), m_background(background) {}

WindowId SimDesktop::addWindow(WindowDescription description) {
    const WindowId id = m_nextId++;
    auto& siblings = m_zOrder[description.parent];
    siblings.insert(siblings.begin(), id);
    m_windows.emplace(id, std::move(description));
    return id;
}

void SimDesktop::destroyWindow(WindowId window) {
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    std::vector<WindowId> children;
    collectDescendants(window, children);
    for (WindowId child : children)
        m_windows.erase(child);
    auto& siblings = m_zOrder[it->second.parent];
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    m_zOrder.erase(window);
    m_windows.erase(it);
    if (m_foreground == window)
        m_foreground = 0;
}

bool SimDesktop::moveWindow(WindowId window, Point topLeft) {
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return false;
    Rect& r = it->second.rect;
    r = {topLeft.x, topLeft.y, topLeft.x + r.width(), topLeft.y + r.height()};
    return true;
}

void SimDesktop::setWindowRect(WindowId window, const Rect& rect) {
    m_windows.at(window).rect = rect;
}
void SimDesktop::setPicture(WindowId window, Image picture) {
    m_windows.at(window).picture = std::move(picture);
}
void SimDesktop::setTitle(WindowId window, std::string title) {
    m_windows.at(window).title = std::move(title);
}
void SimDesktop::setVisible(WindowId window, bool visible) {
    m_windows.at(window).visible = visible;
}
void SimDesktop::setMinimised(WindowId window, bool minimised) {
    m_windows.at(window).minimised = minimised;
}

void SimDesktop::raise(WindowId window) {
    auto& siblings = m_zOrder[m_windows.at(window).parent];
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    siblings.insert(siblings.begin(), window);
}

void SimDesktop::setButtonHeld(MouseButton button, bool held) {
    m_held[buttonIndex(button)] = held;
}

bool SimDesktop::shown(WindowId window) const {
    // A window shows when it and every ancestor are visible and not minimised.
    for (WindowId w = window; w != 0;) {
        auto it = m_windows.find(w);
        if (it == m_windows.end() || !it->second.visible || it->second.minimised)
            return false;
        w = it->second.parent;
    }
    return true;
}

std::vector<WindowId> SimDesktop::paintOrder() const {
    std::vector<WindowId> order;
    std::function<void(WindowId)> addLevel = [&](WindowId parent) {
        auto it = m_zOrder.find(parent);
        if (it == m_zOrder.end())
            return;
        for (auto w = it->second.rbegin(); w != it->second.rend(); ++w) {
            order.push_back(*w);
            addLevel(*w);
        }
    };
    addLevel(0);
    return order;
}

void SimDesktop::collectDescendants(WindowId window, std::vector<WindowId>& out) const {
    auto it = m_zOrder.find(window);
    if (it == m_zOrder.end())
        return;
    for (WindowId child : it->second) {
        out.push_back(child);
        collectDescendants(child, out);
    }
}

Image SimDesktop::composeScreen() const {
    Image screen = Image::trueColour(m_screen.width, m_screen.height, m_background);
    for (WindowId id : paintOrder()) {
        if (!shown(id))
            continue;
        const WindowDescription& w = m_windows.at(id);
        // A child without a picture is part of its parent's picture; a top-level one is grey.
        if (w.picture.empty() && w.parent != 0)
            continue;
        for (int y = std::max(w.rect.top, 0); y < std::min(w.rect.bottom, m_screen.height); ++y) {
            Pixel* out = screen.row(y);
            for (int x = std::max(w.rect.left, 0); x < std::min(w.rect.right, m_screen.width);
                 ++x) {
                const int px = x - w.rect.left, py = y - w.rect.top;
                out[x] = w.picture.contains(px, py) ? w.picture.pixel(px, py) : WindowGrey;
            }
        }
    }
    return screen;
}

std::vector<WindowId> SimDesktop::topLevelWindows() {
    auto it = m_zOrder.find(0);
    return it == m_zOrder.end() ? std::vector<WindowId>{} : it->second;
}

bool SimDesktop::isWindow(WindowId window) {
    return window == DesktopId || m_windows.count(window) != 0;
}

std::string SimDesktop::windowTitle(WindowId window) {
    auto it = m_windows.find(window);
    return it == m_windows.end() ? std::string{} : it->second.title;
}

std::string SimDesktop::windowClass(WindowId window) {
    auto it = m_windows.find(window);
    return it == m_windows.end() ? std::string{} : it->second.className;
}

WindowType SimDesktop::windowType(WindowId window) {
    auto it = m_windows.find(window);
    return it == m_windows.end() ? WindowType::Normal : it->second.type;
}

Rect SimDesktop::windowRect(WindowId window) {
    if (window == DesktopId)
        return {0, 0, m_screen.width, m_screen.height};
    auto it = m_windows.find(window);
    return it == m_windows.end() ? Rect{} : it->second.rect;
}

bool SimDesktop::isVisible(WindowId window) {
    if (window == DesktopId)
        return true;
    auto it = m_windows.find(window);
    return it != m_windows.end() && it->second.visible;
}

bool SimDesktop::isMinimised(WindowId window) {
    auto it = m_windows.find(window);
    return it != m_windows.end() && it->second.minimised;
}

WindowId SimDesktop::parent(WindowId window) {
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return 0;
    return it->second.parent == 0 ? DesktopId : it->second.parent;
}

std::vector<WindowId> SimDesktop::descendants(WindowId window) {
    std::vector<WindowId> out;
    collectDescendants(window == DesktopId ? 0 : window, out);
    return out;
}

WindowId SimDesktop::windowAtPoint(Point screen) {
    // The last painted window that holds the point is the one in front, and children are painted
    // after their parents, so it is also the deepest.
    const auto order = paintOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (shown(*it) && m_windows.at(*it).rect.contains(screen))
            return *it;
    return DesktopId;
}

bool SimDesktop::bringToFront(WindowId window) {
    if (m_windows.count(window) == 0)
        return false;
    raise(window);
    m_foreground = window;
    InputEvent e;
    e.kind = InputEvent::Kind::Activate;
    e.tick = m_tick;
    e.window = window;
    e.cursor = m_cursor;
    m_input.push_back(e);
    return true;
}

bool SimDesktop::resizeWindow(WindowId window, int width, int height) {
    auto it = m_windows.find(window);
    if (it == m_windows.end() || width < 0 || height < 0)
        return false;
    Rect& r = it->second.rect;
    r.right = r.left + width;
    r.bottom = r.top + height;
    InputEvent e;
    e.kind = InputEvent::Kind::Resize;
    e.tick = m_tick;
    e.window = window;
    e.size = {width, height};
    e.cursor = m_cursor;
    m_input.push_back(e);
    return true;
}

WindowId SimDesktop::findTopLevelWindow(const std::string& windowClass, const std::string& title) {
    for (WindowId id : topLevelWindows()) {
        const WindowDescription& w = m_windows.at(id);
        if ((windowClass.empty() || w.className == windowClass) &&
            (title.empty() || w.title == title))
            return id;
    }
    return 0;
}

bool SimDesktop::grabScreen(const Rect& r, Image& out) {
    out = Image::trueColour(r.right - r.left + 1, r.bottom - r.top + 1);
    if (out.empty() || m_grabFails)
        return false;
    out = composeScreen().crop(r);
    return true;
}

void SimDesktop::sendMouseMove(int normalisedX, int normalisedY) {
    // The inverse of the normalisation: 0 is the first pixel, 65535 the last, rounded to nearest.
    const auto toPixel = [](int normalised, int extent) {
        return static_cast<int>(
            std::lround(normalised * static_cast<double>(extent - 1) / 65535.0));
    };
    m_cursor = {toPixel(normalisedX, m_screen.width), toPixel(normalisedY, m_screen.height)};
    InputEvent e;
    e.kind = InputEvent::Kind::Move;
    e.tick = m_tick;
    e.normalisedX = normalisedX;
    e.normalisedY = normalisedY;
    e.cursor = m_cursor;
    m_input.push_back(e);
}

void SimDesktop::sendMouseButton(MouseButton button, bool down) {
    m_held[buttonIndex(button)] = down;
    InputEvent e;
    e.kind = InputEvent::Kind::Button;
    e.tick = m_tick;
    e.button = button;
    e.down = down;
    e.cursor = m_cursor;
    // The top-level window that receives the click.
    WindowId w = windowAtPoint(m_cursor);
    while (w != DesktopId && w != 0 && m_windows.at(w).parent != 0)
        w = m_windows.at(w).parent;
    e.window = w == DesktopId ? 0 : w;
    m_input.push_back(e);
}

void SimDesktop::sendKey(Key key, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.tick = m_tick;
    e.key = key;
    e.down = down;
    e.cursor = m_cursor;
    e.window = m_foreground;
    m_input.push_back(e);
}

bool SimDesktop::isButtonHeld(MouseButton button) {
    return m_held[buttonIndex(button)];
}

void SimDesktop::sleep(std::uint32_t milliseconds) {
    m_tick += milliseconds;
    if (m_sleepHook)
        m_sleepHook(milliseconds);
}

void SimDesktop::messageBox(const std::string& text, const std::string& caption) {
    m_messageBoxes.push_back({text, caption});
}

} // namespace spw

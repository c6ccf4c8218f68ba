#include "platform/Desktop.h"

#include <cstdio>
#include <cstdlib>

namespace spw {

namespace {
Desktop* g_desktop = nullptr;
} // namespace

void Desktop::messageBox(const std::string& text, const std::string& caption) {
    if (m_messageBoxHook) {
        m_messageBoxHook(text, caption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

WindowId Desktop::topLevelOf(WindowId window) {
    // A window tree deeper than this is not followed (it may change under us).
    constexpr int MaxDepth = 64;
    const WindowId screen = desktopWindow();
    for (int depth = 0; depth < MaxDepth && window != 0 && window != screen; ++depth) {
        const WindowId up = parent(window);
        if (up == screen)
            return window;
        window = up;
    }
    return 0;
}

std::string Desktop::clickRefusal(WindowId target, Point at) {
    const auto point = [](Point p) {
        std::string text = "(";
        text.append(std::to_string(p.x)).append(", ").append(std::to_string(p.y)).append(")");
        return text;
    };
    if (target == 0 || !isWindow(target))
        return "the window is gone";
    const Size screen = screenSize();
    if (!Rect{0, 0, screen.width, screen.height}.contains(at))
        return "the point " + point(at) + " lies off the screen";
    const Rect shown = windowRect(target);
    if (!shown.contains(at))
        return "the point " + point(at) + " lies outside the window's visible part " +
               point({shown.left, shown.top}) + " to " + point({shown.right, shown.bottom});
    const WindowId under = windowAtPoint(at);
    const WindowId top = topLevelOf(target);
    if (under == target || (top != 0 && topLevelOf(under) == top))
        return {};
    if (under == 0 || under == desktopWindow())
        return "the point " + point(at) + " shows the bare desktop";
    const std::string title = windowTitle(topLevelOf(under));
    return "the point " + point(at) + " is on another window" +
           (title.empty() ? std::string() : " (\"" + title + "\")");
}

bool Desktop::pressButtonOn(WindowId target, MouseButton button) {
    const Point at = cursorPos();
    const std::string refusal = clickRefusal(target, at);
    if (refusal.empty()) {
        sendMouseButton(button, true);
        return true;
    }
    ++m_refusedClicks;
    std::fprintf(stderr, "spinwright: click refused (%llu so far): %s\n",
                 static_cast<unsigned long long>(m_refusedClicks), refusal.c_str());
    return false;
}

Desktop& desktop() {
    if (g_desktop == nullptr) {
        std::fputs("spinwright: the desktop was used before it was set\n", stderr);
        std::abort();
    }
    return *g_desktop;
}

void setDesktop(Desktop* instance) {
    g_desktop = instance;
}

} // namespace spw

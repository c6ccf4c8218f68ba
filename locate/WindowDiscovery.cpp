#include "locate/WindowDiscovery.h"

#include "play/MouseInput.h"

#include <algorithm>
#include <cstdlib>

namespace spw {

namespace {

// Buffer sizes the texts are read into, the terminator included.
constexpr std::size_t TitleBuffer = 250;
constexpr std::size_t ClassBuffer = 100;
constexpr std::size_t ChildTextBuffer = 16768;

// Windows no larger than this in either direction are never the game's.
constexpr int MinCandidateWidth = 450;
constexpr int MinCandidateHeight = 400;

struct DiscoveryState {
    WindowId mainWindowHandle = 0;
    WindowId gameWindow = 0;
};
DiscoveryState g_discovery;

std::string cut(std::string text, std::size_t buffer) {
    if (text.size() > buffer - 1)
        text.resize(buffer - 1);
    return text;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool contains(std::string_view text, std::string_view part, bool caseSensitive) {
    if (caseSensitive)
        return text.find(part) != std::string_view::npos;
    if (part.empty())
        return true;
    const auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
    return it != text.end();
}

// The first rule that keeps a top-level window off the candidate list, or an empty string.
std::string skipReason(WindowId window) {
    Desktop& d = desktop();
    if (!d.isWindow(window))
        return "gone";
    if (!d.isVisible(window))
        return "hidden";
    if (d.isMinimised(window))
        return "minimised";
    const std::string title = CandidateTitle(window);
    if (title.empty())
        return "no title";
    const std::string className = CandidateClassName(window);
    for (std::string_view fragment : ClassSkipList)
        if (contains(className, fragment, true))
            return "skip-list: " + std::string(fragment);
    if (contains(title, TitleSkipFragment, true))
        return "skip-list: " + std::string(TitleSkipFragment);
    const WindowType type = d.windowType(window);
    for (const TypeClassEquivalent& e : TypeClassEquivalents)
        if (e.type == type)
            return "skip-list: " + std::string(e.counts);
    for (const ShellWindowType& shell : ShellWindowTypes)
        if (shell.type == type)
            return "shell window (" + std::string(shell.name) + ")";
    const Rect r = d.windowRect(window);
    if (r.width() <= MinCandidateWidth || r.height() <= MinCandidateHeight)
        return "too small";
    return {};
}

} // namespace

std::string EquivalentClassName(const std::string& className) {
    for (const X11ClassEquivalent& e : X11ClassEquivalents)
        if (className == e.x11Class)
            return std::string(e.counts);
    return className;
}

std::string CandidateTitle(WindowId window) {
    return cut(desktop().windowTitle(window), TitleBuffer);
}

std::string CandidateClassName(WindowId window) {
    return cut(desktop().windowClass(window), ClassBuffer);
}

std::string CandidateVerdict(WindowId window) {
    if (window != 0 && window == g_discovery.mainWindowHandle)
        return "own window";
    const std::string reason = skipReason(window);
    return reason.empty() ? "candidate" : reason;
}

int EnumCandidateWindows(std::vector<WindowId>& list) {
    list.clear();
    for (WindowId window : desktop().topLevelWindows())
        if (skipReason(window).empty())
            list.push_back(window);
    return static_cast<int>(list.size());
}

WindowId FindGameWindow(int x0, int y0) {
    Desktop& d = desktop();
    const WindowId screen = d.desktopWindow();
    WindowId& cached = g_discovery.gameWindow;
    if (cached != 0 && d.isWindow(cached) && d.isVisible(cached) && !d.isMinimised(cached) &&
        cached != screen)
        return cached;

    const bool originKnown = x0 != 0 || y0 != 0;
    std::vector<WindowId> candidates;
    EnumCandidateWindows(candidates);
    for (WindowId window : candidates) {
        if (window == g_discovery.mainWindowHandle || window == screen)
            continue;
        // Only the frontmost remaining candidate is ever considered.
        if (originKnown && cached == 0) {
            // Adopt the window only when the pixel at the origin really is its own, so a game that
            // another window covers is not held.
            const WindowId under = d.windowAtPoint(WindowPointToScreen(window, x0, y0));
            if (RootWindow(under) == window)
                cached = window;
        }
        if (originKnown && cached != window) {
            cached = 0;
            return 0;
        }
        return window;
    }
    return 0;
}

WindowId FindChildWindow(WindowId parent, ChildText text, ChildWindowQuery& query) {
    Desktop& d = desktop();
    query.result = 0;
    for (WindowId child : d.descendants(parent)) {
        const std::string value =
            cut(text == ChildText::Title ? d.windowTitle(child) : d.windowClass(child),
                ChildTextBuffer);
        if (value.empty())
            continue;
        const auto has = [&](const std::string& part) {
            return contains(value, part, query.caseSensitive);
        };
        if (!std::all_of(query.include.begin(), query.include.end(), has))
            continue;
        if (std::any_of(query.exclude.begin(), query.exclude.end(), has))
            continue;
        query.result = child;
        break;
    }
    return query.result;
}

WindowId FindChildByTitle(WindowId parent, const std::string& title, bool caseSensitive) {
    ChildWindowQuery query{{title}, {}, caseSensitive, 0};
    return FindChildWindow(parent, ChildText::Title, query);
}

WindowId FindChildByClass(WindowId parent, const std::string& className, bool caseSensitive) {
    ChildWindowQuery query{{className}, {}, caseSensitive, 0};
    return FindChildWindow(parent, ChildText::ClassName, query);
}

WindowId RootWindow(WindowId window) {
    if (window == 0)
        return 0;
    Desktop& d = desktop();
    const WindowId screen = d.desktopWindow();
    while (window != screen) {
        const WindowId up = d.parent(window);
        if (up == 0 || up == screen)
            break;
        window = up;
    }
    return window;
}

Point WindowPointToScreen(WindowId window, int x, int y) {
    return WindowToScreen(window, {x, y});
}

WindowId mainWindowHandle() {
    return g_discovery.mainWindowHandle;
}
void setMainWindowHandle(WindowId window) {
    g_discovery.mainWindowHandle = window;
}
WindowId gameWindow() {
    return g_discovery.gameWindow;
}
void resetGameWindow() {
    g_discovery.gameWindow = 0;
}

bool InWaylandSession() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (display != nullptr && *display != '\0') ||
           (type != nullptr && std::string_view(type) == "wayland");
}

} // namespace spw

// XDesktop reading windows: enumeration, texts, state, geometry, the window tree.

#include "platform/x11/XDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace spw::x11 {

namespace {

// Deeper window trees than this are not followed (a guard against a tree that changes under us).
constexpr int MaxTreeDepth = 64;

} // namespace

std::optional<XWindowAttributes> XDesktop::attributes(Window window) {
    if (window == None || m_connection->lost())
        return std::nullopt;
    return m_connection->answers().attributes.answer(
        m_connection->looking(), window, [&]() -> std::optional<XWindowAttributes> {
            ErrorTrap trap(*m_connection);
            // Xlib sends the requests for the attributes and the geometry together and waits
            // once for both replies.
            m_connection->countRoundTrips();
            XWindowAttributes a{};
            if (!XGetWindowAttributes(display(), window, &a) || trap.failed())
                return std::nullopt;
            return a;
        });
}

std::optional<XDesktop::Tree> XDesktop::tree(Window window) {
    if (window == None || m_connection->lost())
        return std::nullopt;
    return m_connection->answers().trees.answer(
        m_connection->looking(), window, [&]() -> std::optional<Tree> {
            ErrorTrap trap(*m_connection);
            Window rootReturn = None, parentReturn = None;
            Window* children = nullptr;
            unsigned count = 0;
            m_connection->countRoundTrips();
            const Status status =
                XQueryTree(display(), window, &rootReturn, &parentReturn, &children, &count);
            const XPtr<Window> owned(children);
            if (!status || trap.failed())
                return std::nullopt;
            Tree t;
            t.parent = parentReturn;
            if (children != nullptr)
                t.children.assign(children, children + count);
            return t;
        });
}

std::optional<Translation> XDesktop::translate(Window from, Window to, int x, int y) {
    if (m_connection->lost())
        return std::nullopt;
    return m_connection->answers().translations.answer(
        m_connection->looking(), {from, to, x, y}, [&]() -> std::optional<Translation> {
            ErrorTrap trap(*m_connection);
            Translation t;
            m_connection->countRoundTrips();
            if (!XTranslateCoordinates(display(), from, to, x, y, &t.x, &t.y, &t.child) ||
                trap.failed())
                return std::nullopt;
            return t;
        });
}

bool XDesktop::hasWmState(Window window) {
    return m_connection->longs(window, atom(AtomId::WmState), atom(AtomId::WmState), 2).has_value();
}

Window XDesktop::clientOf(Window frame) {
    // Breadth first, as a frame holds its client near the top.
    std::vector<Window> level{frame};
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (Window w : level) {
            if (hasWmState(w))
                return w;
            if (auto t = tree(w))
                next.insert(next.end(), t->children.rbegin(), t->children.rend());
        }
        level = std::move(next);
    }
    return frame;
}

std::optional<XDesktop::Lineage> XDesktop::lineage(Window window) {
    Window w = window;
    for (int depth = 0; depth < MaxTreeDepth; ++depth) {
        if (hasWmState(w))
            return Lineage{w, true};
        const auto t = tree(w);
        if (!t)
            return std::nullopt;
        if (t->parent == root() || t->parent == None) {
            // `w` is the frame (or, without a window manager, the window itself).
            const Window client = clientOf(w);
            return Lineage{client, client == w};
        }
        w = t->parent;
    }
    return std::nullopt;
}

bool XDesktop::isTopLevel(Window window) {
    if (window == root())
        return false;
    const auto l = lineage(window);
    return l && l->topLevel == window;
}

std::vector<WindowId> XDesktop::topLevelWindows() {
    const DesktopLook look(*this);
    std::vector<WindowId> out;
    if (m_connection->lost())
        return out;
    // A window manager keeps the managed windows in stacking order, bottom first. The list is
    // read before the check, so that in a look its round trip brings the check up to date.
    const auto stacking =
        m_connection->longs(root(), atom(AtomId::NetClientListStacking), XA_WINDOW, 1 << 16);
    if (stacking && m_connection->windowManagerCheck() != None) {
        out.assign(stacking->rbegin(), stacking->rend());
        return out;
    }
    // Without one, the top-level windows are the root's children, bottom first as well.
    const auto t = tree(root());
    if (!t)
        return out;
    for (auto it = t->children.rbegin(); it != t->children.rend(); ++it)
        out.push_back(clientOf(*it));
    return out;
}

bool XDesktop::isWindow(WindowId window) {
    return window != 0 && !m_connection->lost() &&
           (window == root() || attributes(window).has_value());
}

std::string XDesktop::windowTitle(WindowId window) {
    if (window == root())
        return {};
    if (auto name = m_connection->text(window, atom(AtomId::NetWmName)))
        return *name;
    return m_connection->text(window, XA_WM_NAME).value_or(std::string());
}

std::string XDesktop::windowClass(WindowId window) {
    if (window == 0 || window == root() || m_connection->lost())
        return {};
    return m_connection->answers().classes.answer(
        m_connection->looking(), window, [&]() -> std::string {
            ErrorTrap trap(*m_connection);
            XClassHint hint{};
            m_connection->countRoundTrips();
            const Status status = XGetClassHint(display(), window, &hint);
            const XPtr<char> name(hint.res_name), cls(hint.res_class);
            if (!status || trap.failed() || !cls)
                return {};
            return cls.get();
        });
}

WindowType XDesktop::windowType(WindowId window) {
    const auto types = m_connection->longs(window, atom(AtomId::NetWmWindowType), XA_ATOM, 32);
    const std::pair<AtomId, WindowType> known[] = {
        {AtomId::NetWmWindowTypeNormal, WindowType::Normal},
        {AtomId::NetWmWindowTypeDialog, WindowType::Dialog},
        {AtomId::NetWmWindowTypeDock, WindowType::Dock},
        {AtomId::NetWmWindowTypeDesktop, WindowType::Desktop},
        {AtomId::NetWmWindowTypeToolbar, WindowType::Toolbar},
        {AtomId::NetWmWindowTypeMenu, WindowType::Menu},
        {AtomId::NetWmWindowTypeDropdownMenu, WindowType::Menu},
        {AtomId::NetWmWindowTypePopupMenu, WindowType::Menu},
        // A tooltip is a short-lived popup like a menu.
        {AtomId::NetWmWindowTypeTooltip, WindowType::Menu},
        {AtomId::NetWmWindowTypeUtility, WindowType::Utility},
        {AtomId::NetWmWindowTypeSplash, WindowType::Splash},
        {AtomId::NetWmWindowTypeNotification, WindowType::Notification},
    };
    // The list is in the client's order of preference; the first type known here counts.
    for (unsigned long type : types.value_or(std::vector<unsigned long>{}))
        for (const auto& [id, kind] : known)
            if (atom(id) == type)
                return kind;
    // Without a type, a window that is transient for another is a dialog.
    if (m_connection->longs(window, XA_WM_TRANSIENT_FOR, XA_WINDOW, 1))
        return WindowType::Dialog;
    return WindowType::Normal;
}

Rect XDesktop::windowRect(WindowId window) {
    const DesktopLook look(*this);
    if (window == root()) {
        const Size s = screenSize();
        return {0, 0, s.width, s.height};
    }
    const auto own = ownRect(window);
    if (!own)
        return {};
    const auto l = lineage(window);
    if (!l || l->topLevel != window)
        return *own;
    return withFrame(window, *own, withoutShadow(window, *own));
}

std::optional<Rect> XDesktop::ownRect(Window window) {
    const auto a = attributes(window);
    if (!a)
        return std::nullopt;
    const auto at = translate(window, root(), 0, 0);
    if (!at)
        return std::nullopt;
    // The window's own rectangle, its X border included (the border is part of the window).
    const int b = a->border_width;
    return Rect{at->x - b, at->y - b, at->x + a->width + b, at->y + a->height + b};
}

Rect XDesktop::withoutShadow(Window window, const Rect& outer) {
    // A window that draws its own frame (Chromium and GTK programs under a compositing window
    // manager) keeps an invisible shadow around it and says how wide: the shadow shows nothing
    // and lets clicks through, so the window is what lies inside it.
    const auto shadow = m_connection->longs(window, atom(AtomId::GtkFrameExtents), XA_CARDINAL, 4);
    if (!shadow || shadow->size() != 4)
        return outer;
    const auto& e = *shadow; // left, right, top, bottom
    const auto cut = [](unsigned long v) { return static_cast<int>(std::min(v, 4096ul)); };
    const Rect inner{outer.left + cut(e[0]), outer.top + cut(e[2]), outer.right - cut(e[1]),
                     outer.bottom - cut(e[3])};
    return inner.width() > 0 && inner.height() > 0 ? inner : outer;
}

Rect XDesktop::withFrame(Window window, const Rect& own, const Rect& shown) {
    // A managed window: the window manager's frame is part of the outer rectangle.
    if (auto extents = m_connection->longs(window, atom(AtomId::NetFrameExtents), XA_CARDINAL, 4);
        extents && extents->size() == 4) {
        const auto& e = *extents; // left, right, top, bottom
        return {shown.left - static_cast<int>(e[0]), shown.top - static_cast<int>(e[2]),
                shown.right + static_cast<int>(e[1]), shown.bottom + static_cast<int>(e[3])};
    }
    // A reparenting window manager that does not tell its frame sizes: measure the frame, as how
    // far it reaches past the window on each side. KWin wraps a window that draws its own frame
    // in a frame of exactly the window's size, shadow included: that frame adds nothing to what
    // shows.
    Window w = window;
    for (int depth = 0; depth < MaxTreeDepth; ++depth) {
        const auto t = tree(w);
        if (!t || t->parent == None)
            return shown;
        if (t->parent == root())
            break;
        w = t->parent;
    }
    if (w == window)
        return shown;
    const auto frame = attributes(w);
    if (!frame)
        return shown;
    const int fb = frame->border_width;
    const Rect outer{frame->x, frame->y, frame->x + frame->width + 2 * fb,
                     frame->y + frame->height + 2 * fb};
    return {shown.left - std::max(0, own.left - outer.left),
            shown.top - std::max(0, own.top - outer.top),
            shown.right + std::max(0, outer.right - own.right),
            shown.bottom + std::max(0, outer.bottom - own.bottom)};
}

bool XDesktop::isVisible(WindowId window) {
    const DesktopLook look(*this);
    if (window == root())
        return true;
    // A child shows while it and its ancestors up to its top-level window are mapped.
    Window w = window;
    for (int depth = 0; depth < MaxTreeDepth; ++depth) {
        const auto a = attributes(w);
        if (!a)
            return false;
        if (isTopLevel(w)) {
            // A minimised window counts as visible, as the window the user still has; a top-level
            // window that is withdrawn, or hidden on another workspace, does not.
            return a->map_state == IsViewable || isMinimised(w);
        }
        if (a->map_state == IsUnmapped)
            return false;
        const auto t = tree(w);
        if (!t || t->parent == None || t->parent == root())
            return false;
        w = t->parent;
    }
    return false;
}

bool XDesktop::isMinimised(WindowId window) {
    if (window == 0 || window == root())
        return false;
    if (auto state = m_connection->longs(window, atom(AtomId::NetWmState), XA_ATOM, 64)) {
        const Atom hidden = atom(AtomId::NetWmStateHidden);
        if (std::find(state->begin(), state->end(), hidden) != state->end())
            return true;
    }
    const auto wmState =
        m_connection->longs(window, atom(AtomId::WmState), atom(AtomId::WmState), 2);
    return wmState && !wmState->empty() &&
           static_cast<long>((*wmState)[0]) == IconicState; // from Xutil.h
}

WindowId XDesktop::parent(WindowId window) {
    const DesktopLook look(*this);
    if (window == 0 || window == root())
        return 0;
    const auto l = lineage(window);
    if (!l)
        return 0;
    if (l->topLevel == window)
        return root();
    const auto t = tree(window);
    return t ? t->parent : 0;
}

void XDesktop::collectDescendants(Window window, std::vector<WindowId>& out, int depth) {
    if (depth >= MaxTreeDepth)
        return;
    const auto t = tree(window);
    if (!t)
        return;
    // Front to back among siblings, each followed by its own descendants.
    for (auto it = t->children.rbegin(); it != t->children.rend(); ++it) {
        out.push_back(*it);
        collectDescendants(*it, out, depth + 1);
    }
}

std::vector<WindowId> XDesktop::descendants(WindowId window) {
    const DesktopLook look(*this);
    std::vector<WindowId> out;
    if (window == 0)
        return out;
    if (window != root()) {
        collectDescendants(window, out, 0);
        return out;
    }
    // The desktop's descendants are the top-level windows and theirs, not the frames around them.
    for (WindowId top : topLevelWindows()) {
        out.push_back(top);
        collectDescendants(top, out, 0);
    }
    return out;
}

WindowId XDesktop::windowAtPoint(Point screen) {
    const DesktopLook look(*this);
    const Size s = screenSize();
    if (screen.x < 0 || screen.y < 0 || screen.x >= s.width || screen.y >= s.height)
        return root();
    // Walk down through the mapped windows that hold the point, to the deepest.
    Window deepest = root();
    for (int depth = 0; depth < MaxTreeDepth; ++depth) {
        const auto at = translate(root(), deepest, screen.x, screen.y);
        if (!at || at->child == None)
            break;
        deepest = at->child;
    }
    if (deepest == root())
        return root();
    // A point on a frame's title bar or border belongs to the window inside the frame.
    const auto l = lineage(deepest);
    if (!l)
        return root();
    return l->inside ? deepest : l->topLevel;
}

WindowId XDesktop::findTopLevelWindow(const std::string& windowClass, const std::string& title) {
    const DesktopLook look(*this);
    for (WindowId id : topLevelWindows())
        if ((windowClass.empty() || this->windowClass(id) == windowClass) &&
            (title.empty() || windowTitle(id) == title))
            return id;
    return 0;
}

} // namespace spw::x11

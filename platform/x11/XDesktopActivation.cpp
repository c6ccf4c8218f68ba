// XDesktop changing windows: the foreground window, bringing a window to the front, moving and
// resizing.

#include "platform/x11/XDesktop.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace spw::x11 {

namespace {

// How long activation, moving and resizing wait for the window manager to carry them out.
constexpr auto WindowManagerPatience = std::chrono::milliseconds(1000);

// Repeats `done` until it answers true or the window manager had its time.
template <class Done> bool waitFor(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + WindowManagerPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

WindowId XDesktop::foregroundWindow() {
    const DesktopLook look(*this);
    if (m_connection->lost())
        return 0;
    if (m_connection->windowManagerCheck() != None) {
        const auto active =
            m_connection->longs(root(), atom(AtomId::NetActiveWindow), XA_WINDOW, 1);
        if (!active || active->empty() || (*active)[0] == None)
            return 0;
        return isWindow((*active)[0]) ? (*active)[0] : 0;
    }
    // Without a window manager the foreground window is the one with the keyboard focus.
    const Window focus = m_connection->answers().focus.answer(m_connection->looking(), 0, [&] {
        Window w = None;
        int revert = 0;
        m_connection->countRoundTrips();
        XGetInputFocus(display(), &w, &revert);
        return w;
    });
    if (focus == None || focus == PointerRoot || focus == root())
        return 0;
    const auto l = lineage(focus);
    return l ? l->topLevel : 0;
}

bool XDesktop::requestFront(WindowId child) {
    if (child == 0 || child == root() || m_connection->lost())
        return false;
    const LookPause pause(*m_connection);
    // A window inside another comes to the front with the top-level window that holds it.
    const auto l = lineage(child);
    if (!l)
        return false;
    const Window window = l->topLevel;
    if (m_connection->windowManagerCheck() != None &&
        m_connection->supports(AtomId::NetActiveWindow)) {
        // Source indication 2 (a pager) tells the window manager that the request comes from the
        // user's side, so focus-stealing prevention does not hold it back.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom(AtomId::NetActiveWindow);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        event.xclient.data.l[2] = static_cast<long>(foregroundWindow());
        ErrorTrap trap(*m_connection);
        XSendEvent(display(), root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(display());
        return !trap.failed();
    }
    // No window manager to ask: raise the window and give it the keyboard focus ourselves.
    ErrorTrap trap(*m_connection);
    XRaiseWindow(display(), window);
    XSetInputFocus(display(), window, RevertToParent, CurrentTime);
    XFlush(display());
    return !trap.failed();
}

bool XDesktop::bringToFront(WindowId child) {
    const LookPause pause(*m_connection);
    if (!requestFront(child))
        return false;
    if (m_connection->windowManagerCheck() == None)
        return true;
    const auto l = lineage(child);
    return l && waitFor([&] { return foregroundWindow() == l->topLevel; });
}

bool XDesktop::moveWindow(WindowId window, Point topLeft) {
    const LookPause pause(*m_connection);
    if (window == 0 || window == root() || m_connection->lost() || !attributes(window))
        return false;
    const Rect before = windowRect(window);
    if (before.left == topLeft.x && before.top == topLeft.y)
        return true;
    // With the usual north-west gravity a window manager puts the frame's corner where asked;
    // one that takes the request for the inside's corner is set right by a second request.
    const auto request = [&](Point corner) {
        ErrorTrap trap(*m_connection);
        XMoveWindow(display(), window, corner.x, corner.y);
        XFlush(display());
        return !trap.failed();
    };
    if (!request(topLeft))
        return false;
    waitFor([&] {
        const Rect now = windowRect(window);
        return now.width() == 0 || now.left != before.left || now.top != before.top;
    });
    const Rect after = windowRect(window);
    if (after.width() == 0)
        return false;
    const int dx = topLeft.x - after.left, dy = topLeft.y - after.top;
    if (dx != 0 || dy != 0) {
        if (!request({topLeft.x + dx, topLeft.y + dy}))
            return false;
        waitFor([&] {
            const Rect now = windowRect(window);
            return now.width() == 0 || (now.left == topLeft.x && now.top == topLeft.y);
        });
    }
    return isWindow(window);
}

bool XDesktop::resizeWindow(WindowId window, int width, int height) {
    const LookPause pause(*m_connection);
    if (window == 0 || window == root() || width < 1 || height < 1)
        return false;
    const auto a = attributes(window);
    if (!a)
        return false;
    // The window manager's frame and the border stay as they are; the inside takes the rest.
    const Rect outer = windowRect(window);
    const int innerWidth = std::max(1, width - (outer.width() - a->width));
    const int innerHeight = std::max(1, height - (outer.height() - a->height));
    {
        ErrorTrap trap(*m_connection);
        XResizeWindow(display(), window, static_cast<unsigned>(innerWidth),
                      static_cast<unsigned>(innerHeight));
        if (trap.failed())
            return false;
    }
    // The window manager carries the request out; wait for it so that the next look at the
    // window sees the new size. One that keeps the window's size (a maximised window, size
    // hints) is not an error: the window simply keeps it.
    waitFor([&] {
        const auto now = attributes(window);
        return !now || (now->width == innerWidth && now->height == innerHeight);
    });
    return isWindow(window);
}

} // namespace spw::x11

#include "app/X11WindowClass.h"

#include <QGuiApplication>

#include <utility>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

namespace spw {

void setX11WindowClass(WindowId window, const char* className) {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr || window == 0)
        return;
    std::string name(className);
    XClassHint hint;
    hint.res_name = name.data();
    hint.res_class = name.data();
    XSetClassHint(display, static_cast<Window>(window), &hint);
    // Sent before Qt maps the window on the same connection, so the window manager and every
    // other client see the class from the start.
    XFlush(display);
}

X11DestroyWatch::X11DestroyWatch(std::function<void(WindowId)> destroyed)
    : m_destroyed(std::move(destroyed)) {
    if (qGuiApp)
        qGuiApp->installNativeEventFilter(this);
}

X11DestroyWatch::~X11DestroyWatch() {
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

bool X11DestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || message == nullptr || !m_destroyed)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Qt selects structure notices on each of its windows, so a window's own destruction comes to
    // it as DestroyNotify. Qt still handles the event as usual.
    if ((event->response_type & 0x7F) == XCB_DESTROY_NOTIFY) {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (destroyed->window == destroyed->event)
            m_destroyed(static_cast<WindowId>(destroyed->window));
    }
    return false;
}

} // namespace spw

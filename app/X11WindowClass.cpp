#include "app/X11WindowClass.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

} // namespace spw

#pragma once

#include "platform/Desktop.h"

#include <QAbstractNativeEventFilter>

#include <functional>

namespace spw {

// Sets a native window's WM_CLASS (instance and class both `className`) on Qt's own connection to
// the X server. Qt gives every window of a program the same class; the bug-report window needs one
// of its own. Does nothing when Qt does not run on X11.
void setX11WindowClass(WindowId window, const char* className);

// Tells of each of the program's X windows that is destroyed, as Qt's connection hears it: also
// one that another client destroyed (xdotool windowclose, a window manager's kill), which Qt itself
// does not notice. Installed on the application while it exists.
class X11DestroyWatch : public QAbstractNativeEventFilter {
public:
    explicit X11DestroyWatch(std::function<void(WindowId window)> destroyed);
    ~X11DestroyWatch() override;
    X11DestroyWatch(const X11DestroyWatch&) = delete;
    X11DestroyWatch& operator=(const X11DestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(WindowId)> m_destroyed;
};

} // namespace spw

#pragma once

#include "platform/Desktop.h"

namespace spw {

// Sets a native window's WM_CLASS (instance and class both `className`) on Qt's own connection to
// the X server. Qt gives every window of a program the same class; the bug-report window needs one
// of its own. Does nothing when Qt does not run on X11.
void setX11WindowClass(WindowId window, const char* className);

} // namespace spw

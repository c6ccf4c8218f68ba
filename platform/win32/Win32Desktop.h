#pragma once

// The real desktop on Windows: the Desktop interface on the Win32 API (user32, gdi32, dwmapi).
// This header includes no Windows header, so the program and the tools can choose the desktop
// without seeing windows.h.

#include "platform/Desktop.h"

#include <cstdint>
#include <memory>

namespace spw {

struct Win32Options {
    // Show the core's message boxes as Windows message boxes. Off (command-line tools, tests),
    // they go to the standard error stream until a GUI installs its own hook.
    bool messageBoxes = true;
};

class Win32Desktop : public Desktop {
public:
    // The button presses this layer has sent so far.
    virtual std::uint64_t pressesSent() const = 0;
    // Releases every mouse button and key that this layer pressed and has not released yet, so
    // that nothing is left held when the program ends in the middle of a click. The layer does
    // this itself when it goes.
    virtual void releaseHeldInput() = 0;
};

// The desktop of the session this process runs in. It makes the process per-monitor DPI aware
// first, so that every coordinate it answers is a physical pixel.
std::unique_ptr<Win32Desktop> openWin32Desktop(const Win32Options& options = {});

} // namespace spw

#pragma once

// The real desktop on Windows: the Desktop interface on the Win32 API (user32, gdi32, dwmapi).
// This header includes no Windows header, so the program and the tools can choose the desktop
// without seeing windows.h.

#include "platform/Desktop.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace spw {

struct Win32Options {
    // Show the core's message boxes as Windows message boxes. Off (command-line tools, tests),
    // they go to the standard error stream until a GUI installs its own hook.
    bool messageBoxes = true;
};

class Win32Desktop : public Desktop {
public:
    // The click guard. Once a source of the game's window is set, a button press is sent only
    // where the pointer is inside that window's visible rectangle and the window under the pointer
    // belongs to it; a refused press is counted, and its release is dropped with it. A source that
    // answers 0 (no game window) refuses every press. Without a source every press is sent.
    virtual void guardClicks(std::function<WindowId()> gameWindow) = 0;
    virtual std::uint64_t refusedClicks() const = 0;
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

#pragma once

// The real desktop: the Desktop interface on an X server (Xlib, MIT-SHM, XTest, EWMH). This header
// includes no X11 header, so the program and the tools can choose the desktop without seeing Xlib.

#include "platform/Desktop.h"

#include <cstdint>
#include <memory>
#include <string>

namespace spw {

struct X11Options {
    // Grab through MIT-SHM where the server offers it; off, every grab goes through XGetImage.
    bool sharedMemory = true;
    // Tell which parts of the screen changed through DAMAGE where the server offers it; off (or
    // without it), screenChanged answers true for every rectangle.
    bool screenChanges = true;
};

class X11Desktop : public Desktop {
public:
    // Whether grabs go through MIT-SHM at the moment (false when it was turned off, the server
    // lacks it or refused to share memory with this process).
    virtual bool usesSharedMemory() const = 0;
    // Whether the server went away. Every window then answers as gone, grabs fail and input goes
    // nowhere; the program can tell the user and end.
    virtual bool connectionLost() const = 0;
    // How many times this desktop has waited for an answer of the X server so far (a request with
    // a reply, or a wait for the server to catch up); the difference over a step is what the step
    // costs in round trips.
    virtual std::uint64_t roundTrips() const = 0;
    // Releases every mouse button and key that this layer pressed and has not released yet, so
    // that nothing is left held when the program ends in the middle of a click. The layer does
    // this itself when it goes.
    virtual void releaseHeldInput() = 0;
};

// Connects to the display (the DISPLAY variable when null). Null, with the reason in `error`, when
// there is no server to connect to or it lacks the XTEST extension that input needs.
std::unique_ptr<X11Desktop> openX11Desktop(const char* display, std::string& error,
                                           const X11Options& options = {});

} // namespace spw

#pragma once

// Which desktop the program runs on, for the few things the window does differently on the
// desktop portal of a Wayland session: the portal's own status notes, the click guard's rectangle
// and the safe stand-in for the hold-to-stop rule (the user moving the mouse stops automatic play).

#include "platform/Geometry.h"

#include <string>

namespace spw {

class PortalDesktop;

// The portal desktop the program runs on, or null (X11).
PortalDesktop* portalDesktop();
void setPortalDesktop(PortalDesktop* desktop);

// What one monitor tick learns from the portal.
struct PortalTick {
    std::string note;      // what the status line says about the portal (empty: nothing)
    bool stopPlay = false; // automatic play must stop
    std::string stopReason;
};

// Keeps the click guard on the game's rectangle and tells what the window should say and do; on
// X11 it answers an empty tick.
PortalTick portalTick(const Rect& gameAreaOnScreen, bool autoPlayOn);

} // namespace spw

#pragma once

// Which desktop the program runs on, for the few things the window does differently on the
// desktop portal of a Wayland session: the portal's own status notes, the click guard's rectangle
// and the safe stand-in for the hold-to-stop rule (the user moving the mouse stops automatic play).

#include "platform/Geometry.h"

#include <functional>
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

// On the portal, every press of the program's clicks first asks `gameArea` where the located game
// is, and is sent only inside it; an empty function takes the guard's source away (no clicks).
void guardPortalClicks(std::function<Rect()> gameArea);

// Tells what the window should say and do; on X11 it answers an empty tick.
PortalTick portalTick(bool autoPlayOn);

} // namespace spw

#include "app/DesktopBackend.h"

#include "platform/portal/PortalDesktop.h"

#include <cstdint>

namespace spw {

namespace {

struct BackendState {
    PortalDesktop* portal = nullptr;
    std::uint64_t userMovesSeen = 0;
};
BackendState g_backend;

} // namespace

PortalDesktop* portalDesktop() {
    return g_backend.portal;
}

void setPortalDesktop(PortalDesktop* desktop) {
    g_backend = {};
    g_backend.portal = desktop;
}

PortalTick portalTick(const Rect& gameAreaOnScreen, bool autoPlayOn) {
    PortalTick tick;
    PortalDesktop* portal = g_backend.portal;
    if (portal == nullptr)
        return tick;
    portal->setClickGuard(gameAreaOnScreen);
    tick.note = portal->statusNote();
    const std::uint64_t moves = portal->userPointerMoves();
    const bool moved = moves != g_backend.userMovesSeen;
    g_backend.userMovesSeen = moves;
    if (!autoPlayOn)
        return tick;
    if (portal->sessionState() != PortalState::Active) {
        tick.stopPlay = true;
        tick.stopReason = tick.note;
    } else if (moved) {
        // Wayland does not tell whether a button is held, so the hold that stops automatic play
        // elsewhere is the user moving the mouse here.
        tick.stopPlay = true;
        tick.stopReason = "automatic play stopped: the mouse was moved";
    }
    return tick;
}

} // namespace spw

#include "app/DesktopBackend.h"

#include "platform/portal/PortalDesktop.h"

#include <cstdint>

namespace spw {

namespace {

// The user's pointer moves in this long after automatic play was switched on still belong to
// switching it on (the click on AutoPlay, the hand leaving the mouse).
constexpr std::uint32_t SwitchOnGraceMs = 1000;

struct BackendState {
    PortalDesktop* portal = nullptr;
    std::uint64_t userMovesSeen = 0;
    bool autoPlayWasOn = false;
    std::uint32_t switchedOnAt = 0;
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

void guardPortalClicks(std::function<Rect()> gameArea) {
    if (g_backend.portal != nullptr)
        g_backend.portal->setClickGuard(std::move(gameArea));
}

PortalTick portalTick(bool autoPlayOn) {
    PortalTick tick;
    PortalDesktop* portal = g_backend.portal;
    if (portal == nullptr)
        return tick;
    tick.note = portal->statusNote();
    const std::uint32_t now = portal->tickCount();
    if (autoPlayOn && !g_backend.autoPlayWasOn)
        g_backend.switchedOnAt = now;
    g_backend.autoPlayWasOn = autoPlayOn;
    const std::uint64_t moves = portal->userPointerMoves();
    const bool counting = autoPlayOn && now - g_backend.switchedOnAt >= SwitchOnGraceMs;
    const bool moved = counting && moves != g_backend.userMovesSeen;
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

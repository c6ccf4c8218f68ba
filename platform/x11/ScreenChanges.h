#pragma once

#include "platform/Geometry.h"
#include "platform/x11/XConnection.h"

#include <X11/extensions/Xdamage.h>

#include <memory>
#include <optional>

namespace spw::x11 {

// What changed on the screen, told by the DAMAGE extension: one damage object on the root window
// collects every drawing anywhere on the screen (into any window, a window mapped, moved or
// uncovered), and each question takes what collected since the previous one. Without the
// extension, or once the connection is lost, every question answers "changed".
class ScreenChanges {
public:
    // Off: watches nothing, and every question answers "changed".
    ScreenChanges(std::shared_ptr<XConnection> connection, bool on);
    ~ScreenChanges();
    ScreenChanges(const ScreenChanges&) = delete;
    ScreenChanges& operator=(const ScreenChanges&) = delete;

    bool watching() const { return m_damage != None; }
    // Whether anything drawn since the previous question touches the rectangle (right and bottom
    // inclusive). The first question, and one about another rectangle than the previous, answer
    // true: what was drawn outside the previous rectangle is not kept.
    bool changed(const Rect& inclusive);

private:
    std::shared_ptr<XConnection> m_connection;
    int m_eventBase = 0;
    Damage m_damage = None;
    // The server-side region each question takes the collected drawing into.
    XserverRegion m_parts = None;
    std::optional<Rect> m_asked;
};

} // namespace spw::x11

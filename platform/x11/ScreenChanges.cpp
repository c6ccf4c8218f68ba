#include "platform/x11/ScreenChanges.h"

#include <X11/extensions/Xfixes.h>

namespace spw::x11 {

ScreenChanges::ScreenChanges(std::shared_ptr<XConnection> connection, bool on)
    : m_connection(std::move(connection)) {
    Display* d = m_connection->display();
    int errorBase = 0, fixesEvents = 0, fixesErrors = 0;
    if (!on || m_connection->lost() || !XDamageQueryExtension(d, &m_eventBase, &errorBase) ||
        !XFixesQueryExtension(d, &fixesEvents, &fixesErrors))
        return;
    // The versions this client speaks have to be announced before the requests are used.
    int major = 1, minor = 1;
    if (!XDamageQueryVersion(d, &major, &minor))
        return;
    major = 2;
    minor = 0;
    if (!XFixesQueryVersion(d, &major, &minor) || major < 2)
        return;
    ErrorTrap trap(*m_connection);
    // Non-empty: one event when drawing starts to collect, none while it goes on. The events are
    // only thrown away (the questions fetch the region itself), so they must stay few.
    m_damage = XDamageCreate(d, m_connection->root(), XDamageReportNonEmpty);
    m_parts = XFixesCreateRegion(d, nullptr, 0);
    if (trap.failed()) {
        m_damage = None;
        m_parts = None;
    }
}

ScreenChanges::~ScreenChanges() {
    if (m_damage == None || m_connection->lost())
        return;
    ErrorTrap trap(*m_connection);
    XDamageDestroy(m_connection->display(), m_damage);
    XFixesDestroyRegion(m_connection->display(), m_parts);
    trap.failed();
}

bool ScreenChanges::changed(const Rect& inclusive) {
    if (m_damage == None || m_connection->lost())
        return true;
    Display* d = m_connection->display();
    XEvent event;
    while (XCheckTypedEvent(d, m_eventBase + XDamageNotify, &event)) {
    }
    ErrorTrap trap(*m_connection);
    XDamageSubtract(d, m_damage, None, m_parts);
    int count = 0;
    m_connection->countRoundTrips();
    XRectangle* parts = XFixesFetchRegion(d, m_parts, &count);
    const XPtr<XRectangle> owned(parts);
    if (trap.failed() || (parts == nullptr && count != 0))
        return true;

    const bool sameRect = m_asked == inclusive;
    m_asked = inclusive;
    if (!sameRect)
        return true;
    for (int i = 0; i < count; ++i) {
        const XRectangle& r = parts[i];
        if (r.x <= inclusive.right && r.x + r.width > inclusive.left && r.y <= inclusive.bottom &&
            r.y + r.height > inclusive.top)
            return true;
    }
    return false;
}

} // namespace spw::x11

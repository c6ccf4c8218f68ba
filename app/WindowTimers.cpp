#include "app/WindowTimers.h"

#include "platform/Desktop.h"

#include <QTimer>

#include <limits>

namespace spw {

WindowTimers::WindowTimers(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)) {}

WindowTimers::~WindowTimers() = default;

void WindowTimers::start(int id, std::uint32_t milliseconds) {
    Entry& entry = m_running[id];
    entry.period = milliseconds;
    if (m_clocked) {
        entry.timer.reset();
        entry.started = desktop().tickCount();
        return;
    }
    if (!entry.timer) {
        entry.timer = std::make_unique<QTimer>();
        connect(entry.timer.get(), &QTimer::timeout, this, [this, id] { m_handler(id); });
    }
    const auto limit = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    entry.timer->start(static_cast<int>(std::min(milliseconds, limit)));
}

void WindowTimers::stop(int id) {
    // The entry may be the one whose tick is running: the QTimer goes with it, which Qt allows
    // from inside its own timeout.
    if (auto found = m_running.find(id); found != m_running.end()) {
        if (QTimer* timer = found->second.timer.release()) {
            timer->stop();
            timer->disconnect();
            timer->deleteLater();
        }
        m_running.erase(found);
    }
}

bool WindowTimers::isActive(int id) const {
    return m_running.count(id) != 0;
}

std::uint32_t WindowTimers::interval(int id) const {
    const auto found = m_running.find(id);
    return found == m_running.end() ? 0 : found->second.period;
}

void WindowTimers::setClocked(bool clocked) {
    m_clocked = clocked;
    std::map<int, std::uint32_t> periods;
    for (const auto& [id, entry] : m_running)
        periods[id] = entry.period;
    for (const auto& [id, period] : periods) {
        stop(id);
        start(id, period);
    }
}

std::optional<WindowTimers::Due> WindowTimers::nextDue() const {
    if (!m_clocked)
        return std::nullopt;
    const std::uint32_t now = desktop().tickCount();
    std::optional<Due> next;
    std::uint32_t soonest = 0;
    for (const auto& [id, entry] : m_running) {
        // Unsigned arithmetic: the time left, or 0 for an overdue timer.
        const std::uint32_t elapsed = now - entry.started;
        const std::uint32_t left = elapsed >= entry.period ? 0 : entry.period - elapsed;
        if (!next || left < soonest) {
            next = Due{id, now + left};
            soonest = left;
        }
    }
    return next;
}

void WindowTimers::fire(int id) {
    auto found = m_running.find(id);
    if (found == m_running.end())
        return;
    found->second.started = desktop().tickCount();
    m_handler(id);
}

} // namespace spw

#include "game/TimedAutoPlayHost.h"

#include "play/Modes.h"

namespace spw {

void TimedAutoPlayHost::toggleAutoPlay() {
    if (!m_on && !m_screen.Locate())
        return;
    m_on = !m_on;
    setAutoPlayOn(m_on);
    if (m_on)
        startPlayTimer(PlayTimer::AutoPlay, FirstAutoPlayTick);
    else
        stopPlayTimer(PlayTimer::AutoPlay);
}

void TimedAutoPlayHost::actionsSeen(const std::string& actions) {
    if (onActions)
        onActions(actions);
}

void TimedAutoPlayHost::startPlayTimer(PlayTimer timer, std::uint32_t ms) {
    if (timer == PlayTimer::PlayWait && onEngineWait)
        onEngineWait();
    m_timers[index(timer)] = Timer{m_desktop.tickCount() + ms, ms};
}

bool TimedAutoPlayHost::runNextTimer(AutoPlayTick& tick) {
    std::optional<PlayTimer> next;
    for (PlayTimer t : {PlayTimer::PlayWait, PlayTimer::AutoPlay}) {
        const auto& timer = m_timers[index(t)];
        if (timer &&
            (!next || static_cast<std::int32_t>(timer->due - m_timers[index(*next)]->due) < 0))
            next = t;
    }
    if (!next)
        return false;
    waitUntil(m_timers[index(*next)]->due);
    // A timer goes on ticking until its tick stops it.
    Timer& timer = *m_timers[index(*next)];
    timer.due = m_desktop.tickCount() + timer.period;
    if (*next == PlayTimer::AutoPlay) {
        tick.onAutoPlayTimer();
    } else {
        beforePlayWait();
        tick.onPlayWaitTimer();
    }
    return true;
}

} // namespace spw

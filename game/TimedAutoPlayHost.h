#pragma once

// An owner of the automatic-play tick that has no window (the soak, the live player): the switch
// and the tick's two timers, kept on the desktop's clock as the main window keeps its own. How the
// time passes until the next timer is due is the owner's: the soak moves its simulated clock on,
// the live player waits. Nobody holds the mouse button for these owners, so the hold-to-stop rule
// has nothing to do, and there is no play hint.

#include "game/AutoPlayTick.h"
#include "game/GameScreen.h"
#include "platform/Desktop.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace spw {

class TimedAutoPlayHost : public AutoPlayHost {
public:
    static constexpr std::uint32_t FirstAutoPlayTick = 500;

    TimedAutoPlayHost(Desktop& desktop, GameScreen& screen)
        : m_desktop(desktop), m_screen(screen) {}

    // Every action string a step sees; every wait for the engine.
    std::function<void(const std::string&)> onActions;
    std::function<void()> onEngineWait;

    bool autoPlayOn() const override { return m_on; }
    bool playHintMode() const override { return false; }
    std::uint32_t playHintStartTick() const override { return 0; }
    // Switching on locates the game first and does nothing where it is not found.
    void toggleAutoPlay() override;
    void actionsSeen(const std::string& actions) override;
    void holdToStop() override {}
    void startPlayTimer(PlayTimer timer, std::uint32_t ms) override;
    void stopPlayTimer(PlayTimer timer) override { m_timers[index(timer)].reset(); }

    // Lets the time pass until the next timer is due and runs its tick; false when no timer runs.
    bool runNextTimer(AutoPlayTick& tick);

protected:
    // Lets the time pass until the desktop's clock reads `due` (already past: at once).
    virtual void waitUntil(std::uint32_t due) = 0;
    // Just before the play-wait timer's tick asks the engine.
    virtual void beforePlayWait() {}

private:
    struct Timer {
        std::uint32_t due;
        std::uint32_t period;
    };
    static std::size_t index(PlayTimer timer) { return timer == PlayTimer::AutoPlay ? 0 : 1; }

    Desktop& m_desktop;
    GameScreen& m_screen;
    bool m_on = false;
    std::array<std::optional<Timer>, 2> m_timers;
};

} // namespace spw

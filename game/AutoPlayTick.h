#pragma once

// The automatic-play tick: what the automatic-play timer and the wait for the engine do at each
// tick, for whoever owns the timers (the main window, the soak). One step looks at the game, the
// engine answers, and its answer is clicked; the rules that end automatic play on their own live
// here too (a game window gone, a finished game while new games are not wanted, the end of a play
// hint).

#include "play/Engine.h"

#include <cstdint>
#include <string>

namespace spw {

// What the tick asks of the game and of the move engine.
class AutoPlayGame {
public:
    virtual ~AutoPlayGame() = default;
    virtual bool IsWindowFound() = 0;
    // The screen action string: always 24 characters, blank when the game was not located.
    virtual std::string Step() = 0;
    virtual bool PlayActions(const ActionList& codes) = 0;
    virtual ActionList nextMove(const std::string& actions) = 0;
    virtual bool engineBusy() = 0;
    virtual ChosenPoints chosenPoints() const = 0;
};

// The two timers the tick runs on.
enum class PlayTimer { AutoPlay, PlayWait };

// What the tick asks of its owner: the mode, the timers, the switch and what the user sees.
class AutoPlayHost {
public:
    virtual ~AutoPlayHost() = default;
    virtual bool autoPlayOn() const = 0;
    virtual bool playHintMode() const = 0;
    // When Play Hint was last pressed.
    virtual std::uint32_t playHintStartTick() const = 0;
    // Switches automatic play off (or on); every stop of the tick's own goes through it.
    virtual void toggleAutoPlay() = 0;
    // Every action string an automatic-play step sees: statistics and the action string shown.
    virtual void actionsSeen(const std::string& actions) = 0;
    // The user's own stop rule (holding the mouse button still), at every automatic-play tick.
    virtual void holdToStop() = 0;
    // Starting a running timer restarts it with the new period.
    virtual void startPlayTimer(PlayTimer timer, std::uint32_t ms) = 0;
    virtual void stopPlayTimer(PlayTimer timer) = 0;
};

// The engine's background answer has a first point to click.
bool chosenPointSet(const ChosenPoints& points);

// The pause between automatic-play ticks at the configured play speed.
std::uint32_t playPeriod();

class AutoPlayTick {
public:
    static constexpr std::uint32_t EnginePollPeriod = 20;
    // A play hint that finds nothing to do gives up after this long.
    static constexpr std::uint32_t PlayHintTimeout = 3000;

    AutoPlayTick(AutoPlayGame& game, AutoPlayHost& host) : m_game(game), m_host(host) {}

    // The automatic-play timer's tick: a step unless one still waits for the engine, then the
    // stop rules, then the timer again while automatic play is on.
    void onAutoPlayTimer();
    // One step: look, keep the statistics, the play-again rule, ask the engine, click its answer,
    // the end of a play hint. Waits for the engine on the play-wait timer when it is busy.
    void autoPlayStep();
    // The play-wait timer's tick: nothing while the engine is busy; then its chosen points are
    // clicked and the automatic-play timer goes on.
    void onPlayWaitTimer();

    // No step is waiting for the engine.
    bool stepReady() const { return m_stepReady; }
    // Ready for a step again, as at the start.
    void reset() { m_stepReady = true; }

private:
    AutoPlayGame& m_game;
    AutoPlayHost& m_host;
    bool m_stepReady = true;
};

} // namespace spw

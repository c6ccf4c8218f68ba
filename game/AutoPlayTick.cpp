#include "game/AutoPlayTick.h"

#include "platform/Desktop.h"
#include "play/Actions.h"
#include "settings/Settings.h"

namespace spw {

namespace {

constexpr std::uint32_t PlaySpeedUnit = 301;

} // namespace

bool chosenPointSet(const ChosenPoints& points) {
    return points.point0.x > -1 && points.point0.y > -1;
}

std::uint32_t playPeriod() {
    return static_cast<std::uint32_t>(settings().playSpeed) * PlaySpeedUnit;
}

void AutoPlayTick::onAutoPlayTimer() {
    m_host.stopPlayTimer(PlayTimer::AutoPlay);
    if (m_stepReady)
        autoPlayStep();
    // A game window that went away ends automatic play (if the step has not already).
    if (!m_game.IsWindowFound() && m_host.autoPlayOn())
        m_host.toggleAutoPlay();
    m_host.holdToStop();
    if (m_host.autoPlayOn())
        m_host.startPlayTimer(PlayTimer::AutoPlay, playPeriod());
}

void AutoPlayTick::autoPlayStep() {
    const std::string actions = m_game.Step();
    m_host.actionsSeen(actions);

    // A finished game (the machine's green button or the play-again button offered) ends
    // automatic play unless new games are wanted.
    if (!settings().alwaysPlayAgain &&
        (SpotOffered(actions, PlayAgainSpot) || SpotOffered(actions, GreenButtonSpot))) {
        m_host.toggleAutoPlay();
        return;
    }

    m_stepReady = false;
    const ActionList answer = m_game.nextMove(actions);
    if (m_game.engineBusy()) {
        m_host.startPlayTimer(PlayTimer::PlayWait, EnginePollPeriod);
        return;
    }
    m_stepReady = m_game.PlayActions(answer);
    // The clicks pumped the event queue: the user may have switched automatic play off meanwhile.
    if (m_host.playHintMode() && m_host.autoPlayOn() &&
        (!answer.empty() || desktop().tickCount() - m_host.playHintStartTick() >= PlayHintTimeout))
        m_host.toggleAutoPlay();
}

void AutoPlayTick::onPlayWaitTimer() {
    if (m_game.engineBusy())
        return;
    m_host.stopPlayTimer(PlayTimer::PlayWait);
    // The step refreshes the spot rectangles and the pictures; its string is not needed.
    m_game.Step();
    if (chosenPointSet(m_game.chosenPoints())) {
        if (m_host.autoPlayOn())
            m_game.PlayActions({ACTION_CHOSEN_POINTS});
        if (m_host.playHintMode() && m_host.autoPlayOn())
            m_host.toggleAutoPlay();
    }
    m_stepReady = true;
    if (m_host.autoPlayOn())
        m_host.startPlayTimer(PlayTimer::AutoPlay, playPeriod());
}

} // namespace spw

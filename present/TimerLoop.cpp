// The main window's timers and play modes: monitoring, automatic play, Show Hint and Play Hint,
// the play-time limit, the clock, keeping the game in front, and the waits for the engine.

#include "present/MainWindowCore.h"

#include "locate/WindowDiscovery.h"
#include "platform/Desktop.h"
#include "play/MouseInput.h"
#include "present/StatusAdvice.h"
#include "settings/Settings.h"

#include <cstdio>
#include <ctime>

namespace spw {

namespace {

constexpr std::uint32_t MonitorPeriod = 500;
constexpr std::uint32_t FirstAutoPlayTick = 500;
constexpr std::uint32_t ClockPeriod = 1000;
constexpr std::uint32_t KeepFocusPeriod = 500;
constexpr std::uint32_t KeepFocusGrace = 3000;
// Holding the button still for this long stops automatic play.
constexpr std::uint32_t HoldToStopTime = 3000;
constexpr float HoldStillDistance = 15.0f;
// Switching automatic play on moves the pointer off the AutoPlay button, so that the hold rule
// does not see the click that started it as a hold.
constexpr int CursorLiftOnStart = 25;

// How long the answer to a command that could not run stays on the status line.
constexpr std::uint32_t FeedbackTime = 3000;
// From this long without the game located during automatic play, the status line counts.
constexpr std::uint32_t LongSearch = 60'000;

// The play-time limits by the "PlayTime:" setting: 1, 2, 4, 8, 16 and 24 hours; 6 is none.
constexpr std::uint32_t PlayTimeLimits[] = {3'600'000,  7'200'000,  14'400'000,
                                            28'800'000, 57'600'000, 86'400'000};
constexpr int NoPlayTimeLimit = 6;

// The elapsed time shown as a time of day: 25 hours read 01:00:00.
std::string elapsedAsTimeOfDay(std::time_t elapsed) {
    constexpr std::time_t Day = 86'400;
    const auto seconds = static_cast<long long>(((elapsed % Day) + Day) % Day);
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

} // namespace

void MainWindowCore::setModes(bool autoPlayOn, bool playHintMode) {
    m_autoPlayOn = autoPlayOn;
    m_playHintMode = playHintMode;
    m_game->publishModes(m_autoPlayOn, m_playHintMode);
}

void MainWindowCore::setStatus(const std::string& text, const std::string& detail) {
    // The tool tip says what to do next: location's whole sentence where it has one.
    m_view.setSlotToolTip(0, detail.empty() ? statusAdvice(text) : detail);
    m_view.setSlotText(0, text);
}

void MainWindowCore::tellNotLocated() {
    m_feedback = "Game not located yet";
    m_feedbackUntil = desktop().tickCount() + FeedbackTime;
    setStatus(m_feedback);
}

std::string MainWindowCore::searchingStatus() {
    std::string note = m_game->locationNote();
    if (m_autoPlayOn && m_notLocatedSince) {
        const std::uint32_t lost = desktop().tickCount() - *m_notLocatedSince;
        if (lost >= LongSearch) {
            const std::string since = "Game not located for " + std::to_string(lost / 1000) + " s";
            return note.empty() ? since : since + ": " + note;
        }
    }
    if (!note.empty())
        return note;
    return m_game->zoomResetPending() ? "searching for game area" : "Searching for game area";
}

// --- the three commands
// ---------------------------------------------------------------------------

void MainWindowCore::toggleAutoPlay() {
    if (!m_autoPlayOn && !m_game->Locate()) {
        // A switch-on that fails leaves no play-hint request behind for the next one.
        if (m_playHintMode)
            setModes(false, false);
        tellNotLocated();
        return;
    }
    const bool on = !m_autoPlayOn;
    setModes(on, on && m_playHintMode);

    Desktop& d = desktop();
    if (on) {
        if (!m_playHintMode) {
            const Point cursor = d.cursorPos();
            d.setCursorPos({cursor.x, cursor.y - CursorLiftOnStart});
        }
        m_view.startTimer(TIMER_AUTOPLAY, FirstAutoPlayTick);
        armPlayTimer();
        m_autoPlayStart = d.calendarTime();
        m_view.startTimer(TIMER_CLOCK, ClockPeriod);
    } else {
        m_view.stopTimer(TIMER_AUTOPLAY);
        m_view.stopTimer(TIMER_PLAY_TIME);
        m_view.stopTimer(TIMER_CLOCK);
    }
    // Stopped because the game's window went: the status line says so until the game is back.
    m_autoPlayStoppedByLoss = !on && !m_game->IsWindowFound();

    Settings& values = settings();
    if (values.playTime < NoPlayTimeLimit && !values.alwaysPlayAgain)
        values.alwaysPlayAgain = true;

    if (on) {
        if (!m_game->IsGameForeground())
            m_game->BringGameToFront();
        m_view.startTimer(TIMER_KEEP_FOCUS, KeepFocusPeriod);
    } else {
        m_view.stopTimer(TIMER_KEEP_FOCUS);
    }
    showButtons();
}

void MainWindowCore::armPlayTimer() {
    const int playTime = settings().playTime;
    if (playTime >= 0 && playTime < NoPlayTimeLimit)
        m_view.startTimer(TIMER_PLAY_TIME, PlayTimeLimits[playTime]);
    else if (playTime == NoPlayTimeLimit)
        m_view.stopTimer(TIMER_PLAY_TIME);
}

void MainWindowCore::onShowHint() {
    if (!m_game->IsLocated() || m_autoPlayOn || !stepReady())
        return;
    const std::string actions = m_game->Step();
    m_panel.setActionString(actions);
    updateStatistics(actions);
    const ActionList answer = m_game->nextMove(actions);
    if (m_game->engineBusy())
        m_view.startTimer(TIMER_HINT_WAIT, AutoPlayTick::EnginePollPeriod);
    else
        m_panel.showActions(answer);
}

void MainWindowCore::onPlayHint() {
    if (!m_autoPlayOn && !m_game->IsLocated())
        tellNotLocated();
    if (!m_game->IsLocated() || m_autoPlayOn || !stepReady())
        return;
    m_playHintStartTick = desktop().tickCount();
    setModes(m_autoPlayOn, true);
    toggleAutoPlay();
}

// --- the timers
// -----------------------------------------------------------------------------------

void MainWindowCore::onTimer(int id) {
    switch (id) {
    case TIMER_TRAY_HIDE:
        m_view.stopTimer(id);
        m_view.hideToTray();
        break;

    case TIMER_MONITOR:
        onMonitorTimer();
        break;

    case TIMER_AUTOPLAY:
        m_autoPlay.onAutoPlayTimer();
        break;

    case TIMER_PLAY_TIME:
        m_view.stopTimer(id);
        // In memory only: the settings file keeps the user's choice.
        settings().alwaysPlayAgain = false;
        break;

    case TIMER_CLOCK:
        if (m_clockEnabled)
            m_view.setSlotText(1, elapsedAsTimeOfDay(desktop().calendarTime() - m_autoPlayStart));
        break;

    case TIMER_CLOCK_ENABLE:
        m_view.stopTimer(id);
        m_clockEnabled = true;
        break;

    case TIMER_KEEP_FOCUS:
        onKeepFocusTimer();
        break;

    case TIMER_HINT_WAIT:
        onHintWaitTimer();
        break;

    case TIMER_PLAY_WAIT:
        m_autoPlay.onPlayWaitTimer();
        break;

    default:
        break;
    }
}

void MainWindowCore::onMonitorTimer() {
    m_view.stopTimer(TIMER_MONITOR);
    // The tick's questions to the desktop (the game window, the mouse) are each asked once.
    const DesktopLook look(desktop());
    // While the user writes a bug report the program holds still.
    if (!m_view.bugReportOpen()) {
        const std::uint32_t now = desktop().tickCount();
        // On the desktop portal the session's end or the user's hand on the mouse stops
        // automatic play.
        const DesktopNote portal = m_view.desktopNote(m_autoPlayOn);
        if (portal.stopPlay) {
            toggleAutoPlay();
            m_feedback = portal.stopReason;
            m_feedbackUntil = now + FeedbackTime;
            setStatus(m_feedback);
        }
        m_portalNote = portal.note;
        if (m_game->IsLocated() || m_game->Locate()) {
            m_notLocatedSince.reset();
            m_feedback.clear();
            m_autoPlayStoppedByLoss = false;
            monitorTick();
        } else {
            showNotLocated(now);
        }
    }
    m_view.startTimer(TIMER_MONITOR, MonitorPeriod);
}

void MainWindowCore::showNotLocated(std::uint32_t now) {
    if (!m_notLocatedSince)
        m_notLocatedSince = now;
    if (!m_feedback.empty() && static_cast<std::int32_t>(m_feedbackUntil - now) > 0)
        setStatus(m_feedback);
    else if (!m_portalNote.empty())
        setStatus(m_portalNote);
    else if (!m_game->IsWindowFound() && m_autoPlayStoppedByLoss)
        setStatus(AutoPlayStoppedNote);
    else if (!m_game->IsWindowFound())
        setStatus(InWaylandSession() && !m_view.onDesktopPortal() ? std::string(WaylandBrowserNote)
                                                                  : "Game Not Found");
    else if (!m_game->IsLocated())
        setStatus(searchingStatus(), m_game->locationNoteDetail());
}

void MainWindowCore::onKeepFocusTimer() {
    m_view.stopTimer(TIMER_KEEP_FOCUS);
    if (m_game->IsGameForeground() || IsPrimaryButtonDown()) {
        m_view.startTimer(TIMER_KEEP_FOCUS, KeepFocusPeriod);
    } else if (m_refocusPending) {
        m_game->BringGameToFront();
        m_refocusPending = false;
        m_view.startTimer(TIMER_KEEP_FOCUS, KeepFocusPeriod);
    } else {
        // Give the user a moment in the other window before taking the focus back.
        m_refocusPending = true;
        m_view.startTimer(TIMER_KEEP_FOCUS, KeepFocusGrace);
    }
}

void MainWindowCore::onHintWaitTimer() {
    if (m_game->engineBusy())
        return;
    m_view.stopTimer(TIMER_HINT_WAIT);
    const std::string actions = m_game->Step();
    if (chosenPointSet(m_game->chosenPoints())) {
        m_panel.setActionString(actions);
        m_panel.showActions({ACTION_CHOSEN_POINTS});
    }
}

void MainWindowCore::monitorTick() {
    if (!m_autoPlayOn) {
        const std::string actions = m_game->Step();
        updateStatistics(actions);
        m_panel.setActionString(actions);
        if (settings().alwaysHint)
            m_panel.showActions(m_game->nextMove(actions));
    }
    // What location has to say (the game partly off the screen) matters more than the mode.
    if (const std::string note = m_game->locationNote(); !note.empty())
        setStatus(note);
    else if (m_autoPlayOn && desktop().frontRefused() && !m_game->IsGameForeground())
        setStatus(FrontRefusedNote);
    else if (m_game->engineBusy())
        setStatus("Thinking...");
    else if (m_autoPlayOn)
        setStatus("Playing...");
    else
        setStatus("Monitoring game...");
}

void MainWindowCore::autoPlayStep() {
    m_autoPlay.autoPlayStep();
}

void MainWindowCore::actionsSeen(const std::string& actions) {
    updateStatistics(actions);
    m_panel.setActionString(actions);
}

void MainWindowCore::startPlayTimer(PlayTimer timer, std::uint32_t ms) {
    m_view.startTimer(timer == PlayTimer::AutoPlay ? TIMER_AUTOPLAY : TIMER_PLAY_WAIT, ms);
}

void MainWindowCore::stopPlayTimer(PlayTimer timer) {
    m_view.stopTimer(timer == PlayTimer::AutoPlay ? TIMER_AUTOPLAY : TIMER_PLAY_WAIT);
}

void MainWindowCore::holdToStop() {
    Desktop& d = desktop();
    if (!m_holdRuleStarted) {
        m_holdRuleStarted = true;
        m_lastActivityTick = d.tickCount();
    }
    if (IsPrimaryButtonDown() && m_autoPlayOn) {
        const Point cursor = d.cursorPos();
        if (PointDistance(m_holdReference, cursor) > HoldStillDistance) {
            m_holdReference = cursor;
            m_lastActivityTick = d.tickCount();
        }
        if (d.tickCount() - m_lastActivityTick >= HoldToStopTime &&
            !m_view.pointerOverAutoPlayButton())
            toggleAutoPlay();
    } else {
        // Movement while holding is measured from where the pointer was at the last tick with the
        // button up, so a hold that starts still counts from that tick.
        m_holdReference = d.cursorPos();
        m_lastActivityTick = d.tickCount();
    }
}

// --- statistics
// -----------------------------------------------------------------------------------

void MainWindowCore::updateStatistics(const std::string& actions) {
    if (!m_statistics.update(actions, *m_game))
        return;
    m_view.setSlotText(2, m_statistics.spinsText());
    m_view.setSlotText(4, m_statistics.coinsText());
}

} // namespace spw

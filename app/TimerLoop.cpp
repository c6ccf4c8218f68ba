// The main window's timers and play modes: monitoring, automatic play, Show Hint and Play Hint,
// the play-time limit, the clock, keeping the game in front, and the waits for the engine.

#include "app/CBaseTemplateDlg.h"
#include "app/DesktopBackend.h"

#include "app/SupportLibrary.h"
#include "present/StatusAdvice.h"

#include "locate/WindowDiscovery.h"
#include "platform/Desktop.h"
#include "play/MouseInput.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QScreen>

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
QString elapsedAsTimeOfDay(std::time_t elapsed) {
    std::tm parts{};
    gmtime_r(&elapsed, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &parts);
    return QString::fromLatin1(text);
}

} // namespace

void CBaseTemplateDlg::setModes(bool autoPlayOn, bool playHintMode) {
    m_autoPlayOn = autoPlayOn;
    m_playHintMode = playHintMode;
    m_game->publishModes(m_autoPlayOn, m_playHintMode);
}

void CBaseTemplateDlg::setStatus(const char* text) {
    setStatus(std::string(text));
}

void CBaseTemplateDlg::setStatus(const std::string& text, const std::string& detail) {
    // The tool tip says what to do next: location's whole sentence where it has one.
    setSlotToolTip(0, QString::fromStdString(detail.empty() ? statusAdvice(text) : detail));
    setSlotText(0, QString::fromStdString(text), true);
}

void CBaseTemplateDlg::tellNotLocated() {
    m_feedback = "Game not located yet";
    m_feedbackUntil = desktop().tickCount() + FeedbackTime;
    setStatus(m_feedback);
}

std::string CBaseTemplateDlg::searchingStatus() {
    const std::string note = m_game->locationNote();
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

void CBaseTemplateDlg::toggleAutoPlay() {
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
        m_timers.start(TIMER_AUTOPLAY, FirstAutoPlayTick);
        armPlayTimer();
        m_autoPlayStart = d.calendarTime();
        m_timers.start(TIMER_CLOCK, ClockPeriod);
    } else {
        m_timers.stop(TIMER_AUTOPLAY);
        m_timers.stop(TIMER_PLAY_TIME);
        m_timers.stop(TIMER_CLOCK);
    }
    // Stopped because the game's window went: the status line says so until the game is back.
    m_autoPlayStoppedByLoss = !on && !m_game->IsWindowFound();

    Settings& values = settings();
    if (values.playTime < NoPlayTimeLimit && !values.alwaysPlayAgain)
        values.alwaysPlayAgain = true;

    if (on) {
        if (!m_game->IsGameForeground())
            m_game->BringGameToFront();
        m_timers.start(TIMER_KEEP_FOCUS, KeepFocusPeriod);
    } else {
        m_timers.stop(TIMER_KEEP_FOCUS);
    }
    setAutoPlayLook(m_autoPlayOn);
}

void CBaseTemplateDlg::armPlayTimer() {
    const int playTime = settings().playTime;
    if (playTime >= 0 && playTime < NoPlayTimeLimit)
        m_timers.start(TIMER_PLAY_TIME, PlayTimeLimits[playTime]);
    else if (playTime == NoPlayTimeLimit)
        m_timers.stop(TIMER_PLAY_TIME);
}

void CBaseTemplateDlg::onShowHint() {
    if (!m_game->IsLocated() || m_autoPlayOn || !stepReady())
        return;
    const std::string actions = m_game->Step();
    m_display->setActionString(actions);
    updateStatistics(actions);
    const ActionList answer = m_game->nextMove(actions);
    if (m_game->engineBusy())
        m_timers.start(TIMER_HINT_WAIT, AutoPlayTick::EnginePollPeriod);
    else
        m_display->showActions(answer);
}

void CBaseTemplateDlg::onPlayHint() {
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

void CBaseTemplateDlg::onTimer(int id) {
    switch (id) {
    case TIMER_TRAY_HIDE:
        m_timers.stop(id);
        hideToTray();
        break;

    case TIMER_MONITOR:
        onMonitorTimer();
        break;

    case TIMER_AUTOPLAY:
        m_autoPlay.onAutoPlayTimer();
        break;

    case TIMER_PLAY_TIME:
        m_timers.stop(id);
        // In memory only: the settings file keeps the user's choice.
        settings().alwaysPlayAgain = false;
        break;

    case TIMER_CLOCK:
        if (m_clockEnabled)
            setSlotText(1, elapsedAsTimeOfDay(desktop().calendarTime() - m_autoPlayStart), true);
        break;

    case TIMER_CLOCK_ENABLE:
        m_timers.stop(id);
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

void CBaseTemplateDlg::onMonitorTimer() {
    m_timers.stop(TIMER_MONITOR);
    // The tick's questions to the desktop (the game window, the mouse) are each asked once.
    const DesktopLook look(desktop());
    // While the user writes a bug report the program holds still.
    if (!bugReportOpen()) {
        const std::uint32_t now = desktop().tickCount();
        // On the desktop portal the session's end or the user's hand on the mouse stops
        // automatic play.
        const PortalTick portal = portalTick(m_autoPlayOn);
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
    m_timers.start(TIMER_MONITOR, MonitorPeriod);
}

void CBaseTemplateDlg::showNotLocated(std::uint32_t now) {
    if (!m_notLocatedSince)
        m_notLocatedSince = now;
    if (!m_feedback.empty() && static_cast<std::int32_t>(m_feedbackUntil - now) > 0)
        setStatus(m_feedback);
    else if (!m_portalNote.empty())
        setStatus(m_portalNote);
    else if (!m_game->IsWindowFound() && m_autoPlayStoppedByLoss)
        setStatus(AutoPlayStoppedNote);
    else if (!m_game->IsWindowFound())
        setStatus(InWaylandSession() && portalDesktop() == nullptr ? std::string(WaylandBrowserNote)
                                                                   : "Game Not Found");
    else if (!m_game->IsLocated())
        setStatus(searchingStatus(), m_game->locationNoteDetail());
}

void CBaseTemplateDlg::onKeepFocusTimer() {
    m_timers.stop(TIMER_KEEP_FOCUS);
    if (m_game->IsGameForeground() || IsPrimaryButtonDown()) {
        m_timers.start(TIMER_KEEP_FOCUS, KeepFocusPeriod);
    } else if (m_refocusPending) {
        m_game->BringGameToFront();
        m_refocusPending = false;
        m_timers.start(TIMER_KEEP_FOCUS, KeepFocusPeriod);
    } else {
        // Give the user a moment in the other window before taking the focus back.
        m_refocusPending = true;
        m_timers.start(TIMER_KEEP_FOCUS, KeepFocusGrace);
    }
}

void CBaseTemplateDlg::onHintWaitTimer() {
    if (m_game->engineBusy())
        return;
    m_timers.stop(TIMER_HINT_WAIT);
    const std::string actions = m_game->Step();
    if (chosenPointSet(m_game->chosenPoints())) {
        m_display->setActionString(actions);
        m_display->showActions({ACTION_CHOSEN_POINTS});
    }
}

void CBaseTemplateDlg::monitorTick() {
    if (!m_autoPlayOn) {
        const std::string actions = m_game->Step();
        updateStatistics(actions);
        m_display->setActionString(actions);
        if (settings().alwaysHint)
            m_display->showActions(m_game->nextMove(actions));
    }
    // What location has to say (the game partly off the screen) matters more than the mode.
    if (const std::string note = m_game->locationNote(); !note.empty())
        setStatus(note);
    else if (m_game->engineBusy())
        setStatus("Thinking...");
    else if (m_autoPlayOn)
        setStatus("Playing...");
    else
        setStatus("Monitoring game...");
}

void CBaseTemplateDlg::autoPlayStep() {
    m_autoPlay.autoPlayStep();
}

void CBaseTemplateDlg::actionsSeen(const std::string& actions) {
    updateStatistics(actions);
    m_display->setActionString(actions);
}

void CBaseTemplateDlg::startPlayTimer(PlayTimer timer, std::uint32_t ms) {
    m_timers.start(timer == PlayTimer::AutoPlay ? TIMER_AUTOPLAY : TIMER_PLAY_WAIT, ms);
}

void CBaseTemplateDlg::stopPlayTimer(PlayTimer timer) {
    m_timers.stop(timer == PlayTimer::AutoPlay ? TIMER_AUTOPLAY : TIMER_PLAY_WAIT);
}

void CBaseTemplateDlg::holdToStop() {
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
        if (d.tickCount() - m_lastActivityTick >= HoldToStopTime && !cursorOverAutoPlayButton())
            toggleAutoPlay();
    } else {
        // Movement while holding is measured from where the pointer was at the last tick with the
        // button up, so a hold that starts still counts from that tick.
        m_holdReference = d.cursorPos();
        m_lastActivityTick = d.tickCount();
    }
}

bool CBaseTemplateDlg::cursorOverAutoPlayButton() {
    // A hold on the AutoPlay button is left to the button's own click.
    // The desktop counts in device pixels, Qt's widgets in logical ones: a screen keeps its
    // origin and the distance from it is divided by the screen's scale.
    const Point cursor = desktop().cursorPos();
    const QPoint device(cursor.x, cursor.y);
    QPoint at = device;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const qreal ratio = screen->devicePixelRatio();
        const QPoint origin = screen->geometry().topLeft();
        const QRect native(origin, screen->geometry().size() * ratio);
        if (native.contains(device)) {
            at = origin + QPointF(QPointF(device - origin) / ratio).toPoint();
            break;
        }
    }
    return QApplication::widgetAt(at) == &autoPlayButton();
}

// --- statistics
// -----------------------------------------------------------------------------------

void CBaseTemplateDlg::updateStatistics(const std::string& actions) {
    if (!m_statistics.update(actions, *m_game))
        return;
    setSlotText(2, QString::fromStdString(m_statistics.spinsText()), true);
    setSlotText(4, QString::fromStdString(m_statistics.coinsText()), true);
}

} // namespace spw

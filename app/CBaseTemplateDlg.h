#pragma once

#include "app/WindowTimers.h"
#include "game/AutoPlayTick.h"
#include "platform/Desktop.h"
#include "present/PlayCore.h"
#include "present/Statistics.h"
#include "skin/CSkinDialog.h"
#include "skin/TandemDisplay.h"

#include <QIcon>
#include <QRect>
#include <QSystemTrayIcon>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

class QEventLoop;
class QMenu;
class QMenuBar;

namespace spw {

// The main window's timers.
enum TimerId : int {
    TIMER_TRAY_HIDE = 103,
    TIMER_MONITOR = 104,
    TIMER_AUTOPLAY = 105,
    TIMER_PLAY_TIME = 106,
    TIMER_CLOCK = 107,
    TIMER_CLOCK_ENABLE = 108,
    TIMER_KEEP_FOCUS = 109,
    TIMER_HINT_WAIT = 110,
    TIMER_PLAY_WAIT = 112,
};

// The shortening of the window when it collapses to its button row.
constexpr int COLLAPSE_DELTA = 232;

// What a main window is made with besides its game. The program takes every default.
struct MainWindowOptions {
    // The settings file; empty for the program's own.
    std::string settingsPath;
    // The screen's dots per inch for the sizing rule; 0 asks the screen.
    int dpi = 0;
    // Whether to use the desktop's notification area when it has one.
    bool useTray = true;
    // The template pack given on the command line (--bitmaps), used in place of the settings' one.
    std::string bitmapsFolder;
};

// The outer size of the window on a screen of more than 96 dots per inch, from the skin's size;
// none at 96 or less, where the window keeps its natural size.
std::optional<QSize> highResolutionWindowSize(int dpi, QSize skin);

// Where the tray menu goes: its bottom-right corner at the pointer, moved as little as it takes to
// lie wholly on the screen (`screen`, the usable part of the pointer's screen).
QPoint trayMenuPlace(QPoint cursor, QSize menu, QRect screen);

// The tray icon's plain activations (left clicks) seen as double clicks: the second of two that
// come within the double-click interval of each other is one.
class TrayActivations {
public:
    // Whether the activation at tick `now` ends a double click; it then starts no new pair.
    bool isDoubleClick(std::uint32_t now, std::uint32_t interval);

private:
    std::optional<std::uint32_t> m_last;
};

// The program's one window: the skinned dialog with the display panel, the four command buttons,
// the status line and the statistics, the menu bar and the tray icon. Its timers drive everything
// the program does on its own; see onTimer.
class CBaseTemplateDlg : public CSkinDialog, private AutoPlayHost {
    Q_OBJECT
public:
    explicit CBaseTemplateDlg(std::unique_ptr<PlayCore> game = nullptr, QWidget* parent = nullptr,
                              MainWindowOptions options = {});
    ~CBaseTemplateDlg() override;

    // Sets the window up: icons, display panel, settings, random numbers, always-on-top, start-up
    // sound, texts, button layout, sizing and the first timers. DoModal runs it first.
    void OnInitDialog() override;
    // Shows the window and runs its event loop until the window ends (its close box, Escape, the
    // tray menu's Exit, endOnRequest); answers the dialog's result. Hiding the window in the tray
    // does not end it.
    int DoModal();
    // Ends the window the way its close box does, with automatic play stopped first and any open
    // modal dialog closed as Cancel would (a request from outside, such as a termination signal).
    void endOnRequest();
    // Whether the window has ended.
    bool ended() const { return m_ended; }

    // --- the window ---------------------------------------------------------------------------
    void onCollapseExpand();
    // Tray icon events of icon `iconId` (the program's is 1).
    int onTrayMessage(int iconId, QSystemTrayIcon::ActivationReason reason);
    void restoreFromTray();

    // --- timers and play modes ----------------------------------------------------------------
    void toggleAutoPlay() override;
    void onShowHint();
    void onPlayHint();
    void onTimer(int id);
    void monitorTick();
    void autoPlayStep();
    void armPlayTimer();

    // --- status and statistics ----------------------------------------------------------------
    void updateStatistics(const std::string& actions);
    const PlayStatistics& statistics() const { return m_statistics; }

    // --- menu commands ------------------------------------------------------------------------
    void onOptions();
    void onAbout();
    void onGamePage();
    void onRequestFeature();
    void onWebsite();
    void onInstructions();
    void onBugReport();

    // --- state, for the program's own tests ---------------------------------------------------
    bool autoPlayOn() const override { return m_autoPlayOn; }
    bool playHintMode() const override { return m_playHintMode; }
    bool stepReady() const { return m_autoPlay.stepReady(); }
    bool clockEnabled() const { return m_clockEnabled; }
    bool refocusPending() const { return m_refocusPending; }
    bool alwaysOnTopApplied() const;
    // The id of the window on the desktop (what discovery skips).
    WindowId nativeWindowId();
    WindowTimers& timers() { return m_timers; }
    TandemDisplay& display() { return *m_display; }
    PlayCore& game() { return *m_game; }

    // Escape: the window ends at once, without the close handling.
    void reject() override;
    // Every way the window ends comes here.
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildMenus();
    void applyAlwaysOnTop();
    void playStartupSound();
    void layoutButtons();
    void applyHighResolution();
    void applyOuterSize();
    void hideToTray();
    // What the automatic-play tick asks of the window.
    std::uint32_t playHintStartTick() const override { return m_playHintStartTick; }
    void actionsSeen(const std::string& actions) override;
    void holdToStop() override;
    void startPlayTimer(PlayTimer timer, std::uint32_t ms) override;
    void stopPlayTimer(PlayTimer timer) override;
    void setModes(bool autoPlayOn, bool playHintMode);
    void setStatus(const char* text);
    // The status line's text and the tool tip over it (none when empty).
    void setStatus(const std::string& text, const std::string& detail = {});
    // The answer to AutoPlay or Play Hint while the game is not located.
    void tellNotLocated();
    // The status line while a game window is held but the game is not located.
    std::string searchingStatus();
    // The timers' ticks that take more than a line or two.
    void onMonitorTimer();
    // The status line while the game is not located: a recent command's answer, else why not.
    void showNotLocated(std::uint32_t now);
    void onKeepFocusTimer();
    void onHintWaitTimer();
    bool cursorOverAutoPlayButton();
    std::string settingsPath() const;
    // Takes up the template pack of the command line, else of the settings, unless it is the one
    // taken up last. Says on stderr which files it took, or why it refused the pack; a refusal
    // leaves the compiled-in pictures in use and, with `tellUser`, shows in a message box too.
    void applyTemplatePack(bool tellUser);

    MainWindowOptions m_options;
    // The pack folder last taken up ("" for the compiled-in pictures) and whether it was taken.
    std::optional<std::string> m_packFolder;
    bool m_packTaken = false;
    // Declared in this order so that the display panel goes first, then the game screen object
    // (which writes the rank picture back), then the engine.
    std::unique_ptr<PlayCore> m_game;
    std::unique_ptr<TandemDisplay> m_display;
    // The automatic-play tick, on the game and this window's timers.
    AutoPlayTick m_autoPlay;
    QIcon m_icon;
    // The rank picture as the RANK box was last asked to show it.
    std::optional<Image> m_rankRepainted;
    bool m_clockEnabled = false;
    std::time_t m_autoPlayStart = 0;

    // The mode flags the play state machine reads.
    bool m_autoPlayOn = false;
    bool m_playHintMode = false;
    std::uint32_t m_playHintStartTick = 0;

    // The hold-to-stop rule and the keep-focus timer.
    Point m_holdReference{0, 0};
    std::uint32_t m_lastActivityTick = 0;
    bool m_holdRuleStarted = false;
    bool m_refocusPending = false;

    PlayStatistics m_statistics;
    WindowTimers m_timers;
    QMenuBar* m_menuBar = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    TrayActivations m_trayActivations;
    bool m_initialised = false;
    bool m_ended = false;
    QEventLoop* m_runLoop = nullptr;
    // A short answer on the status line to a command that could not run, and until when it
    // stays there.
    std::string m_feedback;
    std::uint32_t m_feedbackUntil = 0;
    // What the desktop portal has to say at the latest tick (empty on X11).
    std::string m_portalNote;
    // Since when the game has not been located (the tick of the first monitoring tick that did
    // not locate it).
    std::optional<std::uint32_t> m_notLocatedSince;
    // Automatic play was stopped because the game's window went, and the game has not been seen
    // since.
    bool m_autoPlayStoppedByLoss = false;
    // The outer size the high-resolution rule asks for, until the window's frame is known.
    std::optional<QSize> m_outerSize;
};

} // namespace spw

#pragma once

#include "game/AutoPlayTick.h"
#include "present/MainWindowView.h"
#include "present/PanelState.h"
#include "present/PlayCore.h"
#include "present/Statistics.h"
#include "present/WindowRules.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace spw {

// The main window's own part that needs no toolkit: the timer loop and the play modes (monitoring,
// automatic play, Show Hint and Play Hint, the play-time limit, the clock, keeping the game in
// front, the waits for the engine, the hold-to-stop rule), the status line and the statistics,
// the display panel's state, collapse and expand, the tray's decisions and what each menu command
// does. The window (MainWindowView) shows what the core decides and hands it every click, timer
// tick and tray event.
class MainWindowCore : private AutoPlayHost {
public:
    struct Options {
        // The settings file; empty for the program's own.
        std::string settingsPath;
        // The template pack given on the command line (--bitmaps), used in place of the
        // settings' one.
        std::string bitmapsFolder;
    };

    MainWindowCore(std::unique_ptr<PlayCore> game, MainWindowView& view, Options options = {});
    ~MainWindowCore() override;
    MainWindowCore(const MainWindowCore&) = delete;
    MainWindowCore& operator=(const MainWindowCore&) = delete;

    // The start: random numbers, settings, the template pack, always-on-top, the start-up sound,
    // the first texts and looks, discovery told the window, the first timers. The window calls it
    // once its native window exists.
    void init();
    // The end of the run: automatic play stops. The window then closes itself.
    void end();

    // --- the buttons --------------------------------------------------------------------------
    void toggleAutoPlay() override;
    void onShowHint();
    void onPlayHint();
    void onCollapseExpand();

    // --- timers -------------------------------------------------------------------------------
    void onTimer(int id);
    void monitorTick();
    void autoPlayStep();
    void armPlayTimer();

    // --- the tray and the window's state ------------------------------------------------------
    // The window was minimised (by the user or the window manager).
    void onMinimized();
    void onTrayEvent(TrayEvent event);
    void restoreFromTray();

    // --- menus --------------------------------------------------------------------------------
    void onMenuCommand(MenuCommand command);

    // --- status and statistics ----------------------------------------------------------------
    void updateStatistics(const std::string& actions);
    const PlayStatistics& statistics() const { return m_statistics; }

    // --- state --------------------------------------------------------------------------------
    bool autoPlayOn() const override { return m_autoPlayOn; }
    bool playHintMode() const override { return m_playHintMode; }
    bool stepReady() const { return m_autoPlay.stepReady(); }
    bool clockEnabled() const { return m_clockEnabled; }
    bool refocusPending() const { return m_refocusPending; }
    bool expanded() const { return m_expanded; }
    // Every button's look in the present modes.
    ButtonLook buttonLook(MainButton button) const;
    PanelState& panel() { return m_panel; }
    PlayCore& game() { return *m_game; }
    const Options& options() const { return m_options; }
    // The settings file in use.
    std::string settingsPath() const;

private:
    // What the automatic-play tick asks of the window.
    std::uint32_t playHintStartTick() const override { return m_playHintStartTick; }
    void actionsSeen(const std::string& actions) override;
    void holdToStop() override;
    void startPlayTimer(PlayTimer timer, std::uint32_t ms) override;
    void stopPlayTimer(PlayTimer timer) override;

    void setModes(bool autoPlayOn, bool playHintMode);
    void showButtons();
    // The status line's text and the tool tip over it (the advice for the text when none given).
    void setStatus(const std::string& text, const std::string& detail = {});
    // The answer to AutoPlay or Play Hint while the game is not located.
    void tellNotLocated();
    std::string searchingStatus();
    void onMonitorTimer();
    void showNotLocated(std::uint32_t now);
    void onKeepFocusTimer();
    void onHintWaitTimer();
    void applyAlwaysOnTop();
    void onOptions();
    // Takes up the template pack of the command line, else of the settings, unless it is the one
    // taken up last. Says on stderr which files it took, or why it refused the pack; a refusal
    // leaves the compiled-in pictures in use and, with `tellUser`, shows in a message box too.
    void applyTemplatePack(bool tellUser);

    Options m_options;
    MainWindowView& m_view;
    std::unique_ptr<PlayCore> m_game;
    PanelState m_panel;
    AutoPlayTick m_autoPlay;
    PlayStatistics m_statistics;
    TrayActivations m_trayActivations;

    std::optional<std::string> m_packFolder;
    bool m_packTaken = false;
    std::optional<Image> m_rankRepainted;
    bool m_clockEnabled = false;
    std::time_t m_autoPlayStart = 0;
    bool m_expanded = true;

    bool m_autoPlayOn = false;
    bool m_playHintMode = false;
    std::uint32_t m_playHintStartTick = 0;

    Point m_holdReference{0, 0};
    std::uint32_t m_lastActivityTick = 0;
    bool m_holdRuleStarted = false;
    bool m_refocusPending = false;

    std::string m_feedback;
    std::uint32_t m_feedbackUntil = 0;
    std::string m_portalNote;
    std::optional<std::uint32_t> m_notLocatedSince;
    bool m_autoPlayStoppedByLoss = false;
};

} // namespace spw

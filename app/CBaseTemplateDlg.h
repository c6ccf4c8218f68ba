#pragma once

#include "app/WindowTimers.h"
#include "platform/Desktop.h"
#include "present/MainWindowCore.h"
#include "present/MainWindowView.h"
#include "present/PlayCore.h"
#include "present/Statistics.h"
#include "present/WindowRules.h"
#include "skin/CSkinDialog.h"
#include "skin/TandemDisplay.h"

#include <QIcon>
#include <QRect>
#include <QSystemTrayIcon>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QEventLoop;
class QMenu;
class QMenuBar;

namespace spw {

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

// The sizing and tray-menu rules (present/WindowRules.h) in Qt's types.
std::optional<QSize> highResolutionWindowSize(int dpi, QSize skin);
QPoint trayMenuPlace(QPoint cursor, QSize menu, QRect screen);

// The program's one window: the skinned dialog with the display panel, the four command buttons,
// the status line and the statistics, the menu bar and the tray icon. What it does is the core's
// (MainWindowCore): the window hands it every click, timer tick and tray event, and shows what it
// decides; its timers drive everything the program does on its own.
class CBaseTemplateDlg : public CSkinDialog, private MainWindowView {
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

    // The skin's text slots, as the skin dialog sets them.
    using CSkinDialog::setSlotText;
    using CSkinDialog::setSlotToolTip;

    // --- timers and play modes ----------------------------------------------------------------
    void toggleAutoPlay() { m_core.toggleAutoPlay(); }
    void onShowHint() { m_core.onShowHint(); }
    void onPlayHint() { m_core.onPlayHint(); }
    void onTimer(int id) { m_core.onTimer(id); }
    void monitorTick() { m_core.monitorTick(); }
    void autoPlayStep() { m_core.autoPlayStep(); }
    void armPlayTimer() { m_core.armPlayTimer(); }

    // --- status and statistics ----------------------------------------------------------------
    void updateStatistics(const std::string& actions) { m_core.updateStatistics(actions); }
    const PlayStatistics& statistics() const { return m_core.statistics(); }

    // --- menu commands ------------------------------------------------------------------------
    void onOptions() { m_core.onMenuCommand(MenuCommand::ProgramOptions); }
    void onAbout() { m_core.onMenuCommand(MenuCommand::About); }
    void onGamePage() { m_core.onMenuCommand(MenuCommand::GamePage); }
    void onRequestFeature() { m_core.onMenuCommand(MenuCommand::RequestFeature); }
    void onWebsite() { m_core.onMenuCommand(MenuCommand::Website); }
    void onInstructions() { m_core.onMenuCommand(MenuCommand::Instructions); }
    void onBugReport() { m_core.onMenuCommand(MenuCommand::BugReport); }

    // --- state, for the program's own tests ---------------------------------------------------
    bool autoPlayOn() const { return m_core.autoPlayOn(); }
    bool playHintMode() const { return m_core.playHintMode(); }
    bool stepReady() const { return m_core.stepReady(); }
    bool clockEnabled() const { return m_core.clockEnabled(); }
    bool refocusPending() const { return m_core.refocusPending(); }
    bool alwaysOnTopApplied() const;
    // The id of the window on the desktop (what discovery skips).
    WindowId nativeWindowId() override;
    WindowTimers& timers() { return m_timers; }
    TandemDisplay& display() { return *m_display; }
    PlayCore& game() { return m_core.game(); }
    MainWindowCore& core() { return m_core; }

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
    void layoutButtons();
    void applyHighResolution();
    void applyOuterSize();

    // --- what the core asks of the window (MainWindowView) -----------------------------------
    void setSlotText(unsigned slot, const std::string& text) override;
    void setSlotToolTip(unsigned slot, const std::string& text) override;
    void repaintClientArea(const Rect& area) override;
    void showButton(MainButton button, const ButtonLook& look) override;
    void showCollapsed(bool collapsed) override;
    void startTimer(int id, std::uint32_t milliseconds) override;
    void stopTimer(int id) override;
    bool timerActive(int id) const override;
    std::uint32_t timerInterval(int id) const override;
    bool pointerOverAutoPlayButton() override;
    void setAlwaysOnTop(bool onTop) override;
    void bringToFront() override;
    void closeWindow() override;
    bool hasTrayIcon() const override;
    void hideToTray() override;
    void showFromTray() override;
    void popUpTrayMenu() override;
    std::uint32_t doubleClickInterval() const override;
    bool runOptionsDialog(const std::string& settingsPath) override;
    void runAboutBox() override;
    void showWarning(const std::string& text) override;
    void runSupportCommand(MenuCommand command) override;
    bool bugReportOpen() override;
    void playSound(const std::string& soundFile) override;
    void openAddress(const std::string& address) override;
    DesktopNote desktopNote(bool autoPlayOn) override;
    bool onDesktopPortal() const override;
    Size panelSize() const override;
    void repaintPanel() override;
    void repaintPanel(const PanelRegion& part) override;

    MainWindowOptions m_options;
    // The timers go last of all: a tick reaches the core through them. The display panel goes
    // before the core, whose state it draws.
    WindowTimers m_timers;
    MainWindowCore m_core;
    std::unique_ptr<TandemDisplay> m_display;
    QIcon m_icon;
    QMenuBar* m_menuBar = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    bool m_initialised = false;
    bool m_ended = false;
    QEventLoop* m_runLoop = nullptr;
    // The outer size the high-resolution rule asks for, until the window's frame is known.
    std::optional<QSize> m_outerSize;
};

} // namespace spw

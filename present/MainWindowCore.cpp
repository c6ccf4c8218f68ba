// The main window's start and end, collapse and expand, the tray's decisions and the menu
// commands. The timers and play modes are in TimerLoop.cpp.

#include "present/MainWindowCore.h"

#include "game/PlayStateMachine.h"
#include "locate/WindowDiscovery.h"
#include "platform/Desktop.h"
#include "play/MouseInput.h"
#include "present/BuildInfo.h"
#include "present/ButtonLooks.h"
#include "resources/ResourceStore.h"
#include "resources/TemplatePack.h"
#include "settings/Config.h"
#include "settings/Settings.h"

#include <cstdio>

namespace spw {

MainWindowCore::MainWindowCore(std::unique_ptr<PlayCore> game, MainWindowView& view,
                               Options options)
    : m_options(std::move(options)), m_view(view), m_game(std::move(game)), m_panel(*m_game, view),
      m_autoPlay(*m_game, *this) {
    // A step that took a new rank picture repaints the RANK box, unless the label looks as it
    // did: the rank screen takes it on every step.
    setRankImageChangedHook([this](const Rect& area) {
        const Image* rank = m_game->rankImage();
        const Image taken = rank != nullptr ? *rank : Image();
        if (m_rankRepainted && taken == *m_rankRepainted)
            return;
        m_rankRepainted = taken;
        // The hook's area takes its right and bottom edges in.
        m_view.repaintClientArea({area.left, area.top, area.right + 1, area.bottom + 1});
    });
}

MainWindowCore::~MainWindowCore() {
    setRankImageChangedHook({});
}

std::string MainWindowCore::settingsPath() const {
    return m_options.settingsPath.empty() ? settingsFilePath() : m_options.settingsPath;
}

void MainWindowCore::init() {
    m_expanded = true;
    showButtons();
    seedRandom(static_cast<std::uint32_t>(desktop().calendarTime()));
    loadSettings(CConfig(settingsPath()));
    applyTemplatePack(false);
    applyAlwaysOnTop();
    if (const Settings& values = settings(); values.playSoundOnStart && !values.soundFile.empty())
        m_view.playSound(values.soundFile);
    m_clockEnabled = false;
    m_autoPlay.reset();
    m_view.setSlotText(2, "Spins: 0");
    m_view.setSlotText(4, "Coins: 0");
    // "Coins:" reads like the game's balance; it is the net of what the program saw won and lost.
    m_view.setSlotToolTip(
        4, "The coins won or lost since Spinwright started (the net, not the game's balance)");
    // Discovery skips this window, so the program never takes itself for the game.
    setMainWindowHandle(m_view.nativeWindowId());
    m_view.startTimer(TIMER_MONITOR, 500);
    m_view.startTimer(TIMER_CLOCK_ENABLE, 60'000);
}

void MainWindowCore::end() {
    if (m_autoPlayOn)
        toggleAutoPlay();
}

void MainWindowCore::applyTemplatePack(bool tellUser) {
    const std::string folder =
        m_options.bitmapsFolder.empty() ? settings().templatePack : m_options.bitmapsFolder;
    // A pack refused before is checked again: its files may have been mended since.
    if (m_packFolder == folder && (m_packTaken || folder.empty()))
        return;
    m_packFolder = folder;
    if (folder.empty()) {
        if (m_packTaken)
            ResourceStore::clearRegistered();
        m_packTaken = false;
        return;
    }
    if (m_packTaken)
        ResourceStore::clearRegistered();
    const PackReport report = useTemplatePack(folder);
    m_packTaken = report.accepted();
    std::string text;
    for (const std::string& line : report.lines()) {
        std::fprintf(stderr, "spinwright: %s\n", line.c_str());
        text += line + "\n";
    }
    if (!m_packTaken && tellUser)
        m_view.showWarning(text);
}

void MainWindowCore::applyAlwaysOnTop() {
    m_view.setAlwaysOnTop(settings().alwaysOnTop);
}

// --- buttons, collapse and expand -------------------------------------------------------------

ButtonLook MainWindowCore::buttonLook(MainButton button) const {
    return mainButtonLook(button, m_autoPlayOn, m_expanded);
}

void MainWindowCore::showButtons() {
    for (MainButton button :
         {MainButton::AutoPlay, MainButton::PlayHint, MainButton::ShowHint, MainButton::Collapse})
        m_view.showButton(button, buttonLook(button));
}

void MainWindowCore::onCollapseExpand() {
    m_expanded = !m_expanded;
    m_view.showCollapsed(!m_expanded);
    showButtons();
}

// --- the tray -----------------------------------------------------------------------------------

void MainWindowCore::onMinimized() {
    if (settings().minimizeToTray && m_view.hasTrayIcon())
        m_view.startTimer(TIMER_TRAY_HIDE, 100);
}

void MainWindowCore::onTrayEvent(TrayEvent event) {
    if (event == TrayEvent::Context) {
        m_view.popUpTrayMenu();
        return;
    }
    // A StatusNotifierItem host reports a double click as two plain activations.
    if (event == TrayEvent::DoubleClick ||
        m_trayActivations.isDoubleClick(desktop().tickCount(), m_view.doubleClickInterval())) {
        restoreFromTray();
        m_view.bringToFront();
    }
}

void MainWindowCore::restoreFromTray() {
    m_trayActivations = {};
    m_view.showFromTray();
}

// --- menu commands ------------------------------------------------------------------------------

void MainWindowCore::onMenuCommand(MenuCommand command) {
    switch (command) {
    case MenuCommand::ProgramOptions:
        onOptions();
        break;
    case MenuCommand::About:
        m_view.runAboutBox();
        break;
    case MenuCommand::GamePage:
        m_view.openAddress(build::gamePageAddress);
        break;
    case MenuCommand::RequestFeature:
    case MenuCommand::Website:
    case MenuCommand::Instructions:
    case MenuCommand::BugReport:
        m_view.runSupportCommand(command);
        break;
    case MenuCommand::Restore:
        restoreFromTray();
        break;
    case MenuCommand::Exit:
        m_view.closeWindow();
        break;
    }
}

void MainWindowCore::onOptions() {
    if (!m_view.runOptionsDialog(m_options.settingsPath))
        return;
    loadSettings(CConfig(settingsPath()));
    applyTemplatePack(true);
    applyAlwaysOnTop();
}

} // namespace spw

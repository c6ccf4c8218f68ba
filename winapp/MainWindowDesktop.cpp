// The main window's part of the desktop: its timers, the tray, always on top, the pointer, the
// dialogs it runs and the addresses and sounds it hands to the system.

#include "winapp/MainWindow.h"

#include "platform/Desktop.h"
#include "platform/Folders.h"
#include "platform/WindowsText.h"
#include "present/SoundFiles.h"
#include "present/SupportCommands.h"
#include "winapp/BugReportWindow.h"
#include "winapp/dialogs/Dialogs.h"
#include "winapp/resource.h"

#include <mmsystem.h>

namespace spw::win {

// --- timers ------------------------------------------------------------------------------------

void MainWindow::startTimer(int id, std::uint32_t milliseconds) {
    if (m_ended)
        return;
    // Starting a timer that runs restarts it with the new period.
    if (SetTimer(m_window, static_cast<UINT_PTR>(id), milliseconds, nullptr) != 0)
        m_timers[id] = milliseconds;
}

void MainWindow::stopTimer(int id) {
    KillTimer(m_window, static_cast<UINT_PTR>(id));
    m_timers.erase(id);
}

bool MainWindow::timerActive(int id) const {
    return m_timers.count(id) != 0;
}

std::uint32_t MainWindow::timerInterval(int id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() ? it->second : 0;
}

// --- the window and the desktop ----------------------------------------------------------------

bool MainWindow::pointerOverAutoPlayButton() {
    const Point cursor = desktop().cursorPos();
    const PictureButton* b = button(IDC_AUTOPLAY);
    return b != nullptr && WindowFromPoint({cursor.x, cursor.y}) == b->window;
}

void MainWindow::setAlwaysOnTop(bool onTop) {
    if (onTop)
        SetForegroundWindow(m_window);
    SetWindowPos(m_window, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

WindowId MainWindow::nativeWindowId() {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(m_window));
}

void MainWindow::bringToFront() {
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
}

void MainWindow::closeWindow() {
    close();
}

void MainWindow::hideToTray() {
    // Without a notification area there is nowhere to come back from: the window stays
    // minimised.
    if (!m_tray || !m_tray->add())
        return;
    ShowWindow(m_window, SW_HIDE);
}

void MainWindow::showFromTray() {
    ShowWindow(m_window, SW_RESTORE);
    ShowWindow(m_window, SW_SHOW);
    if (m_tray)
        m_tray->remove();
}

void MainWindow::onTrayMessage(UINT iconId, UINT mouseMessage) {
    if (iconId != TrayIcon::IconId || !m_core)
        return;
    switch (mouseMessage) {
    case WM_RBUTTONDOWN:
    case WM_CONTEXTMENU:
        m_core->onTrayEvent(TrayEvent::Context);
        break;
    case WM_LBUTTONDBLCLK:
        m_core->onTrayEvent(TrayEvent::DoubleClick);
        break;
    default:
        break;
    }
}

void MainWindow::popUpTrayMenu() {
    POINT cursor;
    GetCursorPos(&cursor);
    SetForegroundWindow(m_window);
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_TRAY_MENU));
    if (menu == nullptr)
        return;
    // Right- and bottom-aligned: the menu's bottom-right corner is at the pointer; the system
    // moves it onto the screen where it would reach beyond.
    modal([&](HWND) {
        return TrackPopupMenu(GetSubMenu(menu, 0),
                              TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, cursor.x,
                              cursor.y, 0, m_window, nullptr);
    });
    // The menu closes properly only when the window gets a message after it.
    PostMessageW(m_window, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

std::uint32_t MainWindow::doubleClickInterval() const {
    return GetDoubleClickTime();
}

// --- dialogs and the rest ----------------------------------------------------------------------

bool MainWindow::runOptionsDialog(const std::string& settingsPath) {
    return modal([&](HWND owner) { return spw::runOptionsDialog(owner, settingsPath); });
}

void MainWindow::runAboutBox() {
    modal([](HWND owner) {
        spw::runAboutBox(owner);
        return 0;
    });
}

void MainWindow::showWarning(const std::string& text) {
    modal([&](HWND owner) {
        showMessage(owner, MessageKind::Warning, "Spinwright", text);
        return 0;
    });
}

void MainWindow::runSupportCommand(MenuCommand command) {
    switch (command) {
    case MenuCommand::RequestFeature:
        openAddress(featureRequestAddress());
        break;
    case MenuCommand::Website:
        openAddress(websiteAddress());
        break;
    case MenuCommand::Instructions: {
        const InstructionsTarget target = instructionsTarget(executableFolder());
        openAddress(target.localFile.empty() ? target.address : target.localFile);
        break;
    }
    case MenuCommand::BugReport:
        modal([](HWND owner) {
            runBugReportWindow(owner, "hlpmenu");
            return 0;
        });
        break;
    default:
        break;
    }
}

bool MainWindow::bugReportOpen() {
    return bugReportWindowOpen();
}

void MainWindow::playSound(const std::string& soundFile) {
    // A missing or unplayable sound is passed over in silence.
    const std::string path = soundFilePath(executableFolder(), soundFile);
    if (!isPlayableSoundFile(path))
        return;
    const std::wstring wide = toUtf16(path);
    PlaySoundW(wide.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

void MainWindow::openAddress(const std::string& address) {
    spw::openAddress(activeOwner(), address);
}

} // namespace spw::win

#pragma once

// The window's icon in the notification area (the tray): added when the window hides there,
// deleted when it comes back or ends. The shell tells the window of clicks on it with
// TrayCallbackMessage.

#include <windows.h>

#include <shellapi.h>

namespace spw::win {

class TrayIcon {
public:
    static constexpr UINT TrayCallbackMessage = 1049;
    static constexpr UINT IconId = 1;

    // The record for the window's icon; nothing is shown yet.
    TrayIcon(HWND owner, HICON icon);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Adds the icon; false when the shell refused (it has no notification area).
    bool add();
    // Deletes the icon, whether or not it is shown; the shell's answer is of no interest.
    void remove();
    bool shown() const { return m_shown; }

private:
    NOTIFYICONDATAW m_data{};
    bool m_shown = false;
};

} // namespace spw::win

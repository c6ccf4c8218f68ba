#include "winapp/TrayIcon.h"

#include <cwchar>

namespace spw::win {

TrayIcon::TrayIcon(HWND owner, HICON icon) {
    m_data.cbSize = sizeof(m_data);
    m_data.hWnd = owner;
    m_data.uID = IconId;
    m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_data.uCallbackMessage = TrayCallbackMessage;
    m_data.hIcon = icon;
    std::wcsncpy(m_data.szTip, L"Spinwright", sizeof(m_data.szTip) / sizeof(wchar_t) - 1);
}

TrayIcon::~TrayIcon() {
    if (m_shown)
        remove();
}

bool TrayIcon::add() {
    if (m_shown)
        return true;
    m_shown = Shell_NotifyIconW(NIM_ADD, &m_data) != FALSE;
    return m_shown;
}

void TrayIcon::remove() {
    Shell_NotifyIconW(NIM_DELETE, &m_data);
    m_shown = false;
}

} // namespace spw::win

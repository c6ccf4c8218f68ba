#include "tests/winapp/dialogs/DialogDriver.h"

#include "platform/WindowsText.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

namespace spw::test {

namespace {

std::vector<HWND> dialogsOf(DWORD thread) {
    std::vector<HWND> found;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (std::wstring_view(className) == L"#32770" && IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

DialogDriver::DialogDriver(std::function<void(DialogDriver&)> drive)
    : m_uiThread(GetCurrentThreadId()) {
    m_thread = std::thread([this, drive = std::move(drive)] {
        drive(*this);
        cancelWhatIsLeft();
    });
}

DialogDriver::~DialogDriver() {
    m_modalReturned = true;
    if (m_thread.joinable())
        m_thread.join();
    EXPECT_FALSE(m_cancelled) << "the drive left a dialog open, and it was cancelled";
}

void DialogDriver::cancelWhatIsLeft() {
    // The modal call returns on the test's thread after the drive; until then, give it five
    // seconds to close what the drive closed (hiding a window takes Wine up to two without a
    // window manager), then cancel whatever is open.
    for (int round = 0; !m_modalReturned; ++round) {
        if (round >= 50)
            for (HWND window : dialogsOf(m_uiThread)) {
                m_cancelled = true;
                PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            }
        Sleep(100);
    }
}

HWND DialogDriver::waitForDialog(const std::string& title, HWND besides, DWORD timeoutMs) {
    HWND found = nullptr;
    waitUntil(
        [&] {
            for (HWND window : dialogsOf(m_uiThread))
                if (window != besides && text(window) == title) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

HWND DialogDriver::waitForAnyDialog(DWORD timeoutMs) {
    HWND found = nullptr;
    waitUntil(
        [&] {
            const std::vector<HWND> open = dialogsOf(m_uiThread);
            found = open.empty() ? nullptr : open.front();
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

bool DialogDriver::waitUntilGone(HWND window, DWORD timeoutMs) {
    return waitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

bool DialogDriver::waitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(20);
    }
    return true;
}

void DialogDriver::click(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void DialogDriver::clickLater(HWND dialog, int id) {
    PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void DialogDriver::choose(HWND dialog, int id, int index) {
    // A drop-down list tells its dialog of the user's choice; a choice made by the program is not
    // told, so the notice is sent as the list would.
    HWND list = GetDlgItem(dialog, id);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void DialogDriver::type(HWND dialog, int id, const std::string& text) {
    SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(toUtf16(text).c_str()));
}

bool DialogDriver::typeInFirstField(HWND dialog, const std::string& text) {
    HWND field = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(child, className, 16);
            if (std::wstring_view(className) != L"Edit" || !IsWindowVisible(child))
                return TRUE;
            *reinterpret_cast<HWND*>(data) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&field));
    if (field == nullptr)
        return false;
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(toUtf16(text).c_str()));
    return true;
}

void DialogDriver::press(HWND dialog, int id, UINT key, int times) {
    HWND control = GetDlgItem(dialog, id);
    for (int i = 0; i < times; ++i) {
        SendMessageW(control, WM_KEYDOWN, key, 1);
        SendMessageW(control, WM_KEYUP, key, 0xC0000001);
    }
}

bool DialogDriver::checked(HWND dialog, int id) {
    return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int DialogDriver::selection(HWND dialog, int id) {
    return static_cast<int>(SendMessageW(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
}

std::string DialogDriver::text(HWND window) {
    wchar_t buffer[1024] = {};
    SendMessageW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer));
    return toUtf8(buffer);
}

std::string DialogDriver::text(HWND dialog, int id) {
    return text(GetDlgItem(dialog, id));
}

int DialogDriver::sliderPosition(HWND dialog, int id) {
    return static_cast<int>(SendMessageW(GetDlgItem(dialog, id), TBM_GETPOS, 0, 0));
}

bool DialogDriver::enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

bool DialogDriver::visible(HWND dialog, int id) {
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

} // namespace spw::test

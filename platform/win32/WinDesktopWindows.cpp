#include "platform/win32/WinDesktop.h"

#include "platform/WindowsText.h"

#include <dwmapi.h>

namespace spw::win32 {

namespace {

BOOL CALLBACK collectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<WindowId>*>(list)->push_back(idOf(window));
    return TRUE;
}

} // namespace

std::vector<WindowId> WinDesktop::topLevelWindows() {
    // EnumWindows walks the top-level windows in their z-order, front first.
    std::vector<WindowId> list;
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&list));
    return list;
}

bool WinDesktop::isWindow(WindowId window) {
    return window != 0 && IsWindow(handleOf(window));
}

std::string WinDesktop::windowTitle(WindowId window) {
    if (!isWindow(window))
        return {};
    // For another process's window GetWindowTextW reads the stored caption without sending it a
    // message, so a hung window cannot hang the program here.
    const int length = GetWindowTextLengthW(handleOf(window));
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(handleOf(window), text.data(), length + 1);
    return toUtf8(std::wstring_view(text.data(), static_cast<std::size_t>(read > 0 ? read : 0)));
}

std::string WinDesktop::windowClass(WindowId window) {
    if (!isWindow(window))
        return {};
    wchar_t name[257];
    const int read = GetClassNameW(handleOf(window), name, 257);
    return toUtf8(std::wstring_view(name, static_cast<std::size_t>(read > 0 ? read : 0)));
}

WindowType WinDesktop::windowType(WindowId window) {
    // Win32 windows say what they are by their class names, which the window lists compare; the
    // standard dialog box is the one class that has a type of its own.
    return windowClass(window) == "#32770" ? WindowType::Dialog : WindowType::Normal;
}

bool WinDesktop::fullRect(HWND window, RECT& out) {
    return GetWindowRect(window, &out) != 0;
}

RECT WinDesktop::invisibleBorders(HWND window) {
    RECT full{}, shown{};
    RECT borders{};
    if (fullRect(window, full) &&
        SUCCEEDED(
            DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &shown, sizeof(shown))) &&
        shown.right > shown.left) {
        borders.left = shown.left - full.left;
        borders.top = shown.top - full.top;
        borders.right = full.right - shown.right;
        borders.bottom = full.bottom - shown.bottom;
    }
    return borders;
}

Rect WinDesktop::windowRect(WindowId window) {
    if (!isWindow(window))
        return {};
    HWND handle = handleOf(window);
    // Since Windows 10 a top-level window's rectangle includes resize borders that nothing draws;
    // the desktop window manager knows the rectangle the user sees. Where it does not answer (an
    // older system, Wine, a child window), the window's own rectangle is the visible one.
    RECT r{};
    if (GetAncestor(handle, GA_PARENT) == GetDesktopWindow() &&
        SUCCEEDED(DwmGetWindowAttribute(handle, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof(r))) &&
        r.right > r.left)
        return {r.left, r.top, r.right, r.bottom};
    if (!fullRect(handle, r))
        return {};
    return {r.left, r.top, r.right, r.bottom};
}

bool WinDesktop::isVisible(WindowId window) {
    return isWindow(window) && IsWindowVisible(handleOf(window));
}

bool WinDesktop::isMinimised(WindowId window) {
    return isWindow(window) && IsIconic(handleOf(window));
}

WindowId WinDesktop::parent(WindowId window) {
    if (!isWindow(window) || window == desktopWindow())
        return 0;
    HWND above = GetAncestor(handleOf(window), GA_PARENT);
    return above != nullptr ? idOf(above) : desktopWindow();
}

std::vector<WindowId> WinDesktop::descendants(WindowId window) {
    // EnumChildWindows walks the whole subtree, each child followed by its own descendants.
    std::vector<WindowId> list;
    if (isWindow(window))
        EnumChildWindows(handleOf(window), collectWindow, reinterpret_cast<LPARAM>(&list));
    return list;
}

WindowId WinDesktop::windowAtPoint(Point screen) {
    HWND found = WindowFromPoint(POINT{screen.x, screen.y});
    if (found == nullptr)
        return desktopWindow();
    // WindowFromPoint may stop at a parent (Wine does for children of the caller's own windows);
    // the deepest visible child under the point is the answer.
    for (int depth = 0; depth < 64; ++depth) {
        POINT inside{screen.x, screen.y};
        ScreenToClient(found, &inside);
        HWND child = ChildWindowFromPointEx(found, inside, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (child == nullptr || child == found)
            break;
        found = child;
    }
    return idOf(found);
}

WindowId WinDesktop::foregroundWindow() {
    return idOf(GetForegroundWindow());
}

bool WinDesktop::requestFront(WindowId window) {
    if (!isWindow(window))
        return false;
    HWND handle = handleOf(window);
    if (IsIconic(handle))
        ShowWindow(handle, SW_RESTORE);
    m_frontRefused = !SetForegroundWindow(handle);
    // The foreground window goes on top of the others too; without a window manager Wine leaves
    // the stacking order as it was.
    if (!m_frontRefused)
        SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return !m_frontRefused;
}

bool WinDesktop::bringToFront(WindowId window) {
    if (!requestFront(window))
        return false;
    // The window comes to the front when its thread has handled the activation; a little
    // patience covers a busy browser.
    HWND handle = handleOf(window);
    for (int waited = 0; waited < 1000; waited += 20) {
        HWND front = GetForegroundWindow();
        if (front == handle || (front != nullptr && GetAncestor(front, GA_ROOT) == handle))
            return true;
        Sleep(20);
    }
    m_frontRefused = true;
    return false;
}

bool WinDesktop::resizeWindow(WindowId window, int width, int height) {
    if (!isWindow(window) || width <= 0 || height <= 0)
        return false;
    HWND handle = handleOf(window);
    const RECT b = invisibleBorders(handle);
    return SetWindowPos(handle, nullptr, 0, 0, width + b.left + b.right, height + b.top + b.bottom,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER) != 0;
}

bool WinDesktop::moveWindow(WindowId window, Point topLeft) {
    if (!isWindow(window))
        return false;
    HWND handle = handleOf(window);
    const RECT b = invisibleBorders(handle);
    return SetWindowPos(handle, nullptr, topLeft.x - b.left, topLeft.y - b.top, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER) != 0;
}

WindowId WinDesktop::findTopLevelWindow(const std::string& windowClass, const std::string& title) {
    const std::wstring className = toUtf16(windowClass), caption = toUtf16(title);
    return idOf(FindWindowW(windowClass.empty() ? nullptr : className.c_str(),
                            title.empty() ? nullptr : caption.c_str()));
}

} // namespace spw::win32

#pragma once

#include "platform/win32/Win32Desktop.h"
#include "platform/win32/WinScreenGrabber.h"

#include <windows.h>

#include <array>
#include <vector>

namespace spw::win32 {

inline HWND handleOf(WindowId window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}
inline WindowId idOf(HWND window) {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(window));
}

// The Desktop on the Win32 API. Window ids are HWNDs. Reading and changing windows is in
// WinDesktopWindows.cpp, input in WinDesktopInput.cpp, the rest here.
class WinDesktop final : public Win32Desktop {
public:
    explicit WinDesktop(const Win32Options& options);
    ~WinDesktop() override;

    // --- windows ------------------------------------------------------------------------------
    std::vector<WindowId> topLevelWindows() override;
    WindowId desktopWindow() override { return idOf(GetDesktopWindow()); }
    bool isWindow(WindowId window) override;
    std::string windowTitle(WindowId window) override;
    std::string windowClass(WindowId window) override;
    WindowType windowType(WindowId window) override;
    bool x11ClassNames() const override { return false; }
    Rect windowRect(WindowId window) override;
    bool isVisible(WindowId window) override;
    bool isMinimised(WindowId window) override;
    WindowId parent(WindowId window) override;
    std::vector<WindowId> descendants(WindowId window) override;
    WindowId windowAtPoint(Point screen) override;
    WindowId foregroundWindow() override;
    bool bringToFront(WindowId window) override;
    bool requestFront(WindowId window) override;
    bool resizeWindow(WindowId window, int width, int height) override;
    bool moveWindow(WindowId window, Point topLeft) override;
    WindowId findTopLevelWindow(const std::string& windowClass, const std::string& title) override;

    // --- pixels -------------------------------------------------------------------------------
    Size screenSize() override;
    bool grabScreen(const Rect& inclusive, Image& out) override;

    // --- input --------------------------------------------------------------------------------
    void sendMouseMove(int normalisedX, int normalisedY) override;
    void sendMouseButton(MouseButton button, bool down) override;
    void sendKey(Key key, bool down) override;
    void setCursorPos(Point screen) override;
    Point cursorPos() override;
    bool buttonsSwapped() override;
    bool isButtonHeld(MouseButton button) override;

    // --- time ---------------------------------------------------------------------------------
    std::uint32_t tickCount() override;
    void sleep(std::uint32_t milliseconds) override;
    std::time_t calendarTime() override;

    std::uint64_t pressesSent() const override { return m_pressesSent; }
    bool frontRefused() const override { return m_frontRefused; }
    void releaseHeldInput() override;

private:
    // The window's rectangle as GetWindowRect answers it, invisible resize borders included.
    static bool fullRect(HWND window, RECT& out);
    // Where the visible rectangle lies inside the full one: what to add to a visible size or
    // position to get the one SetWindowPos wants.
    static RECT invisibleBorders(HWND window);

    ScreenGrabber m_grabber;
    std::uint64_t m_pressesSent = 0;
    bool m_frontRefused = false;
    // What this layer pressed and has not released: buttons by MouseButton, keys by Key. A press
    // that the click guard refused never reached here, so its release is dropped too.
    std::array<bool, 3> m_buttonsDown{};
    std::array<bool, 4> m_keysDown{};
};

} // namespace spw::win32

#pragma once

// Top-level windows of the test's own, for the Win32 desktop's tests: a window of a class of ours
// with a unique title, painted in four solid quarters of known colours, that records the mouse
// and key messages it receives. Everything runs on the test's thread: waits pump its messages.

#include "platform/Desktop.h"

#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace spw::test {

// The quarters' colours, top-left, top-right, bottom-left, bottom-right, as COLORREF.
inline constexpr COLORREF QuarterColours[4] = {RGB(200, 30, 40), RGB(20, 180, 60), RGB(30, 50, 210),
                                               RGB(250, 250, 250)};

struct ReceivedMessage {
    UINT message;
    POINT client; // for mouse messages
    WPARAM wParam;
};

class TestWindow {
public:
    // A visible top-level window without a frame (WS_POPUP), so its outer rectangle is exactly
    // the one asked for, of the class "SpinwrightTestWindow" or the one given.
    TestWindow(const std::string& title, RECT outer, const std::string& className = {});
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return m_window; }
    WindowId id() const {
        return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(m_window));
    }
    const std::vector<ReceivedMessage>& received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    // Destroys the window now (the destructor then has nothing to do).
    void destroy();
    // A child window covering the window's top half.
    HWND addChild();

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    std::vector<ReceivedMessage> m_received;
};

// Pumps this thread's messages until the condition holds or the time is up; answers the condition.
bool pumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 3000);
void pumpFor(DWORD ms);

} // namespace spw::test

#pragma once

#include "platform/Desktop.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace spw {

// A desktop held in memory: windows with pictures, a screen composed from them, a pointer, a
// keyboard, a manual clock. Tests build the desktop they need and read back what the program did
// through the logs.
class SimDesktop : public Desktop {
public:
    struct WindowDescription {
        std::string title;
        std::string className;
        Rect rect;     // outer rectangle, screen pixels, right and bottom exclusive
        Image picture; // drawn at the rectangle's top-left; empty draws a grey window
        WindowType type = WindowType::Normal;
        bool visible = true;
        bool minimised = false;
        WindowId parent = 0; // 0: a top-level window
    };

    struct InputEvent {
        enum class Kind { Move, Button, Key, Resize, Activate };
        Kind kind = Kind::Move;
        std::uint32_t tick = 0;
        int normalisedX = 0, normalisedY = 0; // Move
        Point cursor;                         // where the pointer was after the event
        MouseButton button = MouseButton::Left;
        Key key = Key::Control;
        bool down = false;   // Button, Key
        WindowId window = 0; // Button: top-level window under the pointer;
                             // Resize, Activate: the window
        Size size;           // Resize
        friend bool operator==(const InputEvent&, const InputEvent&) = default;
    };

    struct MessageBoxShown {
        std::string text;
        std::string caption;
    };

    explicit SimDesktop(Size screen = {1920, 1080}, Pixel background = makePixel(0, 64, 96));

    // --- building the desktop -----------------------------------------------------------------
    // Adds a window in front of every other (a child in front of its siblings) and answers its id.
    WindowId addWindow(WindowDescription description);
    void destroyWindow(WindowId window);
    // Moves the window (as the user or the program does; nothing is logged).
    bool moveWindow(WindowId window, Point topLeft) override;
    void setWindowRect(WindowId window, const Rect& rect);
    void setPicture(WindowId window, Image picture);
    void setTitle(WindowId window, std::string title);
    void setVisible(WindowId window, bool visible);
    void setMinimised(WindowId window, bool minimised);
    void raise(WindowId window);
    void setForeground(WindowId window) { m_foreground = window; }
    void setButtonsSwapped(bool swapped) { m_swapped = swapped; }
    // The user presses or releases a physical button (no event is logged).
    void setButtonHeld(MouseButton button, bool held);
    // Makes grabs fail (the image comes back black).
    void setGrabFails(bool fails) { m_grabFails = fails; }
    WindowDescription& description(WindowId window) { return m_windows.at(window); }

    // --- the clock ----------------------------------------------------------------------------
    void advance(std::uint32_t milliseconds) { m_tick += milliseconds; }
    void setTick(std::uint32_t tick) { m_tick = tick; }
    void setCalendarTime(std::time_t seconds) { m_calendar = seconds; }
    // Called with the slept milliseconds whenever the program sleeps (after the clock advanced).
    void setSleepHook(std::function<void(std::uint32_t)> hook) { m_sleepHook = std::move(hook); }

    // --- what the program did -----------------------------------------------------------------
    const std::vector<InputEvent>& inputLog() const { return m_input; }
    void clearInputLog() { m_input.clear(); }
    const std::vector<MessageBoxShown>& messageBoxes() const { return m_messageBoxes; }
    // The screen as it is now.
    Image composeScreen() const;

    // --- Desktop ------------------------------------------------------------------------------
    std::vector<WindowId> topLevelWindows() override;
    WindowId desktopWindow() override { return DesktopId; }
    bool isWindow(WindowId window) override;
    std::string windowTitle(WindowId window) override;
    std::string windowClass(WindowId window) override;
    WindowType windowType(WindowId window) override;
    Rect windowRect(WindowId window) override;
    bool isVisible(WindowId window) override;
    bool isMinimised(WindowId window) override;
    WindowId parent(WindowId window) override;
    std::vector<WindowId> descendants(WindowId window) override;
    WindowId windowAtPoint(Point screen) override;
    WindowId foregroundWindow() override { return isWindow(m_foreground) ? m_foreground : 0; }
    bool bringToFront(WindowId window) override;
    // The simulated desktop carries the request out at once.
    bool requestFront(WindowId window) override { return bringToFront(window); }
    // Tests play a desktop that refused the last request to bring a window to the front.
    bool frontRefused() const override { return m_frontRefused; }
    void setFrontRefused(bool refused) { m_frontRefused = refused; }
    bool resizeWindow(WindowId window, int width, int height) override;
    WindowId findTopLevelWindow(const std::string& windowClass, const std::string& title) override;
    Size screenSize() override { return m_screen; }
    bool grabScreen(const Rect& inclusive, Image& out) override;
    void sendMouseMove(int normalisedX, int normalisedY) override;
    void sendMouseButton(MouseButton button, bool down) override;
    void sendKey(Key key, bool down) override;
    void setCursorPos(Point screen) override { m_cursor = screen; }
    Point cursorPos() override { return m_cursor; }
    bool buttonsSwapped() override { return m_swapped; }
    bool isButtonHeld(MouseButton button) override;
    std::uint32_t tickCount() override { return m_tick; }
    void sleep(std::uint32_t milliseconds) override;
    std::time_t calendarTime() override { return m_calendar; }
    void messageBox(const std::string& text, const std::string& caption) override;

    static constexpr WindowId DesktopId = 1;

private:
    bool shown(WindowId window) const;
    // Every window, back to front, children after (so in front of) their parent.
    std::vector<WindowId> paintOrder() const;
    void collectDescendants(WindowId window, std::vector<WindowId>& out) const;

    Size m_screen;
    Pixel m_background;
    std::map<WindowId, WindowDescription> m_windows;
    // Front to back, per parent (0 for the top level).
    std::map<WindowId, std::vector<WindowId>> m_zOrder;
    WindowId m_nextId = 0x100;
    WindowId m_foreground = 0;
    Point m_cursor;
    bool m_swapped = false;
    bool m_grabFails = false;
    bool m_frontRefused = false;
    bool m_held[3] = {false, false, false};
    std::uint32_t m_tick = 1000;
    std::time_t m_calendar = 1'800'000'000;
    std::function<void(std::uint32_t)> m_sleepHook;
    std::vector<InputEvent> m_input;
    std::vector<MessageBoxShown> m_messageBoxes;
};

} // namespace spw

#pragma once

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace spw {

// An opaque window id; 0 is "no window".
using WindowId = std::uint64_t;

// What a window is for, as far as the desktop tells. Docks, panels and desktop windows are the
// shell's own and are never taken for the game.
enum class WindowType {
    Normal,
    Dialog,
    Dock,
    Desktop,
    Toolbar,
    Menu,
    Utility,
    Splash,
    Notification
};

enum class MouseButton { Left, Right, Middle };

// The keys the program ever synthesises (Ctrl+0 resets a browser's zoom; tests also send Ctrl+plus
// and Ctrl+minus).
enum class Key { Control, Digit0, Plus, Minus };

// The whole of what the program asks of the desktop it runs on. The core reaches it through
// desktop(); the program installs the X11 implementation at start, tests a SimDesktop.
class Desktop {
public:
    virtual ~Desktop() = default;

    // --- windows ------------------------------------------------------------------------------
    // Top-level windows, frontmost first.
    virtual std::vector<WindowId> topLevelWindows() = 0;
    // The screen itself; the parent of every top-level window.
    virtual WindowId desktopWindow() = 0;
    // Whether the id still names a window (false once it was destroyed).
    virtual bool isWindow(WindowId window) = 0;
    virtual std::string windowTitle(WindowId window) = 0;
    virtual std::string windowClass(WindowId window) = 0;
    virtual WindowType windowType(WindowId window) = 0;
    // Whether class names are X11's (the class part of WM_CLASS), which window discovery counts as
    // the Win32 class names it compares through its table of X11 equivalents; false where they are
    // the Win32 names themselves.
    virtual bool x11ClassNames() const { return true; }
    // The window's visible rectangle in screen pixels, right and bottom exclusive: the part of the
    // screen the user sees as this window, the window manager's frame included and the invisible
    // shadow a window may draw around itself left out. Location, the fit and every click use
    // it. A window that is gone answers an all-zero rectangle.
    virtual Rect windowRect(WindowId window) = 0;
    virtual bool isVisible(WindowId window) = 0;
    virtual bool isMinimised(WindowId window) = 0;
    // The parent window: the desktop window for a top-level window, 0 for the desktop or a window
    // that is gone.
    virtual WindowId parent(WindowId window) = 0;
    // Every descendant, depth first in the desktop's own order.
    virtual std::vector<WindowId> descendants(WindowId window) = 0;
    // The deepest visible window under a screen point (the desktop window when none).
    virtual WindowId windowAtPoint(Point screen) = 0;
    virtual WindowId foregroundWindow() = 0;
    // Brings the window to the front and gives it the keyboard focus, waiting until the desktop
    // has done so (or refused); true when it is in front.
    virtual bool bringToFront(WindowId window) = 0;
    // Asks for the window to come to the front and returns at once: true when the request went
    // out. The desktop carries it out in its own time; foregroundWindow() shows the result later.
    virtual bool requestFront(WindowId window) = 0;
    // Whether the desktop refused the last request to bring a window to the front (Windows'
    // foreground lock lets only the foreground process, or one it allowed, take the foreground), so
    // that the window can say so in its status line. Desktops that never refuse answer false.
    virtual bool frontRefused() const { return false; }
    // Resizes without moving, so that the outer rectangle becomes width x height.
    virtual bool resizeWindow(WindowId window, int width, int height) = 0;
    // Moves without resizing, so that the outer rectangle's top-left corner goes to the point.
    virtual bool moveWindow(WindowId window, Point topLeft) = 0;
    // The first top-level window whose class and title equal the given ones (an empty string
    // matches any), or 0.
    virtual WindowId findTopLevelWindow(const std::string& windowClass,
                                        const std::string& title) = 0;

    // --- pixels -------------------------------------------------------------------------------
    virtual Size screenSize() = 0;
    // Grabs what the screen shows in the rectangle (right and bottom inclusive) into a true-colour
    // image. Parts off the screen read black. Answers false when the grab failed; the image then
    // has the rectangle's size and is black.
    virtual bool grabScreen(const Rect& inclusive, Image& out) = 0;
    // Whether anything the screen shows in the rectangle (right and bottom inclusive) may have
    // changed since the previous call. A caller that grabs the rectangle after every true answer
    // may take a false one for "the last grab still shows the screen". A call about another
    // rectangle than the previous one answers true, and so does every call on a desktop that
    // cannot tell (the default).
    virtual bool screenChanged(const Rect& inclusive) {
        (void)inclusive;
        return true;
    }

    // --- one look at the desktop ----------------------------------------------------------------
    // A look is a short run of questions that belong together, such as one step of the program.
    // While one is open the desktop may answer a question about a window, the pointer or the
    // screen that was already asked in the same look with the answer it gave then, instead of
    // asking its server again; after anything the desktop itself changes (a window moved, resized
    // or brought to the front, input sent) and after a wait (a sleep, the user interface's events
    // pumped: time passes and other handlers run) it asks afresh. Looks nest: the outermost one's
    // end forgets the answers. A desktop without a server to ask ignores looks (the default).
    virtual void beginLook() {}
    virtual void endLook() {}
    virtual void forgetLookAnswers() {}

    // --- input --------------------------------------------------------------------------------
    // One absolute pointer move in the normalised 0..65535 range over the primary screen: 0 is the
    // first pixel, 65535 the last.
    virtual void sendMouseMove(int normalisedX, int normalisedY) = 0;
    // A button event for the physical button, at wherever the pointer is.
    virtual void sendMouseButton(MouseButton button, bool down) = 0;
    virtual void sendKey(Key key, bool down) = 0;
    virtual void setCursorPos(Point screen) = 0;
    virtual Point cursorPos() = 0;
    // Whether the user has swapped the primary and secondary buttons.
    virtual bool buttonsSwapped() = 0;
    // Whether the physical button is held down at this moment.
    virtual bool isButtonHeld(MouseButton button) = 0;

    // --- the click guard ------------------------------------------------------------------------
    // Presses the physical button for a click meant for `target`, at wherever the pointer is, but
    // only where the click lands on what the user sees of that window: the pointer inside the
    // window's visible rectangle and on the screen, and the window at that point the target's own
    // (the target, a window inside it, or its top-level window). Otherwise nothing is sent: the
    // refusal is counted and logged in one line on the standard error stream, and the answer is
    // false. Every click the program plays goes through here; only its release is sent directly.
    bool pressButtonOn(WindowId target, MouseButton button);
    // How many presses the guard has refused since the start.
    std::uint64_t refusedClicks() const { return m_refusedClicks; }

    // --- time ---------------------------------------------------------------------------------
    // Milliseconds since some start, wrapping at 2^32; compare by unsigned subtraction.
    virtual std::uint32_t tickCount() = 0;
    virtual void sleep(std::uint32_t milliseconds) = 0;
    // Calendar time in seconds, for seeding the random numbers.
    virtual std::time_t calendarTime() = 0;

    // --- the user-interface thread ------------------------------------------------------------
    // The GUI installs a hook that handles every pending event of its thread; without one,
    // pumping does nothing.
    void setPumpHook(std::function<void()> hook) { m_pumpHook = std::move(hook); }
    void pumpMessages() {
        if (m_pumpHook) {
            forgetLookAnswers();
            m_pumpHook();
            forgetLookAnswers();
        }
    }
    // The GUI installs a hook that shows a modal message box; without one the text goes to the
    // standard error stream.
    void setMessageBoxHook(
        std::function<void(const std::string& text, const std::string& caption)> hook) {
        m_messageBoxHook = std::move(hook);
    }
    virtual void messageBox(const std::string& text, const std::string& caption);

private:
    // Why a press at the screen point would not land on the target, or empty when it would.
    std::string clickRefusal(WindowId target, Point at);
    WindowId topLevelOf(WindowId window);

    std::function<void()> m_pumpHook;
    std::uint64_t m_refusedClicks = 0;
    std::function<void(const std::string&, const std::string&)> m_messageBoxHook;
};

// Opens a look at the desktop for its lifetime.
class DesktopLook {
public:
    explicit DesktopLook(Desktop& desktop) : m_desktop(desktop) { m_desktop.beginLook(); }
    ~DesktopLook() { m_desktop.endLook(); }
    DesktopLook(const DesktopLook&) = delete;
    DesktopLook& operator=(const DesktopLook&) = delete;

private:
    Desktop& m_desktop;
};

// The process-wide desktop. Set once at start; using it before is a programming error that
// aborts with a message.
Desktop& desktop();
void setDesktop(Desktop* instance);

} // namespace spw

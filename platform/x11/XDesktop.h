#pragma once

#include "platform/x11/ScreenChanges.h"
#include "platform/x11/ScreenGrabber.h"
#include "platform/x11/WindowGrabber.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/XConnection.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace spw::x11 {

// The Desktop on one X connection. Window ids are X window ids; a managed window is known by its
// client window (the one that carries WM_STATE), never by the frame a window manager wraps it in.
// An operation that puts several questions to the server is a look of its own (nested in the
// caller's, if any), so that it never asks the same one twice.
// Reading windows is in XDesktopWindows.cpp, changing them in XDesktopActivation.cpp, the rest in
// XDesktop.cpp.
class XDesktop final : public X11Desktop {
public:
    XDesktop(std::shared_ptr<XConnection> connection, const X11Options& options);
    ~XDesktop() override;

    // --- windows ------------------------------------------------------------------------------
    std::vector<WindowId> topLevelWindows() override;
    WindowId desktopWindow() override { return m_connection->root(); }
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
    WindowId foregroundWindow() override;
    bool bringToFront(WindowId window) override;
    bool requestFront(WindowId window) override;
    bool resizeWindow(WindowId window, int width, int height) override;
    bool moveWindow(WindowId window, Point topLeft) override;
    WindowId findTopLevelWindow(const std::string& windowClass, const std::string& title) override;

    // --- pixels -------------------------------------------------------------------------------
    Size screenSize() override { return m_connection->rootSize(); }
    bool grabScreen(const Rect& inclusive, Image& out) override;
    bool screenChanged(const Rect& inclusive) override;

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

    // --- looks --------------------------------------------------------------------------------
    void beginLook() override { m_connection->beginLook(); }
    void endLook() override { m_connection->endLook(); }
    void forgetLookAnswers() override { m_connection->answers().forget(); }

    bool usesSharedMemory() const override;
    std::uint64_t roundTrips() const override { return m_connection->roundTrips(); }
    bool connectionLost() const override { return m_connection->lost(); }
    void releaseHeldInput() override;

private:
    Display* display() const { return m_connection->display(); }
    Window root() const { return m_connection->root(); }
    Atom atom(AtomId id) const { return m_connection->atom(id); }

    std::optional<XWindowAttributes> attributes(Window window);
    // The window's parent and children (bottom to top), or nothing when it is gone.
    using Tree = WindowTree;
    std::optional<Tree> tree(Window window);
    bool hasWmState(Window window);
    // The client inside a window manager's frame (the frame itself when nothing inside carries
    // WM_STATE, as with no window manager or an override-redirect window).
    Window clientOf(Window frame);
    // Where a window belongs: its top-level (client) window, and whether the window lies inside
    // that client (false for the frame and its decorations).
    struct Lineage {
        Window topLevel = None;
        bool inside = false;
    };
    std::optional<Lineage> lineage(Window window);
    bool isTopLevel(Window window);
    // windowRect in its steps: the window's own rectangle in root coordinates (border included),
    // less the shadow a window that draws its own frame declares (what shows of it), plus the
    // window manager's frame around the window's own rectangle.
    std::optional<Rect> ownRect(Window window);
    Rect withoutShadow(Window window, const Rect& outer);
    Rect withFrame(Window window, const Rect& own, const Rect& shown);
    void collectDescendants(Window window, std::vector<WindowId>& out, int depth);
    void sync();
    std::optional<Translation> translate(Window from, Window to, int x, int y);
    std::optional<PointerState> pointer();
    // The pointer's button mapping: entry i is the logical button of physical button i + 1.
    std::vector<unsigned char> buttonMapping();

    std::shared_ptr<XConnection> m_connection;
    ScreenGrabber m_grabber;
    ScreenChanges m_changes;
    // Set where the root window holds no picture (a rootless Xwayland): grabs then put the
    // screen together from the windows' own contents.
    std::unique_ptr<WindowGrabber> m_windowGrabber;
    // What this layer pressed and has not released: physical buttons 1-3 and key codes.
    std::array<bool, 4> m_buttonsDown{};
    std::vector<unsigned char> m_keysDown;
};

} // namespace spw::x11

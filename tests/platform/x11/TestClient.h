#pragma once

// The other program on the test's desktop: a connection of its own that makes windows with known
// titles, classes and pictures, watches the input they receive, and iconifies, withdraws or
// destroys them, so that the layer under test meets them as it meets any application's windows.

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace spw::test {

struct TestWindow {
    std::string title;                 // _NET_WM_NAME (UTF-8); also WM_NAME when it is ASCII
    std::string latin1Title;           // when set: WM_NAME as Latin-1 STRING and no _NET_WM_NAME
    std::string className = "SpwTest"; // WM_CLASS class part
    Rect rect;            // where the inside goes, and its size (right, bottom exclusive)
    Image picture;        // the window's content; a grey window when empty
    int border = 0;       // the X border's width
    Window parent = None; // None: a top-level window
};

class TestClient {
public:
    // Connects to the display (the DISPLAY variable when null); see ok().
    explicit TestClient(const char* display = nullptr);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool ok() const { return m_display != nullptr; }
    Display* display() const { return m_display; }
    Window root() const { return DefaultRootWindow(m_display); }
    // Whether an EWMH window manager runs on the display.
    bool windowManagerRuns();

    // Makes and maps the window and waits until it shows (and, with a window manager, is managed
    // and framed). The picture is the window's background, so the server redraws it by itself
    // when it is uncovered. None when the window did not come up within twenty seconds (a
    // busy machine can be slow).
    Window create(const TestWindow& description);
    void destroy(Window window);
    void iconify(Window window);
    void withdraw(Window window);

    // Waits up to `timeout` for the next event of the type on the window.
    std::optional<XEvent> nextEvent(Window window, int type,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Forgets the events received so far.
    void discardEvents();

    // Sets the pointer's button mapping (swapped: 3 2 1, else 1 2 3).
    void setButtonsSwapped(bool swapped);

    // The rectangle of the frame a window manager put around the window (or the window itself
    // when it has none), measured from the window tree: right and bottom exclusive.
    Rect frameRect(Window window);
    // The window's inside in screen coordinates: right and bottom exclusive.
    Rect insideRect(Window window);

    Atom atom(const char* name);

private:
    Display* m_display = nullptr;
};

// Polls `done` every 10 ms for up to `timeout`.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace spw::test

#pragma once

#include "platform/Image.h"
#include "platform/x11/ScreenGrabber.h"
#include "platform/x11/XConnection.h"

#include <memory>
#include <vector>

namespace spw::x11 {

// Whether the server is an Xwayland whose root window holds no picture of the screen. A rootless
// Xwayland (the one a Wayland desktop starts for its X11 programs) keeps every top-level window in
// a pixmap of its own and lets the Wayland compositor put them on the screen: a grab of the root
// then fails (XGetImage: BadMatch) or comes back black (XShmGetImage), while each window's own
// contents can be read.
bool rootHoldsNoPicture(XConnection& connection);

// Whether the server is Xwayland: it has the XWAYLAND extension (Xwayland 23.1 and later) or
// names its RandR outputs XWAYLAND0, XWAYLAND1, ... (every Xwayland).
bool isXwayland(XConnection& connection);

// Grabs rectangles of the screen on a server whose root cannot be read, by putting together the
// contents of the windows that are mapped on it: each top-level window's pixels (read from the
// window itself, through MIT-SHM where the server shares memory with this process) go to the
// window's place in screen coordinates, bottom to top, so that the picture is what an X server
// with a readable root shows. What no window covers, and what lies off the screen, reads black.
// Windows of the Wayland compositor's own (native Wayland windows, panels) are not X windows and
// do not show.
class WindowGrabber {
public:
    WindowGrabber(std::shared_ptr<XConnection> connection, bool useSharedMemory);
    ~WindowGrabber();
    WindowGrabber(const WindowGrabber&) = delete;
    WindowGrabber& operator=(const WindowGrabber&) = delete;

    // Right and bottom inclusive. `out` is written in place when it already is a true-colour image
    // of the rectangle's size. Fails (with `out` all black) when the connection is lost.
    bool grab(const Rect& inclusive, Image& out);
    bool usesSharedMemory() const { return m_shared; }

private:
    // A mapped top-level window: its inside in screen coordinates (right and bottom exclusive),
    // and the visual its pixels come in.
    struct Shown {
        Window window = None;
        Rect area;
        Visual* visual = nullptr;
        int depth = 0;
    };
    // The windows on the screen that show some of `wanted` (exclusive), bottom to top, from the
    // topmost one that covers all of it.
    std::vector<Shown> shownWindows(const Rect& wanted);
    // Reads the part of the window (screen coordinates, exclusive) into `out`, whose top-left
    // pixel is the screen point `origin`.
    bool paint(const Shown& shown, const Rect& part, Image& out, Point origin);
    bool readShared(const Shown& shown, const Rect& part, Image& out, Point origin);
    bool readPlain(const Shown& shown, const Rect& part, Image& out, Point origin);
    void copyInto(const XImage& image, const Visual& visual, Image& out, int outX, int outY) const;

    std::shared_ptr<XConnection> m_connection;
    bool m_shared = false;
    std::shared_ptr<ShmSegment> m_scratch;
};

} // namespace spw::x11

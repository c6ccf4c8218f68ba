#pragma once

#include "platform/Image.h"
#include "platform/x11/XConnection.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <memory>

namespace spw::x11 {

struct XImageDestroyer {
    void operator()(XImage* image) const {
        if (image != nullptr)
            XDestroyImage(image);
    }
};
using XImagePtr = std::unique_ptr<XImage, XImageDestroyer>;

// An image header over memory that someone else owns (a shared segment): the header goes, the
// pixels stay.
struct XImageHeaderDestroyer {
    void operator()(XImage* image) const {
        if (image != nullptr) {
            image->data = nullptr;
            XDestroyImage(image);
        }
    }
};
using XImageHeaderPtr = std::unique_ptr<XImage, XImageHeaderDestroyer>;

// A System V shared-memory segment that this process and the X server both have attached. The
// segment is marked for removal as soon as both sides hold it, so it never outlives the two.
class ShmSegment {
public:
    // Null when the segment cannot be made or the server refuses to attach it.
    static std::unique_ptr<ShmSegment> create(XConnection& connection, std::size_t bytes);
    // Detaches from the server (while the connection lives), then from this process.
    ~ShmSegment();
    ShmSegment(const ShmSegment&) = delete;
    ShmSegment& operator=(const ShmSegment&) = delete;

    XShmSegmentInfo& info() { return m_info; }
    char* data() const { return m_info.shmaddr; }
    std::size_t size() const { return m_size; }

private:
    ShmSegment(XConnection& connection, std::size_t bytes);

    XConnection& m_connection;
    XShmSegmentInfo m_info{};
    std::size_t m_size = 0;
    bool m_serverAttached = false;
    bool m_removed = false;
};

// Grabs rectangles of the root window, that is what the screen shows, into true-colour images.
// MIT-SHM lets the server write the pixels straight into memory this process shares; without it
// (a remote server, the extension missing or refusing the segment) the pixels come through the
// socket with XGetImage.
class ScreenGrabber {
public:
    ScreenGrabber(XConnection& connection, bool useSharedMemory);
    ~ScreenGrabber();
    ScreenGrabber(const ScreenGrabber&) = delete;
    ScreenGrabber& operator=(const ScreenGrabber&) = delete;

    // Right and bottom inclusive. What lies off the screen reads black. `out` is written in place
    // when it already is a true-colour image of the rectangle's size.
    bool grab(const Rect& inclusive, Image& out);
    bool usesSharedMemory() const { return m_shared; }

private:
    // Grabs the on-screen rectangle (x, y, width, height) into `out` at (outX, outY).
    bool grabShared(int x, int y, int width, int height, Image& out, int outX, int outY);
    bool grabPlain(int x, int y, int width, int height, Image& out, int outX, int outY);
    void copyInto(const XImage& image, Image& out, int outX, int outY) const;
    // The reusable image header over the segment, for grabs of width x height.
    XImage* sharedImage(int width, int height);

    XConnection& m_connection;
    Visual* m_visual = nullptr;
    int m_depth = 0;
    bool m_shared = false;
    std::unique_ptr<ShmSegment> m_segment;
    XImageHeaderPtr m_sharedImage;
    // The screen's size as last seen; read again when a grab fails (the screen may have changed).
    Size m_screen;
};

} // namespace spw::x11

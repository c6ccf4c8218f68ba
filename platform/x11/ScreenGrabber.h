#pragma once

#include "platform/Image.h"
#include "platform/x11/XConnection.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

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

// A System V shared-memory segment that this process and the X server both have attached. It is
// marked for removal as soon as both sides hold it, so it never outlives the two. As a PixelStore
// it can hold an image's pixels, which the server then writes straight into; such an image may
// outlive the connection, and the segment then only lets go of its own mapping.
class ShmSegment : public PixelStore {
public:
    // Null when the segment cannot be made or the server refuses to attach it.
    static std::shared_ptr<ShmSegment> create(const std::shared_ptr<XConnection>& connection,
                                              std::size_t bytes);
    // Detaches from the server (while the connection lives), then from this process.
    ~ShmSegment() override;
    ShmSegment(const ShmSegment&) = delete;
    ShmSegment& operator=(const ShmSegment&) = delete;

    XShmSegmentInfo& info() { return m_info; }
    std::size_t size() const { return m_size; }
    bool attachedTo(const XConnection& connection) const;

    Pixel* memory() override { return reinterpret_cast<Pixel*>(m_info.shmaddr); }
    std::size_t capacity() const override { return m_size / sizeof(Pixel); }

private:
    ShmSegment(const std::shared_ptr<XConnection>& connection, std::size_t bytes);

    std::weak_ptr<XConnection> m_connection;
    const XConnection* m_attachedTo = nullptr;
    XShmSegmentInfo m_info{};
    std::size_t m_size = 0;
    bool m_removed = false;
};

// One colour channel of a TrueColor pixel, scaled to 0..255.
int colourChannel(unsigned long value, unsigned long mask);

// Grabs rectangles of the root window, that is what the screen shows, into true-colour images.
// MIT-SHM lets the server write the pixels into memory this process shares: a large grab into a
// new image makes that image's pixels a shared segment, so the next grab of the same size into it
// costs the server's copy alone, and the segment serves a new image again once its image is gone.
// Without MIT-SHM (a remote server, the extension missing or refusing the segment) the pixels come
// through the socket with XGetImage.
class ScreenGrabber {
public:
    ScreenGrabber(std::shared_ptr<XConnection> connection, bool useSharedMemory);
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
    // Rows outY .. outY + rows - 1 of `out`, whole, straight from the server (from the screen's
    // (x, y) on), when its pixels are a segment of ours.
    bool grabDirect(int x, int y, Image& out, int outY, int rows);
    void copyInto(const XImage& image, Image& out, int outX, int outY) const;
    XImageHeaderPtr sharedHeader(ShmSegment& segment, int width, int height);
    std::shared_ptr<ShmSegment> newSegment(std::size_t bytes);
    // A segment for a new image's pixels: one of the pool that no image holds any more, or a new
    // one.
    std::shared_ptr<ShmSegment> imageSegment(std::size_t bytes);

    std::shared_ptr<XConnection> m_connection;
    Visual* m_visual = nullptr;
    int m_depth = 0;
    bool m_shared = false;
    // Whether the server's pixels are laid out as Pixels, so that they can be used as they come.
    bool m_pixelLayout = false;
    // The segment that grabs into images of other memory go through first.
    std::shared_ptr<ShmSegment> m_scratch;
    // Segments made for images' pixels, kept for new images once their image has gone.
    std::vector<std::shared_ptr<ShmSegment>> m_imageSegments;
    // The screen's size as last seen; read again when a grab fails (the screen may have changed).
    Size m_screen;
};

} // namespace spw::x11

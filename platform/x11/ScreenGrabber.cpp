#include "platform/x11/ScreenGrabber.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace spw::x11 {

namespace {

// Whether the image's pixels already are Pixels: 32 bits, 0x00RRGGBB, in this machine's byte
// order. A depth-24 TrueColor ZPixmap on a little-endian machine is.
bool storedAsPixels(const XImage& image) {
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image.bits_per_pixel == 32 && image.byte_order == hostOrder &&
           image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

// Grabs of this many pixels or more into a new image give it pixels of its own in a shared segment
// (1 MB): worth a segment's set-up when the image is grabbed into again.
constexpr std::size_t OwnSegmentPixels = std::size_t{256} * 1024;

// Segments kept for images: the one a caller holds and the one it grabs into next, and a spare.
constexpr std::size_t MaxPooledSegments = 3;

// What lies off the screen reads black: the rows above and below the visible part (inclusive),
// and beside it in its rows.
void blackenAround(Image& out, const Rect& visible) {
    const auto rowPixels = static_cast<std::size_t>(out.width());
    std::fill_n(out.pixels(), static_cast<std::size_t>(visible.top) * rowPixels, Pixel{0});
    std::fill_n(out.pixels() + static_cast<std::size_t>(visible.bottom + 1) * rowPixels,
                static_cast<std::size_t>(out.height() - visible.bottom - 1) * rowPixels, Pixel{0});
    if (visible.left == 0 && visible.right == out.width() - 1)
        return;
    for (int row = visible.top; row <= visible.bottom; ++row) {
        std::fill_n(out.row(row), static_cast<std::size_t>(visible.left), Pixel{0});
        std::fill_n(out.row(row) + visible.right + 1,
                    static_cast<std::size_t>(out.width() - visible.right - 1), Pixel{0});
    }
}

} // namespace

ShmSegment::ShmSegment(const std::shared_ptr<XConnection>& connection, std::size_t bytes)
    : m_connection(connection), m_size(bytes) {
    m_info.shmid = -1;
    m_info.shmaddr = nullptr;
    m_info.readOnly = False;
}

std::shared_ptr<ShmSegment> ShmSegment::create(const std::shared_ptr<XConnection>& connection,
                                               std::size_t bytes) {
    if (bytes == 0 || connection->lost())
        return nullptr;
    std::shared_ptr<ShmSegment> segment(new ShmSegment(connection, bytes));
    XShmSegmentInfo& info = segment->m_info;
    info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (info.shmid < 0)
        return nullptr;
    void* address = shmat(info.shmid, nullptr, 0);
    // shmat answers the address -1 on failure.
    if (reinterpret_cast<std::intptr_t>(address) == -1)
        return nullptr;
    info.shmaddr = static_cast<char*>(address);
    // A server on another machine, or in another IPC namespace, refuses the segment here.
    ErrorTrap trap(*connection);
    if (!XShmAttach(connection->display(), &info) || trap.failed())
        return nullptr;
    segment->m_attachedTo = connection.get();
    shmctl(info.shmid, IPC_RMID, nullptr);
    segment->m_removed = true;
    return segment;
}

ShmSegment::~ShmSegment() {
    // Once the connection is closed the server has let go of the segment by itself.
    if (const auto connection = m_connection.lock();
        connection && m_attachedTo != nullptr && !connection->lost()) {
        ErrorTrap trap(*connection);
        XShmDetach(connection->display(), &m_info);
        trap.failed();
    }
    if (m_info.shmaddr != nullptr)
        shmdt(m_info.shmaddr);
    if (m_info.shmid >= 0 && !m_removed)
        shmctl(m_info.shmid, IPC_RMID, nullptr);
}

bool ShmSegment::attachedTo(const XConnection& connection) const {
    return m_attachedTo == &connection && !m_connection.expired();
}

ScreenGrabber::ScreenGrabber(std::shared_ptr<XConnection> connection, bool useSharedMemory)
    : m_connection(std::move(connection)) {
    Display* d = m_connection->display();
    m_visual = DefaultVisual(d, m_connection->screen());
    m_depth = DefaultDepth(d, m_connection->screen());
    m_shared = useSharedMemory && XShmQueryExtension(d);
    m_screen = m_connection->rootSize();
    const XImageHeaderPtr probe(XCreateImage(d, m_visual, static_cast<unsigned>(m_depth), ZPixmap,
                                             0, nullptr, 1, 1, 32, 0));
    m_pixelLayout = probe && storedAsPixels(*probe);
}

ScreenGrabber::~ScreenGrabber() = default;

int colourChannel(unsigned long value, unsigned long mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long maximum = mask >> shift;
    return static_cast<int>(((value & mask) >> shift) * 255 / maximum);
}

bool ScreenGrabber::grab(const Rect& r, Image& out) {
    const std::optional<Size> size = grabSize(r);
    if (!size) {
        out = Image();
        return false;
    }
    const long width = size->width, height = size->height;
    const auto count = static_cast<std::size_t>(width * height);
    const auto onScreen = [&] {
        return r.left >= 0 && r.top >= 0 && r.right < m_screen.width && r.bottom < m_screen.height;
    };
    // A rectangle reaching off the screen as last seen is held against the screen as it is now
    // (it may have grown).
    if (!onScreen())
        m_screen = m_connection->rootSize();
    if (out.isPalette() || out.width() != width || out.height() != height) {
        // A large image gets its pixels in a shared segment, so that grabbing into it again needs
        // no copy; other images are copied into from the scratch segment.
        std::shared_ptr<ShmSegment> segment;
        if (count >= OwnSegmentPixels)
            segment = imageSegment(count * sizeof(Pixel));
        out = segment ? Image::trueColourIn(std::move(segment), static_cast<int>(width),
                                            static_cast<int>(height))
                      : Image::trueColour(static_cast<int>(width), static_cast<int>(height));
    }

    for (int attempt = 0; attempt < 2; ++attempt) {
        const long x0 = std::max<long>(r.left, 0), y0 = std::max<long>(r.top, 0);
        const long x1 = std::min<long>(r.right, m_screen.width - 1L);
        const long y1 = std::min<long>(r.bottom, m_screen.height - 1L);
        if (x0 > x1 || y0 > y1) {
            std::fill_n(out.pixels(), count, Pixel{0});
            return !m_connection->lost();
        }
        const int x = static_cast<int>(x0), y = static_cast<int>(y0);
        const int w = static_cast<int>(x1 - x0 + 1), h = static_cast<int>(y1 - y0 + 1);
        const int outX = static_cast<int>(x0 - r.left), outY = static_cast<int>(y0 - r.top);
        blackenAround(out, {outX, outY, outX + w - 1, outY + h - 1});
        // Whole rows of the image go straight into its own segment; a part narrower than the
        // image cannot, as the server writes the rows it grabs one after the other.
        if (w == width && grabDirect(x, y, out, outY, h))
            return true;
        if ((m_shared && grabShared(x, y, w, h, out, outX, outY)) ||
            grabPlain(x, y, w, h, out, outX, outY))
            return true;
        // The screen may have shrunk since it was last read; read it and try again.
        const Size now = m_connection->rootSize();
        if (now == m_screen)
            break;
        m_screen = now;
    }
    // A grab that fails leaves everything black.
    std::fill_n(out.pixels(), count, Pixel{0});
    return false;
}

std::shared_ptr<ShmSegment> ScreenGrabber::newSegment(std::size_t bytes) {
    auto segment = ShmSegment::create(m_connection, bytes);
    // The server cannot share memory with this process: every later grab goes through the socket.
    if (!segment)
        m_shared = false;
    return segment;
}

std::shared_ptr<ShmSegment> ScreenGrabber::imageSegment(std::size_t bytes) {
    if (!m_shared || !m_pixelLayout)
        return nullptr;
    // Setting a segment up and taking it down costs the server far more than a grab, and a caller
    // that grabs into a new image every time lets go of the previous one soon after: a segment
    // whose image is gone (only the pool still holds it) serves the next image of its size.
    const auto unused = [](const std::shared_ptr<ShmSegment>& s) { return s.use_count() == 1; };
    for (const auto& segment : m_imageSegments)
        if (unused(segment) && segment->size() == bytes)
            return segment;
    std::erase_if(m_imageSegments, unused);
    auto segment = newSegment(bytes);
    if (segment && m_imageSegments.size() < MaxPooledSegments)
        m_imageSegments.push_back(segment);
    return segment;
}

XImageHeaderPtr ScreenGrabber::sharedHeader(ShmSegment& segment, int width, int height) {
    XImageHeaderPtr image(XShmCreateImage(
        m_connection->display(), m_visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr,
        &segment.info(), static_cast<unsigned>(width), static_cast<unsigned>(height)));
    if (!image ||
        static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height) >
            segment.size())
        return nullptr;
    image->data = segment.info().shmaddr;
    return image;
}

bool ScreenGrabber::grabDirect(int x, int y, Image& out, int outY, int rows) {
    auto* segment = dynamic_cast<ShmSegment*>(out.pixelStore());
    if (!m_shared || !m_pixelLayout || segment == nullptr || !segment->attachedTo(*m_connection))
        return false;
    const XImageHeaderPtr image = sharedHeader(*segment, out.width(), out.height());
    if (!image || image->bytes_per_line != static_cast<int>(out.width() * sizeof(Pixel)))
        return false;
    // The rows land from row outY on: the request tells the server where in the segment to start.
    image->height = rows;
    image->data += static_cast<std::ptrdiff_t>(outY) * image->bytes_per_line;
    ErrorTrap trap(*m_connection);
    m_connection->countRoundTrips();
    return XShmGetImage(m_connection->display(), m_connection->root(), image.get(), x, y,
                        AllPlanes) &&
           !trap.failed();
}

bool ScreenGrabber::grabShared(int x, int y, int width, int height, Image& out, int outX,
                               int outY) {
    XImageHeaderPtr image;
    if (m_scratch)
        image = sharedHeader(*m_scratch, width, height);
    if (!image) {
        // A scratch segment large enough for this grab is kept; a larger one replaces it.
        m_scratch.reset();
        const XImageHeaderPtr sizing(XCreateImage(
            m_connection->display(), m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0, nullptr,
            static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0));
        if (!sizing)
            return false;
        m_scratch = newSegment(static_cast<std::size_t>(sizing->bytes_per_line) *
                               static_cast<std::size_t>(height));
        if (!m_scratch)
            return false;
        image = sharedHeader(*m_scratch, width, height);
        if (!image)
            return false;
    }
    ErrorTrap trap(*m_connection);
    m_connection->countRoundTrips();
    if (!XShmGetImage(m_connection->display(), m_connection->root(), image.get(), x, y,
                      AllPlanes) ||
        trap.failed())
        return false;
    copyInto(*image, out, outX, outY);
    return true;
}

bool ScreenGrabber::grabPlain(int x, int y, int width, int height, Image& out, int outX, int outY) {
    if (m_connection->lost())
        return false;
    ErrorTrap trap(*m_connection);
    m_connection->countRoundTrips();
    const XImagePtr image(XGetImage(m_connection->display(), m_connection->root(), x, y,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height),
                                    AllPlanes, ZPixmap));
    if (!image || trap.failed())
        return false;
    copyInto(*image, out, outX, outY);
    return true;
}

void ScreenGrabber::copyInto(const XImage& image, Image& out, int outX, int outY) const {
    const int width = image.width, height = image.height;
    if (storedAsPixels(image)) {
        const auto rowBytes = static_cast<std::size_t>(width) * sizeof(Pixel);
        if (outX == 0 && width == out.width() &&
            static_cast<std::size_t>(image.bytes_per_line) == rowBytes) {
            std::memcpy(out.row(outY), image.data, rowBytes * static_cast<std::size_t>(height));
            return;
        }
        for (int row = 0; row < height; ++row)
            std::memcpy(out.row(outY + row) + outX,
                        image.data + static_cast<std::ptrdiff_t>(row) * image.bytes_per_line,
                        rowBytes);
        return;
    }
    // Any other layout, pixel by pixel: TrueColor through its channel masks, a colour-mapped
    // visual through the colours of its map.
    auto& source = const_cast<XImage&>(image);
    if (m_visual->c_class == TrueColor || m_visual->c_class == DirectColor) {
        for (int row = 0; row < height; ++row) {
            Pixel* target = out.row(outY + row) + outX;
            for (int column = 0; column < width; ++column) {
                const unsigned long value = XGetPixel(&source, column, row);
                target[column] = makePixel(colourChannel(value, m_visual->red_mask),
                                           colourChannel(value, m_visual->green_mask),
                                           colourChannel(value, m_visual->blue_mask));
            }
        }
        return;
    }
    const int entries = std::min(m_visual->map_entries, 4096);
    std::vector<XColor> colours(static_cast<std::size_t>(std::max(entries, 1)));
    for (int i = 0; i < entries; ++i)
        colours[static_cast<std::size_t>(i)].pixel = static_cast<unsigned long>(i);
    Display* d = m_connection->display();
    {
        ErrorTrap trap(*m_connection);
        m_connection->countRoundTrips();
        XQueryColors(d, DefaultColormap(d, m_connection->screen()), colours.data(), entries);
        trap.failed();
    }
    for (int row = 0; row < height; ++row) {
        Pixel* target = out.row(outY + row) + outX;
        for (int column = 0; column < width; ++column) {
            const unsigned long value = XGetPixel(&source, column, row);
            const XColor& c = colours[std::min<std::size_t>(value, colours.size() - 1)];
            target[column] = makePixel(c.red >> 8, c.green >> 8, c.blue >> 8);
        }
    }
}

} // namespace spw::x11

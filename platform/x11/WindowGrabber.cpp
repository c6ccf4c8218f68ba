#include "platform/x11/WindowGrabber.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace spw::x11 {

namespace {

// Whether the pixels are 32-bit 0x??RRGGBB in this machine's byte order: depth 24 and depth 32
// (with alpha in the top byte) TrueColor on a little-endian machine.
bool pixelsAsRgb(const XImage& image, const Visual& visual) {
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image.bits_per_pixel == 32 && image.byte_order == hostOrder &&
           visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 && visual.blue_mask == 0xFF;
}

} // namespace

bool isXwayland(XConnection& connection) {
    if (connection.lost())
        return false;
    Display* d = connection.display();
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(d, "XWAYLAND", &opcode, &event, &error))
        return true;
    if (!XRRQueryExtension(d, &event, &error))
        return false;
    ErrorTrap trap(connection);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(d, connection.root());
    if (resources == nullptr) {
        trap.failed();
        return false;
    }
    bool named = false;
    for (int i = 0; i < resources->noutput && !named; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(d, resources, resources->outputs[i]);
        if (output == nullptr)
            continue;
        named = std::string_view(output->name, static_cast<std::size_t>(output->nameLen))
                    .starts_with("XWAYLAND");
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return !trap.failed() && named;
}

bool rootHoldsNoPicture(XConnection& connection) {
    if (!isXwayland(connection))
        return false;
    // A rootful Xwayland (one that shows a whole X desktop in a Wayland window) has a root that
    // reads as on any X server; only the rootless one refuses it or answers black.
    const Size screen = connection.rootSize();
    if (screen.width < 1 || screen.height < 1)
        return false;
    ErrorTrap trap(connection);
    const XImagePtr image(XGetImage(connection.display(), connection.root(), 0, 0,
                                    static_cast<unsigned>(screen.width),
                                    static_cast<unsigned>(screen.height), AllPlanes, ZPixmap));
    if (trap.failed() || !image)
        return true;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            if (XGetPixel(image.get(), x, y) != 0)
                return false;
    return true;
}

WindowGrabber::WindowGrabber(std::shared_ptr<XConnection> connection, bool useSharedMemory)
    : m_connection(std::move(connection)) {
    m_shared =
        useSharedMemory && !m_connection->lost() && XShmQueryExtension(m_connection->display());
}

WindowGrabber::~WindowGrabber() = default;

bool WindowGrabber::grab(const Rect& r, Image& out) {
    const std::optional<Size> size = grabSize(r);
    if (!size) {
        out = Image();
        return false;
    }
    const long width = size->width, height = size->height;
    if (out.isPalette() || out.width() != width || out.height() != height)
        out = Image::trueColour(static_cast<int>(width), static_cast<int>(height));
    std::fill_n(out.pixels(), static_cast<std::size_t>(width * height), Pixel{0});
    if (m_connection->lost())
        return false;

    const Size screen = m_connection->rootSize();
    const Rect wanted = Rect{r.left, r.top, r.right + 1, r.bottom + 1}.clippedTo(
        {0, 0, screen.width, screen.height});
    if (wanted.isEmpty())
        return !m_connection->lost();
    for (const Shown& shown : shownWindows(wanted)) {
        const Rect part = shown.area.clippedTo(wanted);
        if (!part.isEmpty())
            paint(shown, part, out, {r.left, r.top});
    }
    if (m_connection->lost()) {
        std::fill_n(out.pixels(), static_cast<std::size_t>(width * height), Pixel{0});
        return false;
    }
    return true;
}

std::vector<WindowGrabber::Shown> WindowGrabber::shownWindows(const Rect& wanted) {
    std::vector<Shown> shown;
    Display* d = m_connection->display();
    ErrorTrap trap(*m_connection);
    Window rootReturn = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, m_connection->root(), &rootReturn, &parent, &children, &count))
        return shown;
    const XPtr<Window> owned(children);
    // The root's children come bottom to top.
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        // A window destroyed since the list was read answers nothing and is left out.
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable ||
            a.c_class != InputOutput)
            continue;
        const Rect area{a.x + a.border_width, a.y + a.border_width, a.x + a.border_width + a.width,
                        a.y + a.border_width + a.height};
        if (!area.clippedTo(wanted).isEmpty())
            shown.push_back({children[i], area, a.visual, a.depth});
    }
    trap.failed();
    // What lies below a window that covers the whole rectangle cannot show.
    const auto topCover = std::find_if(shown.rbegin(), shown.rend(),
                                       [&](const Shown& s) { return s.area.holds(wanted); });
    if (topCover != shown.rend())
        shown.erase(shown.begin(), std::prev(topCover.base()));
    return shown;
}

bool WindowGrabber::paint(const Shown& shown, const Rect& part, Image& out, Point origin) {
    if (m_shared && readShared(shown, part, out, origin))
        return true;
    return readPlain(shown, part, out, origin);
}

bool WindowGrabber::readShared(const Shown& shown, const Rect& part, Image& out, Point origin) {
    Display* d = m_connection->display();
    const auto width = static_cast<unsigned>(part.width());
    const auto height = static_cast<unsigned>(part.height());
    XImageHeaderPtr image(XShmCreateImage(d, shown.visual, static_cast<unsigned>(shown.depth),
                                          ZPixmap, nullptr, nullptr, width, height));
    if (!image)
        return false;
    const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
    // One scratch segment serves every window; a grab larger than it replaces it.
    if (!m_scratch || m_scratch->size() < bytes) {
        m_scratch.reset();
        m_scratch = ShmSegment::create(m_connection, bytes);
        if (!m_scratch) {
            // The server shares no memory with this process: every later read goes through the
            // socket.
            m_shared = false;
            return false;
        }
    }
    image->data = m_scratch->info().shmaddr;
    image->obdata = reinterpret_cast<char*>(&m_scratch->info());
    ErrorTrap trap(*m_connection);
    if (!XShmGetImage(d, shown.window, image.get(), part.left - shown.area.left,
                      part.top - shown.area.top, AllPlanes) ||
        trap.failed())
        return false;
    copyInto(*image, *shown.visual, out, part.left - origin.x, part.top - origin.y);
    return true;
}

bool WindowGrabber::readPlain(const Shown& shown, const Rect& part, Image& out, Point origin) {
    if (m_connection->lost())
        return false;
    ErrorTrap trap(*m_connection);
    const XImagePtr image(XGetImage(m_connection->display(), shown.window,
                                    part.left - shown.area.left, part.top - shown.area.top,
                                    static_cast<unsigned>(part.width()),
                                    static_cast<unsigned>(part.height()), AllPlanes, ZPixmap));
    if (!image || trap.failed())
        return false;
    copyInto(*image, *shown.visual, out, part.left - origin.x, part.top - origin.y);
    return true;
}

void WindowGrabber::copyInto(const XImage& image, const Visual& visual, Image& out, int outX,
                             int outY) const {
    const int width = std::min(image.width, out.width() - outX);
    const int height = std::min(image.height, out.height() - outY);
    if (pixelsAsRgb(image, visual)) {
        // A depth-32 window's top byte is its alpha; a Pixel's is always 0.
        for (int row = 0; row < height; ++row) {
            const auto* source = reinterpret_cast<const Pixel*>(
                image.data + static_cast<std::ptrdiff_t>(row) * image.bytes_per_line);
            Pixel* target = out.row(outY + row) + outX;
            if (image.depth == 32)
                std::transform(source, source + width, target,
                               [](Pixel p) { return p & Pixel{0xFFFFFF}; });
            else
                std::memcpy(target, source, static_cast<std::size_t>(width) * sizeof(Pixel));
        }
        return;
    }
    auto& source = const_cast<XImage&>(image);
    for (int row = 0; row < height; ++row) {
        Pixel* target = out.row(outY + row) + outX;
        for (int column = 0; column < width; ++column) {
            const unsigned long value = XGetPixel(&source, column, row);
            target[column] = makePixel(colourChannel(value, visual.red_mask),
                                       colourChannel(value, visual.green_mask),
                                       colourChannel(value, visual.blue_mask));
        }
    }
}

} // namespace spw::x11

#include "tests/platform/x11/TestClient.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <thread>

namespace spw::test {

namespace {

// The value of a colour in a TrueColor visual.
unsigned long trueColourValue(const Visual& visual, Pixel p) {
    const auto scale = [](int channel, unsigned long mask) -> unsigned long {
        if (mask == 0)
            return 0;
        const int shift = std::countr_zero(mask);
        const unsigned long maximum = mask >> shift;
        return ((static_cast<unsigned long>(channel) * maximum + 127) / 255) << shift;
    };
    return scale(pixelRed(p), visual.red_mask) | scale(pixelGreen(p), visual.green_mask) |
           scale(pixelBlue(p), visual.blue_mask);
}

bool hasProperty(Display* d, Window w, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(d, w, property, 0, 1, False, AnyPropertyType, &type,
                                          &format, &count, &after, &data);
    if (data != nullptr)
        XFree(data);
    return status == Success && type != None;
}

// Whether the window manager lists the atom in _NET_SUPPORTED.
bool supported(Display* d, Window root, Atom atom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(d, "_NET_SUPPORTED", False);
    const int status = XGetWindowProperty(d, root, property, 0, 1024, False, XA_ATOM, &type,
                                          &format, &count, &after, &data);
    bool listed = false;
    if (status == Success && data != nullptr && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        listed = std::find(atoms, atoms + count, atom) != atoms + count;
    }
    if (data != nullptr)
        XFree(data);
    return listed;
}

} // namespace

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TestClient::TestClient(const char* display) : m_display(XOpenDisplay(display)) {
    if (m_display == nullptr)
        return;
    // A connection that follows a closed one gets the same range of window ids, and openbox can
    // take a new window for the old one of the same id (it gave the new window the old one's
    // size). Starting at a random place in the range keeps the ids of successive tests apart.
    std::random_device seed;
    for (unsigned skip = seed() % 1000; skip > 0; --skip)
        XFreePixmap(m_display, XCreatePixmap(m_display, root(), 1, 1, DefaultDepth(m_display, 0)));
}

TestClient::~TestClient() {
    if (m_display != nullptr)
        XCloseDisplay(m_display);
}

Atom TestClient::atom(const char* name) {
    return XInternAtom(m_display, name, False);
}

bool TestClient::windowManagerRuns() {
    return hasProperty(m_display, root(), atom("_NET_SUPPORTING_WM_CHECK"));
}

Window TestClient::create(const TestWindow& description) {
    Display* d = m_display;
    const int screen = DefaultScreen(d);
    Visual* visual = DefaultVisual(d, screen);
    const int depth = DefaultDepth(d, screen);
    const int width = description.rect.width(), height = description.rect.height();
    const Window parent = description.parent != None ? description.parent : root();

    XSetWindowAttributes attributes{};
    attributes.event_mask =
        ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask;
    attributes.border_pixel = BlackPixel(d, screen);
    attributes.background_pixel = 0xC0C0C0 & ((1ul << depth) - 1);
    unsigned long mask = CWEventMask | CWBorderPixel | CWBackPixel;
    Pixmap pixmap = None;
    if (!description.picture.empty()) {
        // The picture goes into a pixmap that becomes the window's background.
        pixmap = XCreatePixmap(d, parent, static_cast<unsigned>(description.picture.width()),
                               static_cast<unsigned>(description.picture.height()),
                               static_cast<unsigned>(depth));
        XImage* image = XCreateImage(d, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                     static_cast<unsigned>(description.picture.width()),
                                     static_cast<unsigned>(description.picture.height()), 32, 0);
        image->data =
            static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line),
                                           static_cast<std::size_t>(image->height)));
        std::map<Pixel, unsigned long> allocated;
        const bool trueColour = visual->c_class == TrueColor;
        for (int y = 0; y < description.picture.height(); ++y)
            for (int x = 0; x < description.picture.width(); ++x) {
                const Pixel p = description.picture.pixel(x, y);
                unsigned long value = 0;
                if (trueColour) {
                    value = trueColourValue(*visual, p);
                } else if (auto it = allocated.find(p); it != allocated.end()) {
                    value = it->second;
                } else {
                    XColor colour{};
                    colour.red = static_cast<unsigned short>(pixelRed(p) * 257);
                    colour.green = static_cast<unsigned short>(pixelGreen(p) * 257);
                    colour.blue = static_cast<unsigned short>(pixelBlue(p) * 257);
                    XAllocColor(d, DefaultColormap(d, screen), &colour);
                    value = allocated[p] = colour.pixel;
                }
                XPutPixel(image, x, y, value);
            }
        GC gc = XCreateGC(d, pixmap, 0, nullptr);
        XPutImage(d, pixmap, gc, image, 0, 0, 0, 0,
                  static_cast<unsigned>(description.picture.width()),
                  static_cast<unsigned>(description.picture.height()));
        XFreeGC(d, gc);
        XDestroyImage(image);
        attributes.background_pixmap = pixmap;
        mask = (mask & ~CWBackPixel) | CWBackPixmap;
    }
    const Window w = XCreateWindow(d, parent, description.rect.left, description.rect.top,
                                   static_cast<unsigned>(width), static_cast<unsigned>(height),
                                   static_cast<unsigned>(description.border), CopyFromParent,
                                   InputOutput, CopyFromParent, mask, &attributes);
    if (pixmap != None)
        XFreePixmap(d, pixmap); // the window keeps its background

    if (description.parent == None) {
        // Asks the window manager for the given place rather than one of its own choosing.
        XSizeHints hints{};
        hints.flags = USPosition | USSize | PPosition | PSize;
        hints.x = description.rect.left;
        hints.y = description.rect.top;
        hints.width = width;
        hints.height = height;
        XSetWMNormalHints(d, w, &hints);
        XClassHint classHint{};
        classHint.res_name = const_cast<char*>("spwtest");
        classHint.res_class = const_cast<char*>(description.className.c_str());
        XSetClassHint(d, w, &classHint);
        if (!description.latin1Title.empty()) {
            XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(description.latin1Title.data()),
                            static_cast<int>(description.latin1Title.size()));
        } else if (!description.title.empty()) {
            XChangeProperty(d, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(description.title.data()),
                            static_cast<int>(description.title.size()));
            bool ascii = true;
            for (unsigned char c : description.title)
                ascii = ascii && c < 0x80;
            if (ascii)
                XStoreName(d, w, description.title.c_str());
        }
    }
    XMapWindow(d, w);
    XSync(d, False);

    const bool managed = description.parent == None && windowManagerRuns();
    // A window manager that draws no frames of its own may not set _NET_FRAME_EXTENTS at all
    // (sway's, for Xwayland); it says so by leaving the atom out of _NET_SUPPORTED.
    const bool framed = managed && supported(d, root(), atom("_NET_FRAME_EXTENTS"));
    auto lastMap = std::chrono::steady_clock::now();
    const bool shown = waitUntil(
        [&] {
            // A window manager that is still starting can drop the request to map the window;
            // asking again does no harm.
            if (std::chrono::steady_clock::now() - lastMap > std::chrono::seconds(2)) {
                XMapWindow(d, w);
                XSync(d, False);
                lastMap = std::chrono::steady_clock::now();
            }
            XWindowAttributes a{};
            if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
                return false;
            return !managed || (hasProperty(d, w, atom("WM_STATE")) &&
                                (!framed || hasProperty(d, w, atom("_NET_FRAME_EXTENTS"))));
        },
        std::chrono::seconds(20));
    if (!shown)
        return None;
    if (managed) {
        // The window manager may still move the frame into place after mapping it.
        Rect last = frameRect(w);
        waitUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            const Rect now = frameRect(w);
            const bool settled = now == last;
            last = now;
            return settled;
        });
    }
    return w;
}

void TestClient::destroy(Window window) {
    XDestroyWindow(m_display, window);
    XSync(m_display, False);
}

void TestClient::iconify(Window window) {
    XIconifyWindow(m_display, window, DefaultScreen(m_display));
    XSync(m_display, False);
}

void TestClient::withdraw(Window window) {
    XWithdrawWindow(m_display, window, DefaultScreen(m_display));
    XSync(m_display, False);
}

std::optional<XEvent> TestClient::nextEvent(Window window, int type,
                                            std::chrono::milliseconds timeout) {
    XEvent event{};
    if (waitUntil([&] { return XCheckTypedWindowEvent(m_display, window, type, &event) == True; },
                  timeout))
        return event;
    return std::nullopt;
}

void TestClient::discardEvents() {
    XSync(m_display, True);
}

void TestClient::setButtonsSwapped(bool swapped) {
    unsigned char map[32];
    const int count = XGetPointerMapping(m_display, map, 32);
    for (int i = 0; i < count; ++i)
        map[i] = static_cast<unsigned char>(i + 1);
    if (swapped && count >= 3) {
        map[0] = 3;
        map[2] = 1;
    }
    // The server answers MappingBusy while a button is held; the tests release every button.
    waitUntil([&] { return XSetPointerMapping(m_display, map, count) == MappingSuccess; });
    XSync(m_display, False);
}

Rect TestClient::insideRect(Window window) {
    XWindowAttributes a{};
    XGetWindowAttributes(m_display, window, &a);
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(m_display, window, root(), 0, 0, &x, &y, &child);
    return {x, y, x + a.width, y + a.height};
}

Rect TestClient::frameRect(Window window) {
    // Up the tree to the root's child: the frame, or the window itself without a manager.
    Window w = window;
    for (;;) {
        Window rootReturn = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, w, &rootReturn, &parent, &children, &count))
            return {};
        if (children != nullptr)
            XFree(children);
        if (parent == rootReturn || parent == None)
            break;
        w = parent;
    }
    XWindowAttributes a{};
    XGetWindowAttributes(m_display, w, &a);
    return {a.x, a.y, a.x + a.width + 2 * a.border_width, a.y + a.height + 2 * a.border_width};
}

} // namespace spw::test

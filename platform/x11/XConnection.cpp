#include "platform/x11/XConnection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace spw::x11 {

namespace {

// Notices waiting in Xlib's queue beyond which they are taken at the next round trip.
constexpr int MaxQueuedNotices = 256;

// The traps in force, innermost first through ErrorTrap::m_outer. The layer talks to the server
// from one thread only, so a plain pointer is enough.
ErrorTrap* g_innermostTrap = nullptr;

constexpr std::array<const char*, static_cast<std::size_t>(AtomId::Count)> AtomNames = {
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_CLIENT_LIST",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_ACTIVE_WINDOW",
    "_NET_WM_NAME",
    "_NET_FRAME_EXTENTS",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_SPLASH",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "WM_STATE",
    "UTF8_STRING",
    // Interned (made) at once rather than looked up whenever a window's rectangle is asked: a
    // look-up of an atom that does not exist yet is a round trip every time, and an atom made
    // early changes nothing a client can see.
    "_GTK_FRAME_EXTENTS",
};

int handleIoError(Display*) {
    std::fputs("spinwright: the connection to the X server was lost\n", stderr);
    return 0;
}

std::string latin1ToUtf8(const unsigned char* text, std::size_t length) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace

// Xlib calls this for every error; the default handler would end the process.
int handleXError(Display* display, XErrorEvent* event) {
    for (ErrorTrap* trap = g_innermostTrap; trap != nullptr; trap = trap->m_outer) {
        if (trap->m_connection.display() == display && event->serial >= trap->m_firstSerial) {
            if (trap->m_errorCode == Success)
                trap->m_errorCode = event->error_code;
            return 0;
        }
    }
    // An error outside any trap is a request the layer did not expect to fail: say so and go on.
    char text[160] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "spinwright: X error: %s (request %d.%d, resource 0x%lx)\n", text,
                 event->request_code, event->minor_code, event->resourceid);
    return 0;
}

XConnection::XConnection(DisplayPtr display) : m_display(std::move(display)) {
    Display* d = m_display.get();
    m_screen = DefaultScreen(d);
    m_root = RootWindow(d, m_screen);
    // When the server goes away Xlib calls this instead of exiting; requests then fail at once.
    XSetIOErrorExitHandler(d, &XConnection::onConnectionLost, this);
    std::array<char*, AtomNames.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = const_cast<char*>(AtomNames[i]);
    XInternAtoms(d, names.data(), static_cast<int>(names.size()), False, m_atoms.data());
    // The root window's size and its properties (the window manager's check among them) are
    // watched rather than asked every time.
    XSelectInput(d, m_root, StructureNotifyMask | PropertyChangeMask);
}

XConnection::~XConnection() = default;

void installXErrorHandlers() {
    static std::once_flag handlersInstalled;
    std::call_once(handlersInstalled, [] {
        XSetErrorHandler(handleXError);
        XSetIOErrorHandler(handleIoError);
    });
}

namespace {

// One opening of a display, shared by the caller and the thread that opens it.
struct PendingOpen {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    Display* display = nullptr;
};

// XOpenDisplay waits for the server's answer to the connection set-up without any limit, and
// Xlib's reads go on waiting through interrupting signals, so a server that accepts connections
// but never answers (stopped, or wedged) would hold the start-up for ever. The opening runs on a
// thread of its own instead; if the server has not answered in time the caller gets a clear
// failure and the thread is left behind, closing the connection itself should the server ever
// answer. A failed connection ends the program, so at most one such thread is ever left.
Display* openWithin(const char* name, std::chrono::milliseconds limit, bool& timedOut) {
    auto pending = std::make_shared<PendingOpen>();
    const std::optional<std::string> requested =
        name != nullptr ? std::optional<std::string>(name) : std::nullopt;
    std::thread([pending, requested] {
        Display* display = XOpenDisplay(requested ? requested->c_str() : nullptr);
        const std::lock_guard lock(pending->mutex);
        if (pending->abandoned) {
            if (display != nullptr)
                XCloseDisplay(display);
            return;
        }
        pending->display = display;
        pending->done = true;
        pending->finished.notify_one();
    }).detach();
    std::unique_lock lock(pending->mutex);
    timedOut = !pending->finished.wait_for(lock, limit, [&] { return pending->done; });
    if (timedOut)
        pending->abandoned = true;
    return pending->display;
}

} // namespace

std::unique_ptr<XConnection> XConnection::open(const char* name, std::string& error) {
    installXErrorHandlers();
    const char* shown = name != nullptr ? name : std::getenv("DISPLAY");
    if (shown == nullptr || *shown == '\0') {
        error = "no X display: DISPLAY is not set";
        return nullptr;
    }
    bool timedOut = false;
    DisplayPtr display(openWithin(name, ConnectTimeout, timedOut));
    if (timedOut) {
        error = std::string("the X display \"") + shown +
                "\" accepted the connection but did not answer within " +
                std::to_string(ConnectTimeout.count() / 1000) +
                " seconds (is its X server stopped or hung?)";
        return nullptr;
    }
    if (!display) {
        error = std::string("cannot open the X display \"") + shown +
                "\" (is an X server running there, and may this user connect?)";
        return nullptr;
    }
    return std::unique_ptr<XConnection>(new XConnection(std::move(display)));
}

void XConnection::onConnectionLost(Display*, void* self) {
    static_cast<XConnection*>(self)->m_lost = true;
}

void XConnection::countRoundTrips(unsigned count) {
    m_roundTrips += count;
    // The notices pile up in Xlib's queue while no look takes them (a caller that never looks).
    if (QLength(display()) > MaxQueuedNotices)
        takeNotices();
}

void XConnection::beginLook() {
    if (m_looks++ == 0)
        m_tripsAtLook = m_roundTrips;
}

KeptAnswers& XConnection::keptAnswers() {
    if (m_roundTrips == m_tripsAtLook) {
        countRoundTrips();
        XSync(display(), False);
    }
    if (m_roundTrips != m_tripsAtNotices) {
        takeNotices();
        m_tripsAtNotices = m_roundTrips;
    }
    return m_kept;
}

void XConnection::takeNotices() {
    // The connection hears of structure changes only for the windows it watches (the root and the
    // check windows) and of property changes only on the root.
    const auto isNotice = [](Display*, XEvent* event, XPointer) -> Bool {
        switch (event->type) {
        case MappingNotify:
        case PropertyNotify:
        case ConfigureNotify:
        case DestroyNotify:
        case MapNotify:
        case UnmapNotify:
        case ReparentNotify:
        case GravityNotify:
        case CirculateNotify:
            return True;
        default:
            return False;
        }
    };
    XEvent event;
    while (XCheckIfEvent(display(), &event, isNotice, nullptr)) {
        switch (event.type) {
        case MappingNotify:
            if (event.xmapping.request == MappingPointer)
                m_kept.buttonMapping.reset();
            else
                XRefreshKeyboardMapping(&event.xmapping);
            break;
        case ConfigureNotify:
            if (event.xconfigure.window == m_root)
                m_kept.rootSize.reset();
            break;
        case PropertyNotify:
            if (event.xproperty.atom == atom(AtomId::NetSupportingWmCheck))
                m_kept.windowManagerCheck.reset();
            std::erase_if(m_kept.rootProperties, [&](const auto& entry) {
                return std::get<0>(entry.first) == event.xproperty.atom;
            });
            break;
        case DestroyNotify:
            if (m_kept.windowManagerCheck == event.xdestroywindow.window)
                m_kept.windowManagerCheck.reset();
            break;
        default:
            break;
        }
    }
}

void XConnection::endLook() {
    if (m_looks > 0 && --m_looks == 0)
        m_answers.forget();
}

void XConnection::pauseLook() {
    m_answers.forget();
    ++m_pauses;
}

void XConnection::resumeLook() {
    if (m_pauses > 0)
        --m_pauses;
    m_answers.forget();
}

std::optional<std::vector<unsigned long>> XConnection::longs(Window window, Atom property,
                                                             Atom type, long maxItems) {
    if (m_lost || window == None)
        return std::nullopt;
    if (window == m_root && looking()) {
        auto& kept = keptAnswers().rootProperties;
        const std::tuple<Atom, Atom, long> key{property, type, maxItems};
        if (const auto it = kept.find(key); it != kept.end())
            return it->second;
        return kept.emplace(key, askLongs(window, property, type, maxItems)).first->second;
    }
    return m_answers.longs.answer(looking(), {window, property, type, maxItems},
                                  [&] { return askLongs(window, property, type, maxItems); });
}

std::optional<std::vector<unsigned long>> XConnection::askLongs(Window window, Atom property,
                                                                Atom type, long maxItems) {
    ErrorTrap trap(*this);
    countRoundTrips();
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display(), window, property, 0, maxItems, False, type,
                                          &actualType, &format, &count, &remaining, &data);
    const XPtr<unsigned char> owned(data);
    if (status != Success || trap.failed() || actualType == None || format != 32 ||
        (type != AnyPropertyType && actualType != type) || data == nullptr)
        return std::nullopt;
    // Xlib hands 32-bit items over as longs, whatever the size of a long.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    return std::vector<unsigned long>(items, items + count);
}

std::optional<std::string> XConnection::text(Window window, Atom property) {
    if (m_lost || window == None)
        return std::nullopt;
    return m_answers.texts.answer(looking(), {window, property},
                                  [&] { return askText(window, property); });
}

std::optional<std::string> XConnection::askText(Window window, Atom property) {
    ErrorTrap trap(*this);
    countRoundTrips();
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display(), window, property, 0, 16384, False, AnyPropertyType,
                           &actualType, &format, &count, &remaining, &data);
    const XPtr<unsigned char> owned(data);
    if (status != Success || trap.failed() || actualType == None || format != 8 || data == nullptr)
        return std::nullopt;
    // A title ends at its first NUL, as titles do everywhere else.
    const std::size_t length = std::find(data, data + count, static_cast<unsigned char>(0)) - data;
    if (actualType == atom(AtomId::Utf8String))
        return std::string(reinterpret_cast<const char*>(data), length);
    if (actualType == XA_STRING)
        return latin1ToUtf8(data, length);
    XTextProperty property8{data, actualType, format, length};
    char** list = nullptr;
    int items = 0;
    if (Xutf8TextPropertyToTextList(display(), &property8, &list, &items) < Success ||
        list == nullptr)
        return std::nullopt;
    std::string result = items > 0 && list[0] != nullptr ? list[0] : "";
    XFreeStringList(list);
    return result;
}

Size XConnection::rootSize() {
    if (m_lost)
        return {};
    if (!looking())
        return askRootSize();
    auto& kept = keptAnswers().rootSize;
    if (!kept)
        kept = askRootSize();
    return *kept;
}

Size XConnection::askRootSize() {
    Window root = None;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    countRoundTrips();
    if (!XGetGeometry(display(), m_root, &root, &x, &y, &width, &height, &border, &depth))
        return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

bool XConnection::supports(AtomId id) {
    const auto supported = longs(m_root, atom(AtomId::NetSupported), XA_ATOM, 1 << 16);
    return supported &&
           std::find(supported->begin(), supported->end(), atom(id)) != supported->end();
}

Window XConnection::windowManagerCheck() {
    if (m_lost)
        return None;
    if (!looking())
        return askWindowManagerCheck();
    auto& kept = keptAnswers().windowManagerCheck;
    if (!kept)
        kept = askWindowManagerCheck();
    return *kept;
}

Window XConnection::askWindowManagerCheck() {
    // A window manager that ended leaves its property behind; the check window names itself only
    // while the manager runs.
    const Atom check = atom(AtomId::NetSupportingWmCheck);
    const auto onRoot = longs(m_root, check, XA_WINDOW, 1);
    if (!onRoot || onRoot->empty())
        return None;
    const Window candidate = (*onRoot)[0];
    // Its end is watched (a new manager changes the root's property, which is watched too). The
    // selection goes out before the property is read, so a window that is already gone fails both.
    {
        ErrorTrap trap(*this);
        XSelectInput(display(), candidate, StructureNotifyMask);
        const auto onItself = askLongs(candidate, check, XA_WINDOW, 1);
        if (!trap.failed() && onItself && !onItself->empty() && (*onItself)[0] == candidate)
            return candidate;
    }
    return None;
}

ErrorTrap::ErrorTrap(XConnection& connection)
    : m_connection(connection), m_firstSerial(NextRequest(connection.display())),
      m_outer(g_innermostTrap) {
    g_innermostTrap = this;
    // Another part of the process (a toolkit) may have put its own handler in since the
    // connection opened; the trap's errors come here all the same.
    m_previousHandler = XSetErrorHandler(handleXError);
}

ErrorTrap::~ErrorTrap() {
    settle();
    XSetErrorHandler(m_previousHandler);
    g_innermostTrap = m_outer;
}

void ErrorTrap::settle() {
    // Errors of requests without a reply arrive later; wait only when such a request is still
    // unanswered, so that reading properties costs no extra round trip.
    Display* d = m_connection.display();
    if (!m_connection.lost() && NextRequest(d) - 1 > LastKnownRequestProcessed(d)) {
        m_connection.countRoundTrips();
        XSync(d, False);
    }
}

bool ErrorTrap::failed() {
    settle();
    return m_errorCode != Success || m_connection.lost();
}

} // namespace spw::x11

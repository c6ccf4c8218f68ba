#pragma once

// The X11 layer's connection to the server: the one Display, the atoms it asks about, the scoped
// trap that turns X errors into answers, and the property reads every window query is built on.
// Only platform/x11 includes this header (and with it Xlib).

#include "platform/Geometry.h"
#include "platform/x11/LookAnswers.h"

#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace spw::x11 {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct XFreeDeleter {
    void operator()(void* data) const {
        if (data != nullptr)
            XFree(data);
    }
};
template <class T> using XPtr = std::unique_ptr<T, XFreeDeleter>;

// The atoms the layer reads or sends, interned together when the connection opens.
enum class AtomId {
    NetSupported,
    NetSupportingWmCheck,
    NetClientList,
    NetClientListStacking,
    NetActiveWindow,
    NetWmName,
    NetFrameExtents,
    NetWmState,
    NetWmStateHidden,
    NetWmWindowType,
    NetWmWindowTypeNormal,
    NetWmWindowTypeDialog,
    NetWmWindowTypeDock,
    NetWmWindowTypeDesktop,
    NetWmWindowTypeToolbar,
    NetWmWindowTypeMenu,
    NetWmWindowTypeDropdownMenu,
    NetWmWindowTypePopupMenu,
    NetWmWindowTypeUtility,
    NetWmWindowTypeSplash,
    NetWmWindowTypeNotification,
    NetWmWindowTypeTooltip,
    WmState,
    Utf8String,
    GtkFrameExtents,
    Count
};

// Xlib's process-wide handlers: an X error is printed, a lost server is an answer (the
// connection's own exit handler marks it lost) instead of the end of the process. Installed once
// by every opening of a connection of ours.
void installXErrorHandlers();

class XConnection {
public:
    // How long opening waits for the server to answer the connection set-up.
    static constexpr std::chrono::milliseconds ConnectTimeout{5000};

    // Opens the named display (the DISPLAY variable when null). On failure answers null and says
    // why in `error`: no display named, no server there, or a server that accepted the connection
    // but did not answer within ConnectTimeout.
    static std::unique_ptr<XConnection> open(const char* name, std::string& error);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* display() const { return m_display.get(); }
    Window root() const { return m_root; }
    int screen() const { return m_screen; }
    Atom atom(AtomId id) const { return m_atoms[static_cast<std::size_t>(id)]; }
    // Whether the connection broke (the server went away). From then on every request returns at
    // once with a failure, and the layer answers as if every window were gone.
    bool lost() const { return m_lost; }

    // --- properties (each answers nothing when the window is gone or lacks the property) -------
    // The 32-bit items of a property of the given type (AnyPropertyType for any), e.g. a list of
    // windows or atoms, or CARDINALs.
    std::optional<std::vector<unsigned long>> longs(Window window, Atom property, Atom type,
                                                    long maxItems = 4096);
    // A text property as UTF-8: UTF8_STRING as it is, STRING from Latin-1, other encodings through
    // Xlib's text conversion.
    std::optional<std::string> text(Window window, Atom property);
    // The root window's size, read afresh (the screen can change size while the program runs);
    // 0 x 0 once the connection is lost.
    Size rootSize();
    // Whether the window manager lists the atom in _NET_SUPPORTED.
    bool supports(AtomId id);
    // The window manager's check window when an EWMH window manager runs, else None.
    Window windowManagerCheck();

    // --- round trips -----------------------------------------------------------------------------
    // How many times the layer has waited for the server's answer on this connection since it
    // opened (each request with a reply, each XSync), the set-up of the connection and of its
    // extensions left out. The layer counts at every such call it makes.
    std::uint64_t roundTrips() const { return m_roundTrips; }
    void countRoundTrips(unsigned count = 1);

    // --- looks (Desktop::beginLook) -------------------------------------------------------------
    // While a look is open and not paused, the layer answers a question it already asked in the
    // same look from the first answer. The end of the outermost look forgets them all.
    void beginLook();
    void endLook();
    bool looking() const { return m_looks > 0 && m_pauses == 0 && !m_lost; }
    LookAnswers& answers() { return m_answers; }
    // The answers kept from one look to the next (the button mapping, the root's size and
    // properties, the window manager's check window), current as of the look's latest round trip:
    // every client is told when the mapping changes, and the connection watches the root window
    // and the check window.
    // Only for use while looking; it makes one round trip (XSync) when the look has made none.
    KeptAnswers& keptAnswers();
    // Whatever the layer changes on the server (a window moved, resized or activated, input sent)
    // can change every answer: the operation forgets them before and after, and asks afresh while
    // it runs (it may wait for its own change to show).
    void pauseLook();
    void resumeLook();

private:
    XConnection(DisplayPtr display);
    static void onConnectionLost(Display* display, void* self);
    std::optional<std::vector<unsigned long>> askLongs(Window window, Atom property, Atom type,
                                                       long maxItems);
    std::optional<std::string> askText(Window window, Atom property);
    Size askRootSize();
    Window askWindowManagerCheck();
    // Takes the notices that arrived (the server sends events and replies in one stream, in
    // order, so after a reply every change before it has told) and forgets what they change.
    void takeNotices();

    DisplayPtr m_display;
    Window m_root = 0;
    int m_screen = 0;
    std::array<Atom, static_cast<std::size_t>(AtomId::Count)> m_atoms{};
    bool m_lost = false;
    std::uint64_t m_roundTrips = 0;
    int m_looks = 0;
    int m_pauses = 0;
    LookAnswers m_answers;
    KeptAnswers m_kept;
    // The round-trip count when the outermost look began, and when the notices were last taken.
    std::uint64_t m_tripsAtLook = 0;
    std::uint64_t m_tripsAtNotices = 0;
};

// Pauses the connection's look for the time of an operation that changes the server's state.
class LookPause {
public:
    explicit LookPause(XConnection& connection) : m_connection(connection) {
        m_connection.pauseLook();
    }
    ~LookPause() { m_connection.resumeLook(); }
    LookPause(const LookPause&) = delete;
    LookPause& operator=(const LookPause&) = delete;

private:
    XConnection& m_connection;
};

// Collects the errors of the requests made while it lives, so that a request about a window that
// has just been destroyed becomes an answer ("gone") instead of ending the program. Traps nest;
// each takes the errors of the requests issued since it was made.
class ErrorTrap {
public:
    explicit ErrorTrap(XConnection& connection);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether any request so far failed. Requests with a reply report their error before the reply
    // returns; for the others this waits until the server has handled them.
    bool failed();

private:
    friend int handleXError(Display*, XErrorEvent*);
    void settle();

    XConnection& m_connection;
    unsigned long m_firstSerial;
    int m_errorCode = Success;
    ErrorTrap* m_outer;
    XErrorHandler m_previousHandler = nullptr;
};

} // namespace spw::x11

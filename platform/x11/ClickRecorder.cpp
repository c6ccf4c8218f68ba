#include "platform/x11/ClickRecorder.h"

#include "platform/x11/XConnection.h"

#include <atomic>
#include <cerrno>
#include <deque>
#include <mutex>
#include <poll.h>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
// XESetError lives with the interfaces for writing extensions, which also define min and max.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace spw {

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Windows come and go while the recorder asks about them. An error on a request with a reply is
// offered to the display's extension hooks before Xlib's process-wide handler, so a hook of the
// recorder's own turns it into a failed call on that connection alone, whatever handler the rest
// of the process has installed and from whichever thread it talks to its own connection.
int swallowError(Display*, xError*, XExtCodes*, int* returnCode) {
    *returnCode = 0;
    return 1;
}

DisplayPtr openQuiet(const char* name) {
    DisplayPtr display(XOpenDisplay(name));
    if (display) {
        XExtCodes* codes = XAddExtension(display.get());
        if (codes != nullptr)
            XESetError(display.get(), codes->extension, swallowError);
    }
    return display;
}

class XRecordClickRecorder final : public ClickRecorder {
public:
    XRecordClickRecorder(DisplayPtr control, DisplayPtr data, DisplayPtr query,
                         XRecordContext context)
        : m_control(std::move(control)), m_data(std::move(data)), m_query(std::move(query)),
          m_context(context) {
        // A server that goes away ends the recording, not the process: Xlib's default would exit.
        for (Display* d : {m_control.get(), m_data.get(), m_query.get()})
            XSetIOErrorExitHandler(d, &XRecordClickRecorder::onConnectionLost, &m_lost);
        m_wmState = XInternAtom(m_query.get(), "WM_STATE", False);
        m_netWmName = XInternAtom(m_query.get(), "_NET_WM_NAME", False);
    }

    bool enable() {
        if (!XRecordEnableContextAsync(m_data.get(), m_context, &XRecordClickRecorder::onData,
                                       reinterpret_cast<XPointer>(this)))
            return false;
        XFlush(m_data.get());
        m_thread = std::thread([this] { run(); });
        return true;
    }

    ~XRecordClickRecorder() override {
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_lost) {
            // Closing a connection that broke inside a request can wait for ever on the lock
            // that request still holds, so the three are left to the end of the process.
            (void)m_control.release();
            (void)m_data.release();
            (void)m_query.release();
            return;
        }
        XRecordDisableContext(m_control.get(), m_context);
        XRecordFreeContext(m_control.get(), m_context);
        XSync(m_control.get(), False);
    }

    std::vector<RecordedClick> clicks() const override {
        std::lock_guard lock(m_mutex);
        return {m_clicks.begin(), m_clicks.end()};
    }
    std::size_t count() const override {
        std::lock_guard lock(m_mutex);
        return m_clicks.size();
    }

    Rect insideRect(WindowId window) const override {
        std::lock_guard lock(m_queryMutex);
        if (m_lost)
            return {};
        return insideOf(static_cast<Window>(window));
    }

private:
    void run() {
        pollfd fd{ConnectionNumber(m_data.get()), POLLIN, 0};
        while (!m_stopping && !m_lost) {
            XRecordProcessReplies(m_data.get());
            fd.revents = 0;
            if (::poll(&fd, 1, 50) < 0 && errno != EINTR)
                break;
            if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
                // Whatever the server sent before it went; Xlib then sees the connection gone.
                XRecordProcessReplies(m_data.get());
                break;
            }
        }
    }

    static void onConnectionLost(Display*, void* lost) {
        *static_cast<std::atomic<bool>*>(lost) = true;
    }

    static void onData(XPointer self, XRecordInterceptData* data) {
        auto* recorder = reinterpret_cast<XRecordClickRecorder*>(self);
        if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xEvent)) {
            const auto* event = reinterpret_cast<const xEvent*>(data->data);
            const int type = event->u.u.type & 0x7F;
            if (type == ButtonPress || type == ButtonRelease) {
                RecordedClick click;
                click.press = type == ButtonPress;
                click.button = event->u.u.detail;
                click.root = {event->u.keyButtonPointer.rootX, event->u.keyButtonPointer.rootY};
                click.serverTime = event->u.keyButtonPointer.time;
                recorder->resolve(click);
                std::lock_guard lock(recorder->m_mutex);
                recorder->m_clicks.push_back(std::move(click));
            }
        }
        XRecordFreeData(data);
    }

    // Finds the top-level client window under the click's point as the stacking is now, a few
    // milliseconds after the event: the window of the root under the point, then, through a
    // window manager's frame, the window inside it that carries WM_STATE.
    void resolve(RecordedClick& click) {
        std::lock_guard lock(m_queryMutex);
        Display* d = m_query.get();
        const Window root = DefaultRootWindow(d);
        int x = 0, y = 0;
        Window top = None;
        if (!XTranslateCoordinates(d, root, root, click.root.x, click.root.y, &x, &y, &top) ||
            top == None)
            return;
        const Window client = clientOf(top, 4);
        const Window window = client != None ? client : top;
        const Rect inside = insideOf(window);
        if (inside.width() <= 0)
            return;
        click.window = window;
        click.windowRect = inside;
        click.windowTitle = title(window);
    }

    Rect insideOf(Window window) const {
        Display* d = m_query.get();
        XWindowAttributes attributes;
        Window child = None;
        int x = 0, y = 0;
        if (!XGetWindowAttributes(d, window, &attributes) ||
            !XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child))
            return {};
        return {x, y, x + attributes.width, y + attributes.height};
    }

    Window clientOf(Window window, int depth) {
        Display* d = m_query.get();
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(d, window, m_wmState, 0, 0, False, AnyPropertyType, &type, &format,
                               &items, &after, &value) == Success) {
            if (value != nullptr)
                XFree(value);
            if (type != None)
                return window;
        }
        if (depth == 0)
            return None;
        Window rootReturn = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, window, &rootReturn, &parent, &children, &count))
            return None;
        Window found = None;
        // Front to back: the last child is on top.
        for (unsigned i = count; i-- > 0 && found == None;)
            found = clientOf(children[i], depth - 1);
        if (children != nullptr)
            XFree(children);
        return found;
    }

    std::string title(Window window) {
        Display* d = m_query.get();
        for (const Atom property : {m_netWmName, static_cast<Atom>(XA_WM_NAME)}) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(d, window, property, 0, 1024, False, AnyPropertyType, &type,
                                   &format, &items, &after, &value) != Success)
                continue;
            std::string text;
            if (value != nullptr && format == 8)
                text.assign(reinterpret_cast<const char*>(value), items);
            if (value != nullptr)
                XFree(value);
            if (type != None)
                return text;
        }
        return {};
    }

    DisplayPtr m_control; // creates, disables and frees the recording context
    DisplayPtr m_data;    // the recording thread's: the recorded events arrive here
    DisplayPtr m_query;   // window queries: the recording thread's and insideRect's
    XRecordContext m_context;
    Atom m_wmState = None;
    Atom m_netWmName = None;
    std::atomic<bool> m_stopping = false;
    std::atomic<bool> m_lost = false; // the server went away
    std::thread m_thread;
    mutable std::mutex m_mutex;      // guards m_clicks
    mutable std::mutex m_queryMutex; // guards m_query
    std::deque<RecordedClick> m_clicks;
};

} // namespace

std::unique_ptr<ClickRecorder> ClickRecorder::start(const char* display, std::string& error) {
    // Without them Xlib's default ends the process when the server goes away, before the
    // connections' own exit handlers are asked.
    x11::installXErrorHandlers();
    DisplayPtr control = openQuiet(display);
    DisplayPtr data = openQuiet(display);
    DisplayPtr query = openQuiet(display);
    if (!control || !data || !query) {
        error = std::string("cannot connect to the X server ") +
                (display != nullptr ? display : "named by DISPLAY");
        return nullptr;
    }
    int major = 0, minor = 0;
    if (!XRecordQueryVersion(control.get(), &major, &minor)) {
        error = "the X server has no RECORD extension";
        return nullptr;
    }
    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    range->device_events.first = ButtonPress;
    range->device_events.last = ButtonRelease;
    XRecordClientSpec clients = XRecordAllClients;
    const XRecordContext context = XRecordCreateContext(control.get(), 0, &clients, 1, &range, 1);
    XFree(range);
    // The data connection must know the context before it enables it.
    XSync(control.get(), False);
    if (context == 0) {
        error = "the X server refused a recording context";
        return nullptr;
    }
    auto recorder = std::make_unique<XRecordClickRecorder>(std::move(control), std::move(data),
                                                           std::move(query), context);
    if (!recorder->enable()) {
        error = "the X server refused to record";
        return nullptr;
    }
    return recorder;
}

bool clickLandedIn(const RecordedClick& click, WindowId window, const Rect& rect) {
    if (window != 0 && click.window != window)
        return false;
    return rect.contains(click.root);
}

} // namespace spw

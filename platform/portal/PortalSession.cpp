#include "platform/portal/PortalSession.h"

#include <systemd/sd-bus.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <vector>

namespace spw {

namespace {

constexpr const char* PortalName = "org.freedesktop.portal.Desktop";
constexpr const char* PortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* ScreenCastInterface = "org.freedesktop.portal.ScreenCast";
constexpr const char* RemoteDesktopInterface = "org.freedesktop.portal.RemoteDesktop";
constexpr const char* RequestInterface = "org.freedesktop.portal.Request";
constexpr const char* SessionInterface = "org.freedesktop.portal.Session";

// The portal's values: source types, cursor modes, device types, persist modes.
constexpr std::uint32_t SourceMonitor = 1;
constexpr std::uint32_t CursorHidden = 1;
constexpr std::uint32_t CursorMetadata = 4;
constexpr std::uint32_t DeviceKeyboard = 1;
constexpr std::uint32_t DevicePointer = 2;
constexpr std::uint32_t PersistUntilRevoked = 2;
// The portal's answers to a request: 0 success, 1 the user cancelled, 2 anything else.
constexpr std::uint32_t ResponseCancelled = 1;

struct BusDeleter {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct SlotDeleter {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
struct MessageDeleter {
    void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using BusSlot = std::unique_ptr<sd_bus_slot, SlotDeleter>;
using BusMessage = std::unique_ptr<sd_bus_message, MessageDeleter>;

// Walks an a{sv} dictionary of the message; `entry` reads the value of the keys it wants (the
// message stands at the variant) and answers true, or false to have it skipped.
bool forEachEntry(sd_bus_message* m, const std::function<bool(const std::string&)>& entry) {
    if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0)
        return false;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(m, "s", &key) < 0)
            return false;
        if (!entry(key) && sd_bus_message_skip(m, "v") < 0)
            return false;
        if (sd_bus_message_exit_container(m) < 0)
            return false;
    }
    return sd_bus_message_exit_container(m) >= 0;
}

// Reads one value of a basic type out of the variant the message stands at.
template <class T> bool readVariant(sd_bus_message* m, const char* signature, T* value) {
    if (sd_bus_message_enter_container(m, 'v', signature) <= 0)
        return false;
    const bool read = sd_bus_message_read_basic(m, signature[0], value) > 0;
    sd_bus_message_exit_container(m);
    return read;
}

class BusPortalSession final : public PortalSession {
public:
    explicit BusPortalSession(sd_bus* bus) : m_bus(bus) {
        const char* unique = nullptr;
        sd_bus_get_unique_name(bus, &unique);
        // Request objects live under the caller's unique name with ':' dropped and '.' as '_'.
        for (const char* c = unique != nullptr ? unique + 1 : ""; *c != '\0'; ++c)
            m_sender += *c == '.' ? '_' : *c;
    }
    ~BusPortalSession() override { close(); }

    void begin(bool input, const std::string& restoreToken) override {
        if (m_state != PortalState::Idle)
            return;
        m_input = input;
        m_state = PortalState::Asking;
        std::uint32_t modes = 0;
        sd_bus_error error{};
        if (sd_bus_get_property_trivial(m_bus.get(), PortalName, PortalPath, ScreenCastInterface,
                                        "AvailableCursorModes", &error, 'u', &modes) < 0) {
            fail("the desktop portal offers no screen cast (" + text(error) + ")");
            sd_bus_error_free(&error);
            return;
        }
        m_cursorMetadata = (modes & CursorMetadata) != 0;
        m_offeredToken = restoreToken;
        const char* interface = input ? RemoteDesktopInterface : ScreenCastInterface;
        request(
            interface, "CreateSession", nullptr,
            [this](sd_bus_message* m) {
                appendEntry(m, "session_handle_token", "s", nextToken().c_str());
            },
            [this](sd_bus_message* results) {
                forEachEntry(results, [&](const std::string& key) {
                    const char* handle = nullptr;
                    if (key != "session_handle" || !readVariant(results, "s", &handle))
                        return false;
                    m_session = handle;
                    return true;
                });
                if (m_session.empty())
                    return fail("the desktop portal gave no session");
                watchClosed();
                if (m_input)
                    selectDevices();
                else
                    selectSources();
            });
    }

    void pump() override {
        if (!m_bus)
            return;
        // Answered requests are let go here, outside the callbacks that answered them.
        m_finished.clear();
        while (sd_bus_process(m_bus.get(), nullptr) > 0) {
        }
    }

    PortalState state() const override { return m_state; }
    const std::string& reason() const override { return m_reason; }
    bool hasInput() const override { return m_input && m_state == PortalState::Active; }
    const PortalStream& stream() const override { return m_stream; }
    const std::string& restoreToken() const override { return m_restoreToken; }
    bool cursorAsMetadata() const override { return m_cursorMetadata; }

    int openPipeWireRemote() override {
        if (m_state != PortalState::Active)
            return -1;
        sd_bus_error error{};
        sd_bus_message* reply = nullptr;
        int fd = -1;
        if (sd_bus_call_method(m_bus.get(), PortalName, PortalPath, ScreenCastInterface,
                               "OpenPipeWireRemote", &error, &reply, "oa{sv}", m_session.c_str(),
                               0) >= 0 &&
            sd_bus_message_read(reply, "h", &fd) > 0)
            fd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        else
            fd = -1;
        if (fd < 0)
            m_reason = "the desktop portal gave no PipeWire connection (" + text(error) + ")";
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        return fd;
    }

    void pointerMotion(double x, double y) override {
        if (!hasInput())
            return;
        sd_bus_call_method_async(m_bus.get(), nullptr, PortalName, PortalPath,
                                 RemoteDesktopInterface, "NotifyPointerMotionAbsolute", nullptr,
                                 nullptr, "oa{sv}udd", m_session.c_str(), 0, m_stream.node, x, y);
        sd_bus_flush(m_bus.get());
    }
    void pointerButton(int evdevButton, bool down) override {
        if (!hasInput())
            return;
        sd_bus_call_method_async(m_bus.get(), nullptr, PortalName, PortalPath,
                                 RemoteDesktopInterface, "NotifyPointerButton", nullptr, nullptr,
                                 "oa{sv}iu", m_session.c_str(), 0, evdevButton, down ? 1u : 0u);
        sd_bus_flush(m_bus.get());
    }
    void keysym(int keysym, bool down) override {
        if (!hasInput())
            return;
        sd_bus_call_method_async(m_bus.get(), nullptr, PortalName, PortalPath,
                                 RemoteDesktopInterface, "NotifyKeyboardKeysym", nullptr, nullptr,
                                 "oa{sv}iu", m_session.c_str(), 0, keysym, down ? 1u : 0u);
        sd_bus_flush(m_bus.get());
    }

    void close() override {
        if (!m_bus)
            return;
        m_requests.clear();
        m_closedSlot.reset();
        // Closing a session whose dialog is still open makes GNOME's portal backend exit; it
        // starts again on the next call, so this is still the right way out.
        if (!m_session.empty())
            sd_bus_call_method(m_bus.get(), PortalName, m_session.c_str(), SessionInterface,
                               "Close", nullptr, nullptr, "");
        m_session.clear();
        if (m_state == PortalState::Active || m_state == PortalState::Asking)
            m_state = PortalState::Closed;
        m_bus.reset();
    }

private:
    using Append = std::function<void(sd_bus_message*)>;
    using Done = std::function<void(sd_bus_message* results)>;

    static std::string text(const sd_bus_error& error) {
        return error.message != nullptr ? error.message
                                        : (error.name != nullptr ? error.name : "no answer");
    }

    static void appendEntry(sd_bus_message* m, const char* key, const char* type,
                            const char* value) {
        sd_bus_message_append(m, "{sv}", key, type, value);
    }
    static void appendEntry(sd_bus_message* m, const char* key, std::uint32_t value) {
        sd_bus_message_append(m, "{sv}", key, "u", value);
    }

    std::string nextToken() { return "spinwright" + std::to_string(++m_tokens); }

    void fail(const std::string& reason) {
        m_state = PortalState::Failed;
        m_reason = reason;
    }

    // Calls a method of the portal that answers through a Request object: the Response signal
    // is watched for before the call goes out, so that a quick answer is not missed.
    void request(const char* interface, const char* method, const Append& arguments,
                 const Append& options, Done done, bool dialog = false) {
        const std::string token = nextToken();
        const std::string path = std::string(PortalPath) + "/request/" + m_sender + "/" + token;
        auto pending = std::make_unique<Pending>();
        pending->self = this;
        pending->done = std::move(done);
        pending->dialog = dialog;
        sd_bus_slot* slot = nullptr;
        if (sd_bus_match_signal(m_bus.get(), &slot, nullptr, path.c_str(), RequestInterface,
                                "Response", &BusPortalSession::onResponse, pending.get()) < 0)
            return fail("cannot watch the desktop portal's answers");
        pending->signal.reset(slot);
        sd_bus_message* call = nullptr;
        sd_bus_message_new_method_call(m_bus.get(), &call, PortalName, PortalPath, interface,
                                       method);
        const BusMessage owned(call);
        if (!m_session.empty())
            sd_bus_message_append(call, "o", m_session.c_str());
        if (arguments)
            arguments(call);
        sd_bus_message_open_container(call, 'a', "{sv}");
        appendEntry(call, "handle_token", "s", token.c_str());
        if (options)
            options(call);
        sd_bus_message_close_container(call);
        slot = nullptr;
        if (sd_bus_call_async(m_bus.get(), &slot, call, &BusPortalSession::onReply, pending.get(),
                              0) < 0)
            return fail(std::string("the desktop portal cannot be asked (") + method + ")");
        pending->reply.reset(slot);
        m_requests[token] = std::move(pending);
    }

    struct Pending {
        BusPortalSession* self = nullptr;
        Done done;
        bool dialog = false; // the request that shows the portal's dialog
        BusSlot signal;
        BusSlot reply;
    };

    static int onReply(sd_bus_message* m, void* data, sd_bus_error*) {
        auto* pending = static_cast<Pending*>(data);
        if (sd_bus_message_is_method_error(m, nullptr)) {
            const sd_bus_error* error = sd_bus_message_get_error(m);
            pending->self->fail("the desktop portal refused: " +
                                (error != nullptr ? text(*error) : std::string("no reason")));
        }
        return 0;
    }

    static int onResponse(sd_bus_message* m, void* data, sd_bus_error*) {
        auto* pending = static_cast<Pending*>(data);
        BusPortalSession* self = pending->self;
        std::uint32_t response = 2;
        sd_bus_message_read(m, "u", &response);
        Done done = std::move(pending->done);
        const bool dialog = pending->dialog;
        // The request is answered once: its slots go (this one included, which sd-bus allows
        // from its own callback since the slot is unreffed after the call returns).
        for (auto it = self->m_requests.begin(); it != self->m_requests.end(); ++it)
            if (it->second.get() == pending) {
                self->m_finished.push_back(std::move(it->second));
                self->m_requests.erase(it);
                break;
            }
        if (self->m_state != PortalState::Asking)
            return 0;
        // The dialog belongs to Start: closing it in any other way than Share is saying no.
        if (response == ResponseCancelled || (response != 0 && dialog)) {
            self->m_state = PortalState::Refused;
            self->m_reason = "the permission to share the screen was refused";
            return 0;
        }
        if (response != 0) {
            self->fail("the desktop portal could not start the session");
            return 0;
        }
        if (done)
            done(m);
        return 0;
    }

    static int onClosed(sd_bus_message*, void* data, sd_bus_error*) {
        auto* self = static_cast<BusPortalSession*>(data);
        // GNOME's dialog closed with Escape ends the session instead of answering the request:
        // before the session started, that is the user saying no.
        if (self->m_state == PortalState::Refused || self->m_state == PortalState::Failed)
            return 0;
        if (self->m_state == PortalState::Asking) {
            self->m_state = PortalState::Refused;
            self->m_reason = "the permission to share the screen was refused";
            return 0;
        }
        self->m_state = PortalState::Closed;
        self->m_reason = "the desktop ended the screen sharing session";
        return 0;
    }

    void watchClosed() {
        sd_bus_slot* slot = nullptr;
        if (sd_bus_match_signal(m_bus.get(), &slot, nullptr, m_session.c_str(), SessionInterface,
                                "Closed", &BusPortalSession::onClosed, this) >= 0)
            m_closedSlot.reset(slot);
    }

    void selectDevices() {
        request(
            RemoteDesktopInterface, "SelectDevices", nullptr,
            [](sd_bus_message* m) { appendEntry(m, "types", DeviceKeyboard | DevicePointer); },
            [this](sd_bus_message*) { selectSources(); });
    }

    void selectSources() {
        request(
            ScreenCastInterface, "SelectSources", nullptr,
            [this](sd_bus_message* m) {
                appendEntry(m, "types", SourceMonitor);
                sd_bus_message_append(m, "{sv}", "multiple", "b", 0);
                appendEntry(m, "cursor_mode", m_cursorMetadata ? CursorMetadata : CursorHidden);
                // Only a screen cast alone may be remembered; a remote-desktop session asks
                // every time.
                if (!m_input) {
                    appendEntry(m, "persist_mode", PersistUntilRevoked);
                    if (!m_offeredToken.empty())
                        appendEntry(m, "restore_token", "s", m_offeredToken.c_str());
                }
            },
            [this](sd_bus_message*) { startSession(); });
    }

    void startSession() {
        request(
            m_input ? RemoteDesktopInterface : ScreenCastInterface, "Start",
            [](sd_bus_message* m) { sd_bus_message_append(m, "s", ""); }, nullptr,
            [this](sd_bus_message* results) { started(results); });
    }

    void started(sd_bus_message* results) {
        bool haveStream = false;
        forEachEntry(results, [&](const std::string& key) {
            if (key == "restore_token") {
                const char* token = nullptr;
                if (readVariant(results, "s", &token))
                    m_restoreToken = token;
                return true;
            }
            if (key != "streams")
                return false;
            sd_bus_message_enter_container(results, 'v', "a(ua{sv})");
            sd_bus_message_enter_container(results, 'a', "(ua{sv})");
            while (sd_bus_message_enter_container(results, 'r', "ua{sv}") > 0) {
                PortalStream stream;
                sd_bus_message_read(results, "u", &stream.node);
                forEachEntry(results, [&](const std::string& property) {
                    if (property != "position" && property != "size")
                        return false;
                    std::int32_t a = 0;
                    std::int32_t b = 0;
                    if (sd_bus_message_enter_container(results, 'v', "(ii)") <= 0)
                        return false;
                    sd_bus_message_read(results, "(ii)", &a, &b);
                    sd_bus_message_exit_container(results);
                    if (property == "position")
                        stream.position = {a, b};
                    else
                        stream.size = {a, b};
                    return true;
                });
                sd_bus_message_exit_container(results);
                // The first monitor is the one shared.
                if (!haveStream) {
                    m_stream = stream;
                    haveStream = true;
                }
            }
            sd_bus_message_exit_container(results);
            sd_bus_message_exit_container(results);
            return true;
        });
        if (!haveStream)
            return fail("the desktop portal shared no monitor");
        m_state = PortalState::Active;
    }

    std::unique_ptr<sd_bus, BusDeleter> m_bus;
    std::string m_sender;
    std::string m_session;
    std::string m_reason;
    std::string m_offeredToken;
    std::string m_restoreToken;
    PortalState m_state = PortalState::Idle;
    PortalStream m_stream;
    bool m_input = false;
    bool m_cursorMetadata = false;
    unsigned m_tokens = 0;
    std::map<std::string, std::unique_ptr<Pending>> m_requests;
    std::vector<std::unique_ptr<Pending>> m_finished;
    BusSlot m_closedSlot;
};

} // namespace

bool PortalSession::offered(bool input) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return false;
    const std::unique_ptr<sd_bus, BusDeleter> owned(bus);
    // A portal that is there answers at once; one being started by the bus within seconds.
    sd_bus_set_method_call_timeout(bus, 5'000'000);
    std::uint32_t version = 0;
    const auto has = [&](const char* interface) {
        return sd_bus_get_property_trivial(bus, PortalName, PortalPath, interface, "version",
                                           nullptr, 'u', &version) >= 0 &&
               version > 0;
    };
    return has(ScreenCastInterface) && (!input || has(RemoteDesktopInterface));
}

std::unique_ptr<PortalSession> PortalSession::connect(std::string& error) {
    sd_bus* bus = nullptr;
    const int result = sd_bus_open_user(&bus);
    if (result < 0) {
        error = "no session bus to reach the desktop portal on";
        return nullptr;
    }
    // The portal answers its calls at once (the dialog's answer comes as a signal): a call that
    // hangs means a portal that hangs, and the program does not wait on it for long.
    sd_bus_set_method_call_timeout(bus, 5'000'000);
    return std::make_unique<BusPortalSession>(bus);
}

} // namespace spw

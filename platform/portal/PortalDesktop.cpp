#include "platform/portal/PortalDesktop.h"

#include "platform/Files.h"
#include "platform/portal/FrameStream.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>

namespace spw {

namespace {

constexpr WindowId ScreenWindow = 1;
constexpr WindowId MonitorWindow = 2;

// Linux input event codes of the mouse buttons and the X keysyms of the keys the program sends.
constexpr int ButtonLeft = 0x110;
constexpr int ButtonRight = 0x111;
constexpr int ButtonMiddle = 0x112;
constexpr int KeysymShift = 0xffe1;
constexpr int KeysymControl = 0xffe3;

// The pointer counts as the program's own where it is within this many pixels of a place the
// program put it in the last moments: the stream reports positions a little late, so the steps of
// one of the program's moves arrive one after another.
constexpr int OwnPointerSlack = 2;
constexpr std::uint32_t OwnPointerMemoryMs = 3000;
// After the user moved the pointer, the program keeps its hands off it this long, as it does
// while a button is held on a desktop that tells.
constexpr std::uint32_t UserPointerHoldMs = 1500;

constexpr std::uint64_t RestoreTokenBudget = 4096;

int evdevButton(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return ButtonLeft;
    case MouseButton::Right:
        return ButtonRight;
    case MouseButton::Middle:
        return ButtonMiddle;
    }
    return ButtonLeft;
}

int keysym(Key key) {
    switch (key) {
    case Key::Control:
        return KeysymControl;
    case Key::Digit0:
        return '0';
    case Key::Plus:
        return '+';
    case Key::Minus:
        return '-';
    }
    return '0';
}

class PortalDesktopImpl final : public PortalDesktop {
public:
    PortalDesktopImpl(std::unique_ptr<PortalSession> session, const PortalOptions& options,
                      FrameStreamOpener openFrames)
        : m_session(std::move(session)), m_options(options), m_openFrames(std::move(openFrames)),
          m_start(std::chrono::steady_clock::now()) {}

    ~PortalDesktopImpl() override {
        releaseHeld();
        m_frames.reset();
        m_session->close();
        if (m_options.input)
            std::fprintf(stderr,
                         "spinwright: desktop portal: %llu clicks sent, %llu held back by the "
                         "click guard\n",
                         static_cast<unsigned long long>(m_clicks),
                         static_cast<unsigned long long>(m_withheld));
    }

    // --- the session ------------------------------------------------------------------------
    // A stream that ended (the compositor stopped it, PipeWire went) ends the session with it.
    PortalState sessionState() override {
        update();
        return state();
    }

    std::string statusNote() override {
        update();
        return statusNoteFor(state());
    }

    std::string statusNoteFor(PortalState state) {
        switch (state) {
        case PortalState::Idle:
        case PortalState::Asking:
            return "waiting for the permission to share the screen: answer the desktop's dialog";
        case PortalState::Refused:
            return m_options.input
                       ? "sharing the screen was refused: nothing is watched or clicked; restart "
                         "Spinwright to be asked again"
                       : "sharing the screen was refused: nothing is watched; restart Spinwright "
                         "to be asked again";
        case PortalState::Closed:
            return "the screen sharing session ended: nothing is watched or clicked; restart "
                   "Spinwright to share the screen again";
        case PortalState::Failed:
            return "the desktop portal cannot share the screen: " + m_session->reason();
        case PortalState::Active:
            break;
        }
        if (m_frames == nullptr)
            return "the shared monitor's picture did not come: " + m_session->reason();
        if (m_frames->frameSize().width == 0)
            return "waiting for the first picture of the shared monitor";
        return {};
    }

    bool watchOnly() const override { return !m_options.input; }
    void setClickGuard(std::function<Rect()> allowed) override { m_guard = std::move(allowed); }
    std::uint64_t withheldClicks() const override { return m_withheld; }
    std::uint64_t userPointerMoves() override {
        update();
        return m_userMoves;
    }

    // --- windows: the shared monitor is the one window -----------------------------------------
    std::vector<WindowId> topLevelWindows() override {
        if (active())
            return {MonitorWindow};
        return {};
    }
    WindowId desktopWindow() override { return ScreenWindow; }
    bool isWindow(WindowId window) override {
        return window == ScreenWindow || (window == MonitorWindow && active());
    }
    std::string windowTitle(WindowId window) override {
        return window == MonitorWindow && active() ? SharedMonitorTitle : "";
    }
    std::string windowClass(WindowId window) override {
        return window == MonitorWindow && active() ? SharedMonitorClass : "";
    }
    WindowType windowType(WindowId) override { return WindowType::Normal; }
    Rect windowRect(WindowId window) override {
        if (window == ScreenWindow || (window == MonitorWindow && active())) {
            const Size size = screenSize();
            return {0, 0, size.width, size.height};
        }
        return {};
    }
    bool isVisible(WindowId window) override { return isWindow(window); }
    bool isMinimised(WindowId) override { return false; }
    WindowId parent(WindowId window) override {
        return window == MonitorWindow && active() ? ScreenWindow : 0;
    }
    std::vector<WindowId> descendants(WindowId) override { return {}; }
    WindowId windowAtPoint(Point screen) override {
        return active() && windowRect(MonitorWindow).contains(screen) ? MonitorWindow
                                                                      : ScreenWindow;
    }
    // Whatever is in front, it is on the shared monitor.
    WindowId foregroundWindow() override { return active() ? MonitorWindow : 0; }
    // A Wayland client cannot raise another's window, nor move or resize it: the user keeps the
    // game in front and whole on the monitor.
    bool bringToFront(WindowId window) override { return window == MonitorWindow && active(); }
    bool requestFront(WindowId window) override { return bringToFront(window); }
    bool resizeWindow(WindowId, int, int) override { return false; }
    bool moveWindow(WindowId, Point) override { return false; }
    WindowId findTopLevelWindow(const std::string& windowClass, const std::string& title) override {
        if (!active())
            return 0;
        const bool classMatches = windowClass.empty() || windowClass == SharedMonitorClass;
        const bool titleMatches = title.empty() || title == SharedMonitorTitle;
        return classMatches && titleMatches ? MonitorWindow : 0;
    }

    // --- pixels -------------------------------------------------------------------------------
    Size screenSize() override {
        update();
        if (m_frames != nullptr) {
            const Size frame = m_frames->frameSize();
            if (frame.width > 0)
                return frame;
        }
        return m_session->stream().size;
    }

    bool grabScreen(const Rect& inclusive, Image& out) override {
        update();
        if (m_frames == nullptr || !m_frames->copyNewest(inclusive, out)) {
            const int width = std::max(0, inclusive.right - inclusive.left + 1);
            const int height = std::max(0, inclusive.bottom - inclusive.top + 1);
            out = Image::trueColour(width, height);
            return false;
        }
        return true;
    }

    // The compositor sends a frame only when the screen changed, so an unchanged frame count
    // means an unchanged screen.
    bool screenChanged(const Rect& inclusive) override {
        update();
        const std::uint64_t serial = m_frames != nullptr ? m_frames->frameSerial() : 0;
        const bool sameRect =
            inclusive.left == m_changedRect.left && inclusive.top == m_changedRect.top &&
            inclusive.right == m_changedRect.right && inclusive.bottom == m_changedRect.bottom;
        const bool changed =
            !m_changedAsked || !sameRect || serial != m_changedSerial || serial == 0;
        m_changedAsked = true;
        m_changedRect = inclusive;
        m_changedSerial = serial;
        return changed;
    }

    // --- input --------------------------------------------------------------------------------
    void sendMouseMove(int normalisedX, int normalisedY) override {
        const Size size = screenSize();
        if (size.width <= 0 || size.height <= 0)
            return;
        const int x = static_cast<int>(
            (static_cast<std::int64_t>(std::clamp(normalisedX, 0, 65535)) * (size.width - 1) +
             32767) /
            65535);
        const int y = static_cast<int>(
            (static_cast<std::int64_t>(std::clamp(normalisedY, 0, 65535)) * (size.height - 1) +
             32767) /
            65535);
        movePointer({x, y});
    }

    // The click guard: a press goes out only where the game is, and only while the user leaves
    // the pointer alone; a release goes out only for a press that went out.
    void sendMouseButton(MouseButton button, bool down) override {
        update();
        const int code = evdevButton(button);
        bool& held = m_held[static_cast<int>(button)];
        if (down) {
            if (!canSendInput() || userHoldsPointer())
                return;
            const Rect game = m_guard ? m_guard() : Rect{};
            if (game.isEmpty() || !game.contains(m_pointer)) {
                ++m_withheld;
                std::fprintf(stderr,
                             "spinwright: desktop portal: a click at (%d, %d) held back: outside "
                             "the game (%d, %d)-(%d, %d)\n",
                             m_pointer.x, m_pointer.y, game.left, game.top, game.right,
                             game.bottom);
                return;
            }
            held = true;
        } else if (!held) {
            return;
        } else {
            held = false;
        }
        if (down)
            ++m_clicks;
        m_session->pointerButton(code, down);
    }

    void sendKey(Key key, bool down) override {
        update();
        if (!canSendInput())
            return;
        // The compositor drops the first key event of a remote-desktop session: a Shift press
        // and release go first.
        if (!m_keyboardPrimed) {
            m_session->keysym(KeysymShift, true);
            m_session->keysym(KeysymShift, false);
            m_keyboardPrimed = true;
        }
        m_session->keysym(keysym(key), down);
    }

    void setCursorPos(Point screen) override { movePointer(screen); }

    Point cursorPos() override {
        update();
        if (m_frames != nullptr)
            if (const std::optional<Point> seen = m_frames->pointer())
                return *seen;
        return m_pointer;
    }

    // Wayland does not tell which way round the user's buttons are; the portal's buttons are the
    // physical ones.
    bool buttonsSwapped() override { return false; }

    // Wayland does not tell whether the user holds a button either. What the stream does tell is
    // where the pointer is: the user moving it counts as the user taking the mouse, and the
    // program keeps still as it does while a button is held.
    bool isButtonHeld(MouseButton) override {
        update();
        return userHoldsPointer();
    }

    // --- time ---------------------------------------------------------------------------------
    std::uint32_t tickCount() override {
        const auto elapsed = std::chrono::steady_clock::now() - m_start;
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    void sleep(std::uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    std::time_t calendarTime() override { return std::time(nullptr); }

private:
    PortalState state() const {
        const PortalState state = m_session->state();
        if (state == PortalState::Active && m_frames != nullptr && m_frames->ended())
            return PortalState::Closed;
        return state;
    }

    bool canSendInput() const { return m_session->hasInput() && state() == PortalState::Active; }

    bool active() {
        update();
        return state() == PortalState::Active && m_frames != nullptr;
    }

    // Asks the portal once per run, on the first question that needs it, and follows the
    // handshake and the session from then on.
    void update() {
        if (m_session->state() == PortalState::Idle)
            m_session->begin(m_options.input, readRestoreToken());
        m_session->pump();
        if (m_session->state() == PortalState::Active && m_frames == nullptr && !m_streamTried) {
            m_streamTried = true;
            keepRestoreToken();
            const int fd = m_session->openPipeWireRemote();
            std::string error;
            if (fd >= 0)
                m_frames =
                    m_openFrames(fd, m_session->stream().node, m_options.framesPerSecond, error);
        }
        if (state() != PortalState::Active)
            releaseHeld();
        watchPointer();
        tellStateChange();
    }

    // Each turn of the session goes to the standard error stream once, in the words of the
    // status line.
    void tellStateChange() {
        const PortalState state = this->state();
        const bool picture = m_frames != nullptr && m_frames->frameSize().width > 0;
        if (state == m_toldState && picture == m_toldPicture)
            return;
        m_toldState = state;
        m_toldPicture = picture;
        if (state == PortalState::Active && picture) {
            const Size size = m_frames->frameSize();
            std::fprintf(stderr, "spinwright: desktop portal: sharing a monitor of %d x %d%s\n",
                         size.width, size.height,
                         m_options.input ? " with mouse and keyboard" : ", watching only");
        } else if (state != PortalState::Idle && state != PortalState::Active) {
            std::fprintf(stderr, "spinwright: desktop portal: %s\n", statusNoteFor(state).c_str());
        }
    }

    void movePointer(Point to) {
        update();
        if (!canSendInput())
            return;
        m_pointer = to;
        m_ownPointer.push_back({to, tickCount()});
        while (m_ownPointer.size() > 256)
            m_ownPointer.pop_front();
        m_session->pointerMotion(to.x, to.y);
    }

    void watchPointer() {
        if (m_frames == nullptr)
            return;
        const std::optional<Point> seen = m_frames->pointer();
        if (!seen || (m_lastSeen && *m_lastSeen == *seen))
            return;
        const bool first = !m_lastSeen;
        m_lastSeen = seen;
        // Where the pointer stood when sharing began is nobody's move.
        if (first)
            return;
        const std::uint32_t now = tickCount();
        const bool ours = std::any_of(m_ownPointer.begin(), m_ownPointer.end(), [&](const auto& p) {
            return now - p.second <= OwnPointerMemoryMs &&
                   std::abs(p.first.x - seen->x) <= OwnPointerSlack &&
                   std::abs(p.first.y - seen->y) <= OwnPointerSlack;
        });
        if (ours)
            return;
        ++m_userMoves;
        m_userMovedAt = now;
        m_userMoved = true;
    }

    bool userHoldsPointer() {
        if (!m_userMoved)
            return false;
        if (tickCount() - m_userMovedAt >= UserPointerHoldMs) {
            m_userMoved = false;
            return false;
        }
        return true;
    }

    void releaseHeld() {
        for (int b = 0; b < 3; ++b)
            if (m_held[b]) {
                m_held[b] = false;
                m_session->pointerButton(evdevButton(static_cast<MouseButton>(b)), false);
            }
    }

    std::string readRestoreToken() const {
        if (m_options.input || m_options.restoreTokenFile.empty())
            return {};
        std::string text;
        std::string error;
        if (!readTextFile(m_options.restoreTokenFile, RestoreTokenBudget, text, error))
            return {};
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        return text;
    }

    void keepRestoreToken() const {
        const std::string& token = m_session->restoreToken();
        if (m_options.input || m_options.restoreTokenFile.empty() || token.empty())
            return;
        const std::string line = token + "\n";
        writeFileAtomically(m_options.restoreTokenFile,
                            {reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
    }

    std::unique_ptr<PortalSession> m_session;
    PortalOptions m_options;
    FrameStreamOpener m_openFrames;
    std::chrono::steady_clock::time_point m_start;
    std::unique_ptr<FrameStream> m_frames;
    bool m_streamTried = false;
    std::function<Rect()> m_guard;
    std::uint64_t m_withheld = 0;
    Point m_pointer;
    std::deque<std::pair<Point, std::uint32_t>> m_ownPointer;
    std::optional<Point> m_lastSeen;
    std::uint64_t m_userMoves = 0;
    std::uint32_t m_userMovedAt = 0;
    bool m_userMoved = false;
    bool m_held[3] = {false, false, false};
    bool m_keyboardPrimed = false;
    std::uint64_t m_clicks = 0;
    PortalState m_toldState = PortalState::Idle;
    bool m_toldPicture = false;
    bool m_changedAsked = false;
    Rect m_changedRect;
    std::uint64_t m_changedSerial = 0;
};

} // namespace

bool PortalDesktop::available(bool input) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool haveBus =
        (bus != nullptr && *bus != '\0') || (runtime != nullptr && *runtime != '\0');
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const bool wayland = (display != nullptr && *display != '\0') ||
                         (type != nullptr && std::string(type) == "wayland");
    return haveBus && wayland && PortalSession::offered(input);
}

std::unique_ptr<PortalDesktop> openPortalDesktop(const PortalOptions& options, std::string& error) {
    std::unique_ptr<PortalSession> session = PortalSession::connect(error);
    if (!session)
        return nullptr;
    return makePortalDesktop(std::move(session), options, &FrameStream::open);
}

std::unique_ptr<PortalDesktop> makePortalDesktop(std::unique_ptr<PortalSession> session,
                                                 const PortalOptions& options,
                                                 FrameStreamOpener openFrames) {
    return std::make_unique<PortalDesktopImpl>(std::move(session), options, std::move(openFrames));
}

} // namespace spw

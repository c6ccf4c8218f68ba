// XDesktop's construction, pixels, input and time; the window operations are in
// XDesktopWindows.cpp and XDesktopActivation.cpp.

#include "platform/x11/XDesktop.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>

namespace spw::x11 {

namespace {

// X numbers the physical buttons 1 (left), 2 (middle) and 3 (right).
unsigned physicalButton(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return 1;
    case MouseButton::Middle:
        return 2;
    case MouseButton::Right:
        return 3;
    }
    return 1;
}

// The keysyms a key may be typed with, the usual one first. Plus is a shifted key on many layouts;
// the keypad's plus and minus are not, and browsers take them alike.
std::vector<KeySym> keysymsFor(Key key) {
    switch (key) {
    case Key::Control:
        return {XK_Control_L, XK_Control_R};
    case Key::Digit0:
        return {XK_0};
    case Key::Plus:
        return {XK_plus, XK_KP_Add};
    case Key::Minus:
        return {XK_minus, XK_KP_Subtract};
    }
    return {};
}

} // namespace

XDesktop::XDesktop(std::shared_ptr<XConnection> connection, const X11Options& options)
    : m_connection(std::move(connection)), m_grabber(m_connection, options.sharedMemory),
      m_changes(m_connection, options.screenChanges) {
    if (rootHoldsNoPicture(*m_connection))
        m_windowGrabber = std::make_unique<WindowGrabber>(m_connection, options.sharedMemory);
}

XDesktop::~XDesktop() {
    releaseHeldInput();
}

void XDesktop::releaseHeldInput() {
    if (m_connection->lost())
        return;
    const LookPause pause(*m_connection);
    bool released = false;
    for (unsigned button = 1; button < m_buttonsDown.size(); ++button) {
        if (m_buttonsDown[button]) {
            XTestFakeButtonEvent(display(), button, False, CurrentTime);
            m_buttonsDown[button] = false;
            released = true;
        }
    }
    for (unsigned char code : m_keysDown) {
        XTestFakeKeyEvent(display(), code, False, CurrentTime);
        released = true;
    }
    m_keysDown.clear();
    if (released)
        sync();
}

void XDesktop::sync() {
    if (m_connection->lost())
        return;
    m_connection->countRoundTrips();
    XSync(display(), False);
}

bool XDesktop::grabScreen(const Rect& inclusive, Image& out) {
    if (m_windowGrabber)
        return m_windowGrabber->grab(inclusive, out);
    return m_grabber.grab(inclusive, out);
}

bool XDesktop::screenChanged(const Rect& inclusive) {
    // Drawing into a window that Xwayland keeps in a pixmap of its own never reaches the root
    // window, so DAMAGE on the root does not see it. FIXME: a damage object on each shown window
    // would tell the still game there too.
    if (m_windowGrabber)
        return true;
    return m_changes.changed(inclusive);
}

bool XDesktop::usesSharedMemory() const {
    return m_windowGrabber ? m_windowGrabber->usesSharedMemory() : m_grabber.usesSharedMemory();
}

void XDesktop::sendMouseMove(int normalisedX, int normalisedY) {
    if (m_connection->lost())
        return;
    const LookPause pause(*m_connection);
    // The inverse of the program's normalisation: 0 is the first pixel, 65535 the last, and the
    // nearest pixel is taken so that a normalised pixel comes back exactly.
    const Size s = screenSize();
    const auto toPixel = [](int normalised, int extent) {
        const double n = std::clamp(normalised, 0, 65535);
        return static_cast<int>(std::lround(n * (extent - 1) / 65535.0));
    };
    XTestFakeMotionEvent(display(), m_connection->screen(), toPixel(normalisedX, s.width),
                         toPixel(normalisedY, s.height), CurrentTime);
    sync();
}

void XDesktop::sendMouseButton(MouseButton button, bool down) {
    if (m_connection->lost())
        return;
    const LookPause pause(*m_connection);
    // XTest presses the physical button; the server applies the user's button mapping, as it does
    // for a real mouse.
    const unsigned physical = physicalButton(button);
    XTestFakeButtonEvent(display(), physical, down ? True : False, CurrentTime);
    m_buttonsDown[physical] = down;
    sync();
}

void XDesktop::sendKey(Key key, bool down) {
    if (m_connection->lost())
        return;
    const LookPause pause(*m_connection);
    // A keysym on the first level of its key is typed without Shift.
    KeyCode code = 0;
    for (KeySym sym : keysymsFor(key)) {
        const KeyCode candidate = XKeysymToKeycode(display(), sym);
        if (candidate != 0 && XkbKeycodeToKeysym(display(), candidate, 0, 0) == sym) {
            code = candidate;
            break;
        }
        if (code == 0)
            code = candidate;
    }
    if (code == 0)
        return; // FIXME: a keyboard map without the key could borrow a spare keycode for it.
    XTestFakeKeyEvent(display(), code, down ? True : False, CurrentTime);
    const auto held = std::find(m_keysDown.begin(), m_keysDown.end(), code);
    if (down && held == m_keysDown.end())
        m_keysDown.push_back(code);
    else if (!down && held != m_keysDown.end())
        m_keysDown.erase(held);
    sync();
}

void XDesktop::setCursorPos(Point screen) {
    if (m_connection->lost())
        return;
    const LookPause pause(*m_connection);
    XWarpPointer(display(), None, root(), 0, 0, 0, 0, screen.x, screen.y);
    sync();
}

std::optional<PointerState> XDesktop::pointer() {
    if (m_connection->lost())
        return std::nullopt;
    return m_connection->answers().pointer.answer(
        m_connection->looking(), 0, [&]() -> std::optional<PointerState> {
            Window rootReturn = None, child = None;
            int wx = 0, wy = 0;
            PointerState p;
            m_connection->countRoundTrips();
            // A pointer on another screen still tells its position and buttons.
            XQueryPointer(display(), root(), &rootReturn, &child, &p.x, &p.y, &wx, &wy, &p.mask);
            return p;
        });
}

std::vector<unsigned char> XDesktop::buttonMapping() {
    if (m_connection->lost())
        return {};
    const auto ask = [&] {
        std::vector<unsigned char> map(32);
        m_connection->countRoundTrips();
        const int count = XGetPointerMapping(display(), map.data(), static_cast<int>(map.size()));
        map.resize(static_cast<std::size_t>(std::clamp(count, 0, 32)));
        return map;
    };
    if (!m_connection->looking())
        return ask();
    // The mapping is kept from look to look: the query of the pointer, which a look at the buttons
    // needs anyway, brings in any notice of a change made before it.
    pointer();
    auto& kept = m_connection->keptAnswers().buttonMapping;
    if (!kept)
        kept = ask();
    return *kept;
}

Point XDesktop::cursorPos() {
    const auto p = pointer();
    return p ? Point{p->x, p->y} : Point{};
}

bool XDesktop::buttonsSwapped() {
    // A left-handed mapping makes the physical left button logical button 3.
    const auto map = buttonMapping();
    return map.size() >= 3 && map[0] == 3;
}

bool XDesktop::isButtonHeld(MouseButton button) {
    if (m_connection->lost())
        return false;
    const auto map = buttonMapping();
    const unsigned physical = physicalButton(button);
    // The pointer's state tells the logical buttons; the mapping says which one the physical
    // button is.
    const unsigned logical = physical <= map.size() ? map[physical - 1] : physical;
    if (logical < 1 || logical > 5)
        return false;
    const auto p = pointer();
    return p && (p->mask & (Button1Mask << (logical - 1))) != 0;
}

std::uint32_t XDesktop::tickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Taking the low 32 bits makes the count wrap as the program expects.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void XDesktop::sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    forgetLookAnswers();
}

std::time_t XDesktop::calendarTime() {
    return std::time(nullptr);
}

} // namespace spw::x11

namespace spw {

std::unique_ptr<X11Desktop> openX11Desktop(const char* display, std::string& error,
                                           const X11Options& options) {
    auto connection = x11::XConnection::open(display, error);
    if (!connection)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(connection->display(), &eventBase, &errorBase, &major, &minor)) {
        error = "the X server has no XTEST extension, which synthesised mouse and key input needs";
        return nullptr;
    }
    return std::make_unique<x11::XDesktop>(std::move(connection), options);
}

} // namespace spw

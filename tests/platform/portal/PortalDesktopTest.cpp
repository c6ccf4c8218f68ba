// The desktop of a Wayland session on a stand-in portal session and stand-in frames: what reaches
// the portal as input (the click guard, the user's hand on the mouse, the first key), what the
// program is told while the session is asked for, refused or ended, and the restore token of the
// watch-only mode.

#include "platform/portal/PortalDesktop.h"
#include "platform/portal/FrameStream.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace spw::test {
namespace {

struct Sent {
    std::vector<std::string> events; // "move x y", "button code down|up", "key sym down|up"
    std::string offeredToken = "(not begun)";
    bool input = false;
};

class FakeSession final : public PortalSession {
public:
    FakeSession(Sent& sent, PortalState answer) : m_sent(sent), m_answer(answer) {
        m_stream.node = 42;
        m_stream.size = {1280, 1024};
    }
    void begin(bool input, const std::string& restoreToken) override {
        m_sent.input = input;
        m_sent.offeredToken = restoreToken;
        m_state = m_answer;
    }
    void pump() override {}
    PortalState state() const override { return m_state; }
    const std::string& reason() const override { return m_reason; }
    bool hasInput() const override { return m_sent.input && m_state == PortalState::Active; }
    const PortalStream& stream() const override { return m_stream; }
    const std::string& restoreToken() const override { return m_token; }
    int openPipeWireRemote() override { return 7; }
    bool cursorAsMetadata() const override { return true; }
    void pointerMotion(double x, double y) override {
        m_sent.events.push_back("move " + std::to_string(static_cast<int>(x)) + " " +
                                std::to_string(static_cast<int>(y)));
    }
    void pointerButton(int code, bool down) override {
        m_sent.events.push_back("button " + std::to_string(code) + (down ? " down" : " up"));
    }
    void keysym(int sym, bool down) override {
        m_sent.events.push_back("key " + std::to_string(sym) + (down ? " down" : " up"));
    }
    void close() override {}

    std::string m_token;
    PortalState m_state = PortalState::Idle;

private:
    Sent& m_sent;
    PortalState m_answer;
    PortalStream m_stream;
    std::string m_reason = "the compositor went";
};

// A monitor of 1280 x 1024; the pointer where the test says the stream saw it.
struct Screen {
    std::optional<Point> pointer;
    std::uint64_t serial = 1;
    bool ended = false;
};

class FakeFrames final : public FrameStream {
public:
    explicit FakeFrames(Screen& screen) : m_screen(screen) {}
    bool copyNewest(const Rect& inclusive, Image& out) override {
        out = Image::trueColour(inclusive.right - inclusive.left + 1,
                                inclusive.bottom - inclusive.top + 1, makePixel(1, 2, 3));
        return true;
    }
    std::uint64_t frameSerial() const override { return m_screen.serial; }
    Size frameSize() const override { return {1280, 1024}; }
    std::optional<Point> pointer() const override { return m_screen.pointer; }
    bool ended() const override { return m_screen.ended; }

private:
    Screen& m_screen;
};

class PortalDesktopTest : public ::testing::Test {
protected:
    std::unique_ptr<PortalDesktop> open(PortalState answer, PortalOptions options = {}) {
        auto session = std::make_unique<FakeSession>(sent, answer);
        fake = session.get();
        return makePortalDesktop(std::move(session), options,
                                 [this](int, std::uint32_t, int, std::string&) {
                                     return std::make_unique<FakeFrames>(screen);
                                 });
    }

    // A click at the screen point, as MouseInput sends one.
    static void clickAt(PortalDesktop& d, Point p) {
        d.sendMouseMove(p.x * 65535 / 1279, p.y * 65535 / 1023);
        d.sendMouseButton(MouseButton::Left, true);
        d.sendMouseButton(MouseButton::Left, false);
    }

    int buttonEvents() const {
        int n = 0;
        for (const std::string& e : sent.events)
            n += e.rfind("button", 0) == 0;
        return n;
    }

    Sent sent;
    Screen screen;
    FakeSession* fake = nullptr;
};

// The shared monitor is the one window, the game is looked for in it, and nothing can be raised,
// moved or resized.
TEST_F(PortalDesktopTest, TheSharedMonitorIsTheOneWindow) {
    const auto d = open(PortalState::Active);
    const std::vector<WindowId> windows = d->topLevelWindows();
    ASSERT_EQ(windows.size(), 1u);
    const WindowId monitor = windows[0];
    EXPECT_EQ(d->windowRect(monitor), (Rect{0, 0, 1280, 1024}));
    EXPECT_EQ(d->parent(monitor), d->desktopWindow());
    EXPECT_EQ(d->foregroundWindow(), monitor);
    EXPECT_EQ(d->windowAtPoint({100, 100}), monitor);
    EXPECT_EQ(d->windowTitle(monitor), SharedMonitorTitle);
    EXPECT_FALSE(d->resizeWindow(monitor, 800, 600));
    EXPECT_FALSE(d->moveWindow(monitor, {10, 10}));
    EXPECT_TRUE(d->statusNote().empty());
}

// A press goes out only inside the game's rectangle as the guard answers it at that moment; a
// release follows only a press that went out.
TEST_F(PortalDesktopTest, TheClickGuardKeepsClicksInsideTheGame) {
    const auto d = open(PortalState::Active);
    Rect game{400, 300, 1200, 900};
    d->setClickGuard([&] { return game; });
    const struct {
        const char* what;
        Rect game;
        Point at;
        bool sent;
    } cases[] = {
        {"inside", {400, 300, 1200, 900}, {500, 400}, true},
        {"on the top-left corner", {400, 300, 1200, 900}, {400, 300}, true},
        {"on the right edge (outside)", {400, 300, 1200, 900}, {1200, 400}, false},
        {"left of the game", {400, 300, 1200, 900}, {100, 400}, false},
        {"the game not located", {}, {500, 400}, false},
    };
    std::uint64_t withheld = 0;
    for (const auto& c : cases) {
        game = c.game;
        const int before = buttonEvents();
        clickAt(*d, c.at);
        EXPECT_EQ(buttonEvents() - before, c.sent ? 2 : 0) << c.what;
        withheld += c.sent ? 0 : 1;
        EXPECT_EQ(d->withheldClicks(), withheld) << c.what;
    }
    // Without a source the guard lets nothing through.
    d->setClickGuard({});
    const int before = buttonEvents();
    clickAt(*d, {500, 400});
    EXPECT_EQ(buttonEvents(), before);
}

// The stream tells where the pointer is: the program's own moves are recognised as its own, a
// move of the user's counts as the user taking the mouse (as a held button does elsewhere), and
// the program then sends no press.
TEST_F(PortalDesktopTest, TheUserMovingTheMouseHoldsTheProgramBack) {
    const auto d = open(PortalState::Active);
    d->setClickGuard([] { return Rect{0, 0, 1280, 1024}; });
    screen.pointer = Point{640, 512}; // where it stood when sharing began
    EXPECT_FALSE(d->isButtonHeld(MouseButton::Left));
    d->sendMouseMove(100 * 65535 / 1279, 100 * 65535 / 1023);
    screen.pointer = Point{100, 100}; // the program's own move, reported back
    EXPECT_FALSE(d->isButtonHeld(MouseButton::Left));
    EXPECT_EQ(d->userPointerMoves(), 0u);

    screen.pointer = Point{700, 40}; // the user's
    EXPECT_TRUE(d->isButtonHeld(MouseButton::Left));
    EXPECT_EQ(d->userPointerMoves(), 1u);
    EXPECT_EQ(d->cursorPos(), (Point{700, 40}));
    const int before = buttonEvents();
    clickAt(*d, {100, 100});
    EXPECT_EQ(buttonEvents(), before);
}

// The compositor drops a remote-desktop session's first key event, so a Shift press and release
// go before the first key, once.
TEST_F(PortalDesktopTest, TheFirstKeyIsPrimedWithShift) {
    const auto d = open(PortalState::Active);
    d->sendKey(Key::Control, true);
    d->sendKey(Key::Digit0, true);
    d->sendKey(Key::Digit0, false);
    d->sendKey(Key::Control, false);
    const std::vector<std::string> expected = {"key 65505 down", "key 65505 up", "key 65507 down",
                                               "key 48 down",    "key 48 up",    "key 65507 up"};
    EXPECT_EQ(sent.events, expected);
}

// Until the user shares the monitor, and after a refusal or the session's end, there is no
// window, no input, and the status line says why in plain words.
TEST_F(PortalDesktopTest, WithoutASessionThereIsNothingToSeeOrClick) {
    const struct {
        PortalState state;
        const char* said;
    } cases[] = {
        {PortalState::Asking, "waiting for the permission to share the screen"},
        {PortalState::Refused, "sharing the screen was refused: nothing is watched or clicked"},
        {PortalState::Closed, "the screen sharing session ended: nothing is watched or clicked"},
        {PortalState::Failed, "the desktop portal cannot share the screen: the compositor went"},
    };
    for (const auto& c : cases) {
        sent.events.clear();
        const auto d = open(c.state);
        d->setClickGuard([] { return Rect{0, 0, 1280, 1024}; });
        EXPECT_TRUE(d->topLevelWindows().empty()) << c.said;
        clickAt(*d, {500, 400});
        d->sendKey(Key::Control, true);
        EXPECT_TRUE(sent.events.empty()) << c.said;
        EXPECT_NE(d->statusNote().find(c.said), std::string::npos) << d->statusNote();
    }
}

// A stream that ends during play ends the session: the monitor goes, and so does the input.
TEST_F(PortalDesktopTest, AStreamThatEndsEndsTheSession) {
    const auto d = open(PortalState::Active);
    d->setClickGuard([] { return Rect{0, 0, 1280, 1024}; });
    ASSERT_EQ(d->topLevelWindows().size(), 1u);
    screen.ended = true;
    EXPECT_EQ(d->sessionState(), PortalState::Closed);
    EXPECT_TRUE(d->topLevelWindows().empty());
    const int before = buttonEvents();
    clickAt(*d, {500, 400});
    EXPECT_EQ(buttonEvents(), before);
}

// Watching only, the token of an earlier run is offered to the portal, and the one it gives back
// is kept for the next run; a session with input asks afresh and keeps nothing.
TEST_F(PortalDesktopTest, WatchOnlyKeepsTheRestoreToken) {
    ScratchFolder folder;
    const std::string file = folder.file("portal-restore-token");
    std::ofstream(file) << "0e1f9a5e-old\n";
    PortalOptions watching;
    watching.input = false;
    watching.restoreTokenFile = file;
    {
        const auto d = open(PortalState::Active, watching);
        fake->m_token = "5b8d2c10-new";
        ASSERT_EQ(d->topLevelWindows().size(), 1u);
        EXPECT_FALSE(sent.input);
        EXPECT_EQ(sent.offeredToken, "0e1f9a5e-old");
    }
    std::stringstream kept;
    kept << std::ifstream(file).rdbuf();
    EXPECT_EQ(kept.str(), "5b8d2c10-new\n");

    PortalOptions playing;
    playing.restoreTokenFile = file;
    const auto d = open(PortalState::Active, playing);
    fake->m_token = "ignored";
    d->topLevelWindows();
    EXPECT_TRUE(sent.input);
    EXPECT_EQ(sent.offeredToken, "");
    std::stringstream after;
    after << std::ifstream(file).rdbuf();
    EXPECT_EQ(after.str(), "5b8d2c10-new\n");
}

// A still screen is told as unchanged: the compositor sends a frame only when something changed.
TEST_F(PortalDesktopTest, AnUnchangedFrameCountIsAStillScreen) {
    const auto d = open(PortalState::Active);
    const Rect area{10, 10, 99, 99};
    EXPECT_TRUE(d->screenChanged(area));
    EXPECT_FALSE(d->screenChanged(area));
    EXPECT_TRUE(d->screenChanged({0, 0, 99, 99}));
    screen.serial = 2;
    EXPECT_TRUE(d->screenChanged({0, 0, 99, 99}));
    EXPECT_FALSE(d->screenChanged({0, 0, 99, 99}));
}

// A frame as the stream brings it, rows padded: blue first or red first, the fourth byte unused or
// alpha. The program's pixels hold red, green and blue and a zero fourth byte.
TEST(PortalFrames, AFrameIsCopiedIntoTheProgramsPixels) {
    // Two rows of two pixels, each row padded to 12 bytes.
    const std::uint8_t blueFirst[] = {0x10, 0x20, 0x30, 0xFF, 0x01, 0x02, 0x03, 0x00, 9, 9, 9, 9,
                                      0xA0, 0xB0, 0xC0, 0x80, 0x0A, 0x0B, 0x0C, 0xFF, 9, 9, 9, 9};
    Pixel out[4] = {};
    copyStreamFrame(blueFirst, 12, 2, 2, false, out);
    EXPECT_EQ(out[0], makePixel(0x30, 0x20, 0x10));
    EXPECT_EQ(out[1], makePixel(0x03, 0x02, 0x01));
    EXPECT_EQ(out[2], makePixel(0xC0, 0xB0, 0xA0));
    EXPECT_EQ(out[3], makePixel(0x0C, 0x0B, 0x0A));
    copyStreamFrame(blueFirst, 12, 2, 2, true, out);
    EXPECT_EQ(out[0], makePixel(0x10, 0x20, 0x30));
    EXPECT_EQ(out[3], makePixel(0x0A, 0x0B, 0x0C));
}

} // namespace
} // namespace spw::test

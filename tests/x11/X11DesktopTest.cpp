// The X11 layer on a desktop with a window manager (scripts/with-desktop: Xvfb and openbox), met
// through windows that a second connection makes, as another program's windows.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/x11/X11Desktop.h"

#include "play/MouseInput.h"
#include "tests/support/Pictures.h"
#include "tests/x11/TestClient.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace spw {
namespace {

using test::TestClient;
using test::TestWindow;
using test::waitUntil;

class WithWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display != nullptr && *display != '\0')
            << "no DISPLAY: run these tests under scripts/with-desktop";
        std::string error;
        m_desktop = openX11Desktop(nullptr, error);
        ASSERT_TRUE(m_desktop) << error;
        setDesktop(m_desktop.get());
        m_client = std::make_unique<TestClient>();
        ASSERT_TRUE(m_client->ok());
        ASSERT_TRUE(m_client->windowManagerRuns())
            << "these tests need a window manager; scripts/with-desktop starts openbox";
    }
    void TearDown() override {
        if (m_client && m_client->ok())
            m_client->setButtonsSwapped(false);
        setDesktop(nullptr);
    }

    // A title no other window on the desktop has.
    static std::string unique(const std::string& what) {
        static int counter = 0;
        return "spw-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    }

    Window create(Rect rect, Image picture = {}, const std::string& what = "window") {
        TestWindow spec;
        spec.title = unique(what);
        spec.rect = rect;
        spec.picture = std::move(picture);
        const Window w = m_client->create(spec);
        EXPECT_NE(w, None) << "the test window did not come up";
        return w;
    }

    // The top-level windows, front to back, among the given ones.
    std::vector<WindowId> stackingOf(const std::vector<WindowId>& ours) {
        std::vector<WindowId> out;
        for (WindowId w : m_desktop->topLevelWindows())
            if (std::find(ours.begin(), ours.end(), w) != ours.end())
                out.push_back(w);
        return out;
    }

    // The window's inside as an inclusive grab rectangle.
    Rect insideGrabRect(Window w) {
        const Rect r = m_client->insideRect(w);
        return {r.left, r.top, r.right - 1, r.bottom - 1};
    }

    std::unique_ptr<X11Desktop> m_desktop;
    std::unique_ptr<TestClient> m_client;
};

TEST_F(WithWindowManager, ListsTopLevelWindowsFrontToBackAndFollowsActivation) {
    const Window a = create({100, 100, 500, 400});
    const Window b = create({150, 150, 550, 450});
    const Window c = create({200, 200, 600, 500});
    ASSERT_TRUE(a && b && c);
    const std::vector<WindowId> ours{a, b, c};
    EXPECT_EQ(stackingOf(ours), (std::vector<WindowId>{c, b, a}));

    ASSERT_TRUE(m_desktop->bringToFront(a));
    EXPECT_EQ(m_desktop->foregroundWindow(), a);
    EXPECT_EQ(stackingOf(ours), (std::vector<WindowId>{a, c, b}));
    // Activation also uncovers the window: what the screen shows at its centre is its own.
    const Rect inside = m_client->insideRect(a);
    EXPECT_EQ(m_desktop->windowAtPoint({inside.left + 250, inside.top + 200}), a);

    ASSERT_TRUE(m_desktop->bringToFront(b));
    EXPECT_EQ(m_desktop->foregroundWindow(), b);
    EXPECT_EQ(stackingOf(ours), (std::vector<WindowId>{b, a, c}));
}

TEST_F(WithWindowManager, ReadsTitlesAsUtf8AndClassesFromWmClass) {
    struct Case {
        const char* name;
        TestWindow spec;
        std::string expected;
    };
    const std::string tag = unique("title");
    std::vector<Case> cases = {
        {"UTF-8 _NET_WM_NAME", {}, "Grüße ☃ " + tag},
        {"ASCII", {}, "plain " + tag},
        {"Latin-1 WM_NAME only", {}, "café " + tag},
    };
    cases[0].spec.title = cases[0].expected;
    cases[1].spec.title = cases[1].expected;
    cases[2].spec.latin1Title = "caf\xe9 " + tag;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spec.className = "SpwClass-" + std::string(c.name).substr(0, 5);
        c.spec.rect = {120, 120, 420, 320};
        const Window w = m_client->create(c.spec);
        ASSERT_NE(w, None);
        EXPECT_EQ(m_desktop->windowTitle(w), c.expected);
        EXPECT_EQ(m_desktop->windowClass(w), c.spec.className);
        EXPECT_EQ(m_desktop->windowType(w), WindowType::Normal);
        EXPECT_EQ(m_desktop->findTopLevelWindow(c.spec.className, c.expected), w);
        EXPECT_EQ(m_desktop->findTopLevelWindow("", c.expected), w);
        EXPECT_EQ(m_desktop->findTopLevelWindow("Other", c.expected), 0u);
    }
    EXPECT_EQ(m_desktop->windowTitle(m_desktop->desktopWindow()), "");
}

TEST_F(WithWindowManager, OuterRectangleIsTheFrameAroundTheWindow) {
    const Window w = create({200, 150, 520, 390});
    ASSERT_NE(w, None);
    const Rect outer = m_desktop->windowRect(w);
    // Measured independently: the frame window the manager reparented the window into.
    EXPECT_EQ(outer, m_client->frameRect(w));
    const Rect inside = m_client->insideRect(w);
    EXPECT_EQ(inside.width(), 320);
    EXPECT_EQ(inside.height(), 240);
    EXPECT_LT(outer.top, inside.top) << "openbox draws a title bar above the window";
    EXPECT_LE(outer.left, inside.left);
    EXPECT_GE(outer.right, inside.right);
    EXPECT_GE(outer.bottom, inside.bottom);

    const Size screen = m_desktop->screenSize();
    EXPECT_EQ(m_desktop->windowRect(m_desktop->desktopWindow()),
              (Rect{0, 0, screen.width, screen.height}));
}

TEST_F(WithWindowManager, MinimisedWindowsStayListedAndWithdrawnOnesDoNot) {
    const Window minimised = create({100, 100, 400, 300});
    const Window withdrawn = create({150, 150, 450, 350});
    ASSERT_TRUE(minimised && withdrawn);
    EXPECT_FALSE(m_desktop->isMinimised(minimised));
    EXPECT_TRUE(m_desktop->isVisible(minimised));

    m_client->iconify(minimised);
    ASSERT_TRUE(waitUntil([&] { return m_desktop->isMinimised(minimised); }));
    EXPECT_TRUE(m_desktop->isVisible(minimised)) << "a minimised window is still the user's";
    EXPECT_EQ(stackingOf({minimised}).size(), 1u);

    m_client->withdraw(withdrawn);
    ASSERT_TRUE(waitUntil([&] { return !m_desktop->isVisible(withdrawn); }));
    EXPECT_FALSE(m_desktop->isMinimised(withdrawn));
    EXPECT_TRUE(m_desktop->isWindow(withdrawn));
    EXPECT_TRUE(waitUntil([&] { return stackingOf({withdrawn}).empty(); }));
}

TEST_F(WithWindowManager, WindowAtPointParentsAndDescendants) {
    const Window top = create({300, 200, 700, 500});
    ASSERT_NE(top, None);
    TestWindow childSpec;
    childSpec.parent = top;
    childSpec.rect = {50, 40, 150, 120};
    childSpec.picture = Image::trueColour(100, 80, makePixel(200, 0, 0));
    const Window child = m_client->create(childSpec);
    ASSERT_NE(child, None);

    const Rect inside = m_client->insideRect(top);
    const Rect frame = m_client->frameRect(top);
    struct Case {
        const char* where;
        Point point;
        WindowId expected;
    };
    const Case cases[] = {
        {"in the child", {inside.left + 60, inside.top + 50}, child},
        {"beside the child", {inside.left + 5, inside.top + 5}, top},
        {"on the title bar", {(frame.left + frame.right) / 2, frame.top + 3}, top},
        {"off the screen", {-5, -5}, m_desktop->desktopWindow()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(m_desktop->windowAtPoint(c.point), c.expected);
    }

    EXPECT_EQ(m_desktop->parent(child), top);
    EXPECT_EQ(m_desktop->parent(top), m_desktop->desktopWindow());
    EXPECT_EQ(m_desktop->parent(m_desktop->desktopWindow()), 0u);
    EXPECT_EQ(m_desktop->descendants(top), std::vector<WindowId>{child});
    EXPECT_TRUE(m_desktop->isVisible(child));
    EXPECT_FALSE(m_desktop->isMinimised(child));

    // A window in front takes the point.
    const Window cover =
        create({inside.left + 40, inside.top + 30, inside.left + 340, inside.top + 230});
    ASSERT_NE(cover, None);
    EXPECT_EQ(m_desktop->windowAtPoint({inside.left + 60, inside.top + 50}), cover);
    // Bringing the child to the front brings its top-level window.
    ASSERT_TRUE(m_desktop->bringToFront(child));
    EXPECT_EQ(m_desktop->foregroundWindow(), top);
    EXPECT_EQ(m_desktop->windowAtPoint({inside.left + 60, inside.top + 50}), child);
}

TEST_F(WithWindowManager, ResizesSoThatTheOuterSizeIsTheOneAsked) {
    const Window w = create({100, 100, 400, 300});
    ASSERT_NE(w, None);
    const Rect before = m_desktop->windowRect(w);
    ASSERT_TRUE(m_desktop->resizeWindow(w, 640, 480));
    const Rect after = m_desktop->windowRect(w);
    EXPECT_EQ(after.width(), 640);
    EXPECT_EQ(after.height(), 480);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_FALSE(m_desktop->resizeWindow(w, 0, 480));
}

TEST_F(WithWindowManager, GrabMatchesTheWindowsPicturePixelForPixel) {
    const Image picture = test::noise(300, 200, 7);
    const Window w = create({100, 120, 400, 320}, picture);
    ASSERT_NE(w, None);
    ASSERT_TRUE(m_desktop->bringToFront(w));

    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "MIT-SHM" : "XGetImage");
        std::string error;
        const auto desktop = openX11Desktop(nullptr, error, X11Options{shared});
        ASSERT_TRUE(desktop) << error;
        Image grab;
        ASSERT_TRUE(desktop->grabScreen(insideGrabRect(w), grab));
        EXPECT_EQ(desktop->usesSharedMemory(), shared);
        EXPECT_FALSE(grab.isPalette());
        EXPECT_EQ(grab, picture);

        // The outer rectangle's grab holds the same picture where the inside lies.
        const Rect outer = desktop->windowRect(w);
        const Rect inside = m_client->insideRect(w);
        Image whole;
        ASSERT_TRUE(
            desktop->grabScreen({outer.left, outer.top, outer.right - 1, outer.bottom - 1}, whole));
        EXPECT_EQ(whole.crop({inside.left - outer.left, inside.top - outer.top,
                              inside.right - outer.left - 1, inside.bottom - outer.top - 1}),
                  picture);
    }
}

TEST_F(WithWindowManager, GrabsIntoTheSameImageKeepItsMemoryAndSeeTheScreenAnew) {
    // A small grab is copied into ordinary memory; a large one gets pixels the server writes into.
    for (const Size size : {Size{300, 200}, Size{640, 480}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Rect place{100, 100, 100 + size.width, 100 + size.height};
        const Window first = create(place, test::noise(size.width, size.height, 1));
        ASSERT_NE(first, None);
        std::string error;
        auto desktop = openX11Desktop(nullptr, error);
        ASSERT_TRUE(desktop) << error;
        const Rect rect = insideGrabRect(first);

        Image grab = Image::palette(size.width, size.height, {0});
        ASSERT_TRUE(desktop->grabScreen(rect, grab));
        EXPECT_FALSE(grab.isPalette()) << "a palette image is replaced by a true-colour one";
        EXPECT_EQ(grab, test::noise(size.width, size.height, 1));
        const Pixel* memory = grab.pixels();

        // Another picture takes the place; the next grab sees it, in the same memory.
        const Window second = create(place, test::noise(size.width, size.height, 2));
        ASSERT_NE(second, None);
        ASSERT_EQ(insideGrabRect(second), rect);
        ASSERT_TRUE(desktop->grabScreen(rect, grab));
        EXPECT_EQ(grab.pixels(), memory);
        EXPECT_EQ(grab, test::noise(size.width, size.height, 2));

        // The image outlives the desktop it was grabbed on, and copies of it are its own.
        Image copy = grab;
        desktop.reset();
        EXPECT_EQ(grab, test::noise(size.width, size.height, 2));
        copy.setPixel(0, 0, makePixel(1, 2, 3));
        EXPECT_EQ(grab.pixel(0, 0), test::noise(size.width, size.height, 2).pixel(0, 0));
        m_client->destroy(second);
        m_client->destroy(first);
    }
}

TEST_F(WithWindowManager, AGrabIntoANewImageLeavesEarlierImagesAlone) {
    // Large grabs, whose images get pixels the server writes into; such memory is used again once
    // its image is gone, never while it lives.
    const Rect place{100, 100, 740, 580};
    const Image first = test::noise(640, 480, 1), second = test::noise(640, 480, 2);
    const Window a = create(place, first);
    ASSERT_NE(a, None);
    const Rect rect = insideGrabRect(a);
    Image kept;
    ASSERT_TRUE(m_desktop->grabScreen(rect, kept));
    ASSERT_EQ(kept, first);

    const Window b = create(place, second);
    ASSERT_NE(b, None);
    for (int i = 0; i < 3; ++i) {
        Image fresh;
        ASSERT_TRUE(m_desktop->grabScreen(rect, fresh));
        EXPECT_EQ(fresh, second);
        EXPECT_NE(fresh.pixels(), kept.pixels());
    }
    EXPECT_EQ(kept, first) << "a later grab must not write into an image that is still held";
    kept = Image();
    Image again;
    ASSERT_TRUE(m_desktop->grabScreen(rect, again));
    EXPECT_EQ(again, second);
}

TEST_F(WithWindowManager, GrabShowsWhatCoversTheWindow) {
    const Image picture = test::noise(300, 200, 11);
    const Window back = create({100, 100, 400, 300}, picture);
    ASSERT_NE(back, None);
    const Rect backInside = m_client->insideRect(back);
    const Pixel green = makePixel(0, 255, 0);
    const Window front = create(
        {backInside.left + 150, backInside.top + 80, backInside.left + 450, backInside.top + 380},
        Image::trueColour(300, 300, green));
    ASSERT_NE(front, None);
    const Rect frontInside = m_client->insideRect(front);
    const Rect frontFrame = m_client->frameRect(front);

    Image grab;
    ASSERT_TRUE(m_desktop->grabScreen(insideGrabRect(back), grab));
    const auto inRect = [](const Rect& r, int x, int y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    int covered = 0, own = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            const int sx = backInside.left + x, sy = backInside.top + y;
            if (inRect(frontInside, sx, sy)) {
                ASSERT_EQ(grab.pixel(x, y), green) << x << "," << y;
                ++covered;
            } else if (!inRect(frontFrame, sx, sy)) {
                ASSERT_EQ(grab.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
                ++own;
            }
        }
    EXPECT_GT(covered, 10000);
    EXPECT_GT(own, 10000);
}

TEST_F(WithWindowManager, PointerMovesLandOnTheExactPixel) {
    // The program's normalisation to 0..65535 and back, at the corners and in between.
    const Size screen = m_desktop->screenSize();
    const Point points[] = {{0, 0},
                            {screen.width - 1, screen.height - 1},
                            {screen.width / 2, screen.height / 2},
                            {1, screen.height - 2},
                            {screen.width - 2, 1},
                            {333, 777}};
    for (const Point& p : points) {
        MoveMouseTo(p.x, p.y);
        EXPECT_EQ(m_desktop->cursorPos(), p);
    }
    m_desktop->setCursorPos({10, 20});
    EXPECT_EQ(m_desktop->cursorPos(), (Point{10, 20}));
}

TEST_F(WithWindowManager, ClicksArriveAtTheWindowPointWithTheButtonAsked) {
    const Window w = create({200, 200, 600, 500});
    ASSERT_NE(w, None);
    ASSERT_TRUE(m_desktop->bringToFront(w));
    const Rect outer = m_desktop->windowRect(w);
    const Rect inside = m_client->insideRect(w);

    struct Case {
        const char* name;
        MouseButton button;
        bool swapped;
        unsigned expected; // the button number the window receives
    };
    const Case cases[] = {
        {"left", MouseButton::Left, false, Button1},
        {"right", MouseButton::Right, false, Button3},
        {"middle", MouseButton::Middle, false, Button2},
        {"left, swapped", MouseButton::Left, true, Button3},
        {"right, swapped", MouseButton::Right, true, Button1},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_client->setButtonsSwapped(c.swapped);
        EXPECT_EQ(m_desktop->buttonsSwapped(), c.swapped);
        // A point in window coordinates (relative to the outer rectangle), as the program aims.
        const Point target{inside.left - outer.left + 17 + 31 * i,
                           inside.top - outer.top + 9 + 23 * i};
        ++i;
        const Point screen = WindowToScreen(w, target);
        MoveMouseTo(screen.x, screen.y);
        m_client->discardEvents();
        m_desktop->sendMouseButton(c.button, true);
        EXPECT_TRUE(m_desktop->isButtonHeld(c.button));
        const auto press = m_client->nextEvent(w, ButtonPress);
        m_desktop->sendMouseButton(c.button, false);
        EXPECT_FALSE(m_desktop->isButtonHeld(c.button));
        const auto release = m_client->nextEvent(w, ButtonRelease);
        ASSERT_TRUE(press && release);
        EXPECT_EQ(press->xbutton.button, c.expected);
        EXPECT_EQ(release->xbutton.button, c.expected);
        EXPECT_EQ(press->xbutton.x, screen.x - inside.left);
        EXPECT_EQ(press->xbutton.y, screen.y - inside.top);
    }
}

TEST_F(WithWindowManager, ClickInRectMakesAPrimaryClickEvenWithSwappedButtons) {
    const Window w = create({200, 200, 600, 500});
    ASSERT_NE(w, None);
    ASSERT_TRUE(m_desktop->bringToFront(w));
    const Rect outer = m_desktop->windowRect(w);
    const Rect inside = m_client->insideRect(w);
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "not swapped");
        m_client->setButtonsSwapped(swapped);
        m_client->discardEvents();
        // A one-pixel rectangle leaves the random point no choice.
        const Point target{inside.left - outer.left + 40, inside.top - outer.top + 30};
        m_desktop->setCursorPos({5, 5});
        ASSERT_TRUE(
            ClickInRect(w, {target.x, target.y, target.x + 1, target.y + 1}, 0, true, 0, 0));
        const auto press = m_client->nextEvent(w, ButtonPress);
        ASSERT_TRUE(press);
        EXPECT_EQ(press->xbutton.button, static_cast<unsigned>(Button1));
        EXPECT_EQ(press->xbutton.x, 40);
        EXPECT_EQ(press->xbutton.y, 30);
        EXPECT_EQ(m_desktop->cursorPos(), (Point{5, 5})) << "the cursor goes back";
    }
}

TEST_F(WithWindowManager, CtrlZeroArrivesAsKeyEvents) {
    const Window w = create({200, 200, 600, 500});
    ASSERT_NE(w, None);
    ASSERT_TRUE(m_desktop->bringToFront(w));
    ASSERT_TRUE(waitUntil([&] {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(m_client->display(), &focus, &revert);
        return focus == w;
    }));
    m_client->discardEvents();
    // What the program sends to reset a browser's zoom.
    m_desktop->sendKey(Key::Control, true);
    m_desktop->sendKey(Key::Digit0, true);
    m_desktop->sendKey(Key::Digit0, false);
    m_desktop->sendKey(Key::Control, false);

    struct Expected {
        int type;
        KeySym key;
        bool control; // whether Control is held during the event
    };
    const Expected expected[] = {{KeyPress, XK_Control_L, false},
                                 {KeyPress, XK_0, true},
                                 {KeyRelease, XK_0, true},
                                 {KeyRelease, XK_Control_L, true}};
    for (const Expected& e : expected) {
        XEvent event{};
        ASSERT_TRUE(waitUntil([&] {
            return XCheckWindowEvent(m_client->display(), w, KeyPressMask | KeyReleaseMask,
                                     &event) == True;
        }));
        EXPECT_EQ(event.type, e.type);
        EXPECT_EQ(XLookupKeysym(&event.xkey, 0), e.key);
        EXPECT_EQ((event.xkey.state & ControlMask) != 0, e.control);
    }
}

TEST_F(WithWindowManager, ADestroyedWindowAnswersAsGone) {
    const Window w = create({100, 100, 400, 300});
    ASSERT_NE(w, None);
    TestWindow childSpec;
    childSpec.parent = w;
    childSpec.rect = {10, 10, 60, 60};
    const Window child = m_client->create(childSpec);
    ASSERT_NE(child, None);
    ASSERT_EQ(stackingOf({w}).size(), 1u);

    // Gone between enumeration and use: every question about it is answered, none ends the
    // process with an X error.
    m_client->destroy(w);
    for (WindowId gone : {static_cast<WindowId>(w), static_cast<WindowId>(child)}) {
        EXPECT_FALSE(m_desktop->isWindow(gone));
        EXPECT_EQ(m_desktop->windowTitle(gone), "");
        EXPECT_EQ(m_desktop->windowClass(gone), "");
        EXPECT_EQ(m_desktop->windowRect(gone), Rect{});
        EXPECT_FALSE(m_desktop->isVisible(gone));
        EXPECT_FALSE(m_desktop->isMinimised(gone));
        EXPECT_EQ(m_desktop->parent(gone), 0u);
        EXPECT_TRUE(m_desktop->descendants(gone).empty());
        EXPECT_FALSE(m_desktop->bringToFront(gone));
        EXPECT_FALSE(m_desktop->resizeWindow(gone, 500, 400));
        EXPECT_EQ(m_desktop->windowType(gone), WindowType::Normal);
    }
    EXPECT_TRUE(waitUntil([&] { return stackingOf({w}).empty(); }));
    EXPECT_FALSE(m_desktop->connectionLost());
    EXPECT_TRUE(m_desktop->isWindow(m_desktop->desktopWindow()));
}

} // namespace
} // namespace spw

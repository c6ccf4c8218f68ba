// The X11 layer on servers each test starts for itself: no window manager, other colour depths,
// no MIT-SHM, no server at all, and a server that goes away.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/x11/X11Desktop.h"

#include "tests/platform/x11/TestClient.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDesktop.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <X11/Xatom.h>

namespace spw {
namespace {

using test::TestClient;
using test::TestDesktop;
using test::TestWindow;

std::unique_ptr<X11Desktop> open(const TestDesktop& server, bool shared = true) {
    std::string error;
    auto desktop = openX11Desktop(server.display().c_str(), error, X11Options{shared});
    EXPECT_TRUE(desktop) << error;
    return desktop;
}

TestWindow window(const std::string& title, Rect rect, Image picture = {}, int border = 0) {
    TestWindow description;
    description.title = title;
    description.rect = rect;
    description.picture = std::move(picture);
    description.border = border;
    return description;
}

TEST(WithoutWindowManager, TheRootsChildrenAreTheTopLevelWindows) {
    TestDesktop server;
    ASSERT_TRUE(server.running()) << server.error();
    const auto desktop = open(server);
    ASSERT_TRUE(desktop);
    TestClient client(server.display().c_str());
    ASSERT_TRUE(client.ok());
    ASSERT_FALSE(client.windowManagerRuns());

    const Window a = client.create(window("first", {10, 20, 110, 100}, {}, 3));
    const Window b = client.create(window("second", {60, 50, 260, 250}));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(desktop->topLevelWindows(), (std::vector<WindowId>{b, a}));
    // Without a frame the outer rectangle is the window's own, its X border included.
    EXPECT_EQ(desktop->windowRect(a), (Rect{10, 20, 116, 106}));
    EXPECT_EQ(desktop->windowRect(b), (Rect{60, 50, 260, 250}));
    EXPECT_EQ(desktop->windowTitle(a), "first");
    EXPECT_EQ(desktop->parent(a), desktop->desktopWindow());
    EXPECT_EQ(desktop->windowAtPoint({70, 60}), b);

    // Bringing to the front raises the window and gives it the keyboard focus.
    EXPECT_EQ(desktop->foregroundWindow(), 0u);
    ASSERT_TRUE(desktop->bringToFront(a));
    EXPECT_EQ(desktop->topLevelWindows(), (std::vector<WindowId>{a, b}));
    EXPECT_EQ(desktop->foregroundWindow(), a);
    EXPECT_EQ(desktop->windowAtPoint({70, 60}), a);

    ASSERT_TRUE(desktop->resizeWindow(a, 206, 156));
    EXPECT_EQ(desktop->windowRect(a), (Rect{10, 20, 216, 176}));

    client.withdraw(a);
    EXPECT_FALSE(desktop->isVisible(a));
    EXPECT_TRUE(desktop->isVisible(b));
}

TEST(WithoutWindowManager, WhatLiesOffTheScreenReadsBlack) {
    TestDesktop server("640x480x24");
    ASSERT_TRUE(server.running()) << server.error();
    TestClient client(server.display().c_str());
    ASSERT_TRUE(client.ok());
    // A window larger than the screen, reaching beyond it on every side.
    const Image picture = test::noise(700, 540, 5);
    const Window w = client.create(window("huge", {-30, -20, 670, 520}, picture));
    ASSERT_NE(w, None);

    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "MIT-SHM" : "XGetImage");
        const auto desktop = open(server, shared);
        ASSERT_TRUE(desktop);
        const Rect outer = desktop->windowRect(w);
        EXPECT_EQ(outer, (Rect{-30, -20, 670, 520}));
        struct Case {
            const char* name;
            Rect grab; // inclusive
        };
        const Case cases[] = {
            {"the whole window", {outer.left, outer.top, outer.right - 1, outer.bottom - 1}},
            {"over the top-left corner", {-10, -10, 49, 39}},
            {"over the bottom-right corner", {600, 450, 700, 500}},
            {"wholly off the screen", {700, 10, 720, 30}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Grabbed into an image of the size that holds something else: nothing of it stays.
            Image grab = Image::trueColour(c.grab.right - c.grab.left + 1,
                                           c.grab.bottom - c.grab.top + 1, makePixel(255, 0, 255));
            ASSERT_TRUE(desktop->grabScreen(c.grab, grab));
            for (int y = 0; y < grab.height(); ++y)
                for (int x = 0; x < grab.width(); ++x) {
                    const int sx = c.grab.left + x, sy = c.grab.top + y;
                    const bool onScreen = sx >= 0 && sy >= 0 && sx < 640 && sy < 480;
                    const Pixel expected = onScreen ? picture.pixel(sx + 30, sy + 20) : 0;
                    ASSERT_EQ(grab.pixel(x, y), expected) << sx << "," << sy;
                }
        }
        // Large grabs cut by the screen's edges, each twice into its own image: the first makes
        // an image whose pixels the server can write straight into (under MIT-SHM), the second
        // finds it painted over and must leave nothing of that.
        const Case cut[] = {
            {"cut at the top and the bottom", {0, -100, 639, 539}},
            {"cut at the left", {-100, 0, 539, 479}},
            {"cut at the right and the bottom", {100, 40, 739, 519}},
        };
        for (const Case& c : cut) {
            SCOPED_TRACE(c.name);
            Image grab;
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round);
                for (int y = 0; y < grab.height(); y += 7)
                    for (int x = 0; x < grab.width(); ++x)
                        grab.setPixel(x, y, makePixel(255, 0, 255));
                ASSERT_TRUE(desktop->grabScreen(c.grab, grab));
                ASSERT_EQ(grab.size(), (Size{640, c.grab.bottom - c.grab.top + 1}));
                for (int y = 0; y < grab.height(); ++y)
                    for (int x = 0; x < grab.width(); ++x) {
                        const int sx = c.grab.left + x, sy = c.grab.top + y;
                        const bool onScreen = sx >= 0 && sy >= 0 && sx < 640 && sy < 480;
                        const Pixel expected = onScreen ? picture.pixel(sx + 30, sy + 20) : 0;
                        ASSERT_EQ(grab.pixel(x, y), expected) << sx << "," << sy;
                    }
            }
        }
        Image none;
        EXPECT_FALSE(desktop->grabScreen({10, 10, 9, 20}, none)) << "an empty rectangle";
        EXPECT_TRUE(none.empty());
    }
}

TEST(WithoutWindowManager, OtherDepthsAndNoSharedMemoryGrabTheSameColours) {
    // Colours every depth shows exactly, in blocks.
    const Pixel colours[] = {makePixel(255, 0, 0), makePixel(0, 255, 0),
                             makePixel(0, 0, 255), makePixel(255, 255, 255),
                             makePixel(0, 0, 0),   makePixel(255, 255, 0)};
    Image picture = Image::trueColour(120, 40);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, colours[(x / 20 + y / 20) % 6]);

    struct Case {
        const char* screen;
        std::vector<std::string> arguments;
        bool sharedMemory; // whether grabs may use MIT-SHM
    };
    const Case cases[] = {
        {"320x240x24", {"-extension", "MIT-SHM"}, false},
        {"320x240x16", {}, true},
        {"320x240x8", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen + std::string(c.sharedMemory ? "" : " without MIT-SHM"));
        TestDesktop server(c.screen, c.arguments);
        ASSERT_TRUE(server.running()) << server.error();
        TestClient client(server.display().c_str());
        ASSERT_TRUE(client.ok());
        const Window w = client.create(window("blocks", {30, 40, 150, 80}, picture));
        ASSERT_NE(w, None);
        const auto desktop = open(server);
        ASSERT_TRUE(desktop);
        Image grab;
        ASSERT_TRUE(desktop->grabScreen({30, 40, 149, 79}, grab));
        EXPECT_EQ(desktop->usesSharedMemory(), c.sharedMemory);
        EXPECT_EQ(grab, picture);
    }
}

// The visible rectangle on each kind of window manager, with the test in the window manager's
// place: the frame it wraps a window in (none, one of the window's own size as KWin makes for a
// window that draws its own frame, a decorated one), what it says of that frame
// (_NET_FRAME_EXTENTS) and the invisible shadow the window declares (_GTK_FRAME_EXTENTS). The
// click guard refuses a press on that shadow, which is the window's own X window.
TEST(WithoutWindowManager, TheVisibleRectangleLeavesOutTheShadowOnEveryKindOfFrame) {
    TestDesktop server;
    ASSERT_TRUE(server.running()) << server.error();
    const auto desktop = open(server);
    ASSERT_TRUE(desktop);
    setDesktop(desktop.get());
    TestClient client(server.display().c_str());
    ASSERT_TRUE(client.ok());
    Display* d = client.display();

    struct Case {
        const char* name;
        Rect frame;   // the frame window on the root; empty: the window is not reparented
        Point inside; // where the window sits in the frame
        std::vector<unsigned long> netFrame, gtkShadow; // left, right, top, bottom
        Rect expected;
    };
    const std::vector<unsigned long> shadow{16, 16, 10, 32};
    const Case cases[] = {
        {"not reparented, no shadow (openbox without a frame)",
         {},
         {},
         {},
         {},
         {100, 100, 500, 400}},
        {"not reparented, a shadow (mutter)", {}, {}, {}, shadow, {116, 110, 484, 368}},
        {"a frame of the window's own size, a shadow (KWin)",
         {100, 100, 500, 400},
         {0, 0},
         {},
         shadow,
         {116, 110, 484, 368}},
        {"a decorated frame that is measured",
         {95, 75, 505, 405},
         {5, 25},
         {},
         {},
         {95, 75, 505, 405}},
        {"a decorated frame that tells its extents",
         {95, 75, 505, 405},
         {5, 25},
         {5, 5, 25, 5},
         {},
         {95, 75, 505, 405}},
    };
    const auto setCardinals = [&](Window w, const char* name, const std::vector<unsigned long>& v) {
        if (!v.empty())
            XChangeProperty(d, w, client.atom(name), XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(v.data()),
                            static_cast<int>(v.size()));
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Window w =
            client.create(window("frames-" + std::to_string(++n), {100, 100, 500, 400}));
        ASSERT_NE(w, None);
        const unsigned long normalState[2] = {1, 0}; // NormalState, no icon window
        XChangeProperty(d, w, client.atom("WM_STATE"), client.atom("WM_STATE"), 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(normalState), 2);
        setCardinals(w, "_NET_FRAME_EXTENTS", c.netFrame);
        setCardinals(w, "_GTK_FRAME_EXTENTS", c.gtkShadow);
        Window frame = None;
        if (!c.frame.isEmpty()) {
            frame = XCreateSimpleWindow(d, client.root(), c.frame.left, c.frame.top,
                                        static_cast<unsigned>(c.frame.width()),
                                        static_cast<unsigned>(c.frame.height()), 0, 0, 0);
            XMapWindow(d, frame);
            XReparentWindow(d, w, frame, c.inside.x, c.inside.y);
        }
        XSync(d, False);
        ASSERT_TRUE(test::waitUntil([&] { return desktop->windowRect(w) == c.expected; }))
            << "got " << desktop->windowRect(w).left << "," << desktop->windowRect(w).top << ","
            << desktop->windowRect(w).right << "," << desktop->windowRect(w).bottom;

        // On the shadow below the content the press is refused; inside it, it goes out.
        const std::uint64_t refused = desktop->refusedClicks();
        desktop->setCursorPos({c.expected.left + 20, c.expected.bottom + 2});
        if (!c.gtkShadow.empty()) {
            EXPECT_FALSE(desktop->pressButtonOn(w, MouseButton::Left));
            EXPECT_EQ(desktop->refusedClicks(), refused + 1);
        }
        desktop->setCursorPos({c.expected.left + 20, c.expected.bottom - 40});
        EXPECT_TRUE(desktop->pressButtonOn(w, MouseButton::Left));
        desktop->sendMouseButton(MouseButton::Left, false);
        // The frame goes with the window inside it.
        if (frame != None)
            XDestroyWindow(d, frame);
        else
            client.destroy(w);
        XSync(d, False);
    }
    setDesktop(nullptr);
}

TEST(NoServer, OpeningFailsWithAClearError) {
    const std::string display = TestDesktop::freeDisplay();
    ASSERT_FALSE(display.empty());
    std::string error;
    EXPECT_FALSE(openX11Desktop(display.c_str(), error));
    EXPECT_NE(error.find("cannot open the X display \"" + display + "\""), std::string::npos)
        << error;

    ::unsetenv("DISPLAY");
    error.clear();
    EXPECT_FALSE(openX11Desktop(nullptr, error));
    EXPECT_EQ(error, "no X display: DISPLAY is not set");
}

TEST(ServerGoingAway, EveryAnswerBecomesGoneAndNothingEnds) {
    auto server = std::make_unique<TestDesktop>("320x240x24");
    ASSERT_TRUE(server->running()) << server->error();
    const auto desktop = open(*server);
    ASSERT_TRUE(desktop);
    Image grab;
    ASSERT_TRUE(desktop->grabScreen({0, 0, 99, 99}, grab));
    const WindowId root = desktop->desktopWindow();
    ASSERT_TRUE(desktop->isWindow(root));

    server->stop();
    EXPECT_FALSE(desktop->grabScreen({0, 0, 99, 99}, grab));
    EXPECT_EQ(grab, Image::trueColour(100, 100)) << "a failed grab is black";
    EXPECT_TRUE(desktop->connectionLost());
    EXPECT_TRUE(desktop->topLevelWindows().empty());
    EXPECT_EQ(desktop->screenSize(), Size{});
    EXPECT_EQ(desktop->foregroundWindow(), 0u);
    EXPECT_EQ(desktop->windowAtPoint({10, 10}), root);
    EXPECT_FALSE(desktop->bringToFront(12345));
    EXPECT_EQ(desktop->windowTitle(12345), "");
    EXPECT_FALSE(desktop->isButtonHeld(MouseButton::Left));
    desktop->sendMouseMove(100, 100);
    desktop->sendMouseButton(MouseButton::Left, true);
    desktop->sendKey(Key::Control, true);
    EXPECT_EQ(desktop->cursorPos(), Point{});
}

} // namespace
} // namespace spw

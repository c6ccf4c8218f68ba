// Looks on the X11 layer, on a server of the test's own without a window manager: a question
// asked again in a look costs no round trip, yet what changed on the server before a look, or
// what the layer itself changed within one, is what the answers show.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/x11/X11Desktop.h"

#include "tests/platform/x11/TestClient.h"
#include "tests/support/TestDesktop.h"

#include <X11/Xatom.h>

#include <memory>
#include <string>

namespace spw {
namespace {

using test::TestClient;
using test::TestDesktop;
using test::TestWindow;

struct Scene {
    TestDesktop server;
    std::unique_ptr<X11Desktop> desktop;
    std::unique_ptr<TestClient> client;

    ::testing::AssertionResult start() {
        if (!server.running())
            return ::testing::AssertionFailure() << server.error();
        std::string error;
        desktop = openX11Desktop(server.display().c_str(), error);
        if (!desktop)
            return ::testing::AssertionFailure() << error;
        client = std::make_unique<TestClient>(server.display().c_str());
        if (!client->ok())
            return ::testing::AssertionFailure() << "no second connection";
        return ::testing::AssertionSuccess();
    }
    Window create(const std::string& title, Rect rect) {
        TestWindow description;
        description.title = title;
        description.rect = rect;
        return client->create(description);
    }
};

TEST(Looks, AWindowChangedBetweenLooksIsSeenByTheNextAndTheLayersOwnChangesAtOnce) {
    Scene scene;
    ASSERT_TRUE(scene.start());
    X11Desktop& d = *scene.desktop;
    Display* other = scene.client->display();
    const Window game = scene.create("game", {10, 20, 610, 520});
    ASSERT_NE(game, None);

    {
        const DesktopLook look(d);
        EXPECT_FALSE(d.isButtonHeld(MouseButton::Left));
        EXPECT_TRUE(d.isWindow(game));
        EXPECT_TRUE(d.isVisible(game));
        EXPECT_EQ(d.windowRect(game), (Rect{10, 20, 610, 520}));
        // Asked again in the same look: answered without the server.
        const std::uint64_t trips = d.roundTrips();
        EXPECT_FALSE(d.isButtonHeld(MouseButton::Left));
        EXPECT_TRUE(d.isWindow(game));
        EXPECT_TRUE(d.isVisible(game));
        EXPECT_EQ(d.windowRect(game), (Rect{10, 20, 610, 520}));
        EXPECT_EQ(d.roundTrips(), trips);
    }
    {
        // The button mapping is kept from the look before: only the pointer is asked.
        const DesktopLook look(d);
        const std::uint64_t trips = d.roundTrips();
        EXPECT_FALSE(d.isButtonHeld(MouseButton::Left));
        EXPECT_EQ(d.roundTrips() - trips, 1u);
    }

    // Another program moves and resizes the window between two looks.
    XMoveResizeWindow(other, game, 40, 60, 500, 400);
    XSync(other, False);
    {
        const DesktopLook look(d);
        EXPECT_EQ(d.windowRect(game), (Rect{40, 60, 540, 460}));
        // What the layer changes itself shows in the same look.
        ASSERT_TRUE(d.resizeWindow(game, 300, 200));
        EXPECT_EQ(d.windowRect(game), (Rect{40, 60, 340, 260}));
        ASSERT_TRUE(d.moveWindow(game, {5, 7}));
        EXPECT_EQ(d.windowRect(game), (Rect{5, 7, 305, 207}));
        EXPECT_EQ(d.windowAtPoint({100, 100}), game);

        // A wait within the look (a click's pause, the window's events pumped) lets another
        // program change the window: the next question after it asks the server again.
        XMoveWindow(other, game, 70, 80);
        XSync(other, False);
        EXPECT_EQ(d.windowRect(game), (Rect{5, 7, 305, 207}));
        d.sleep(1);
        EXPECT_EQ(d.windowRect(game), (Rect{70, 80, 370, 280}));
        XMoveWindow(other, game, 5, 7);
        XSync(other, False);
        d.setPumpHook([] {});
        d.pumpMessages();
        EXPECT_EQ(d.windowRect(game), (Rect{5, 7, 305, 207}));
    }

    // Hidden, then gone, each between two looks.
    scene.client->withdraw(game);
    {
        const DesktopLook look(d);
        EXPECT_TRUE(d.isWindow(game));
        EXPECT_FALSE(d.isVisible(game));
        EXPECT_EQ(d.windowAtPoint({100, 100}), d.desktopWindow());
    }
    scene.client->destroy(game);
    {
        const DesktopLook look(d);
        EXPECT_FALSE(d.isWindow(game));
        EXPECT_EQ(d.windowRect(game), (Rect{}));
    }
}

TEST(Looks, TheKeptButtonMappingAndWindowManagerCheckFollowTheirChanges) {
    Scene scene;
    ASSERT_TRUE(scene.start());
    X11Desktop& d = *scene.desktop;
    Display* other = scene.client->display();
    const Window a = scene.create("a", {0, 0, 500, 450});
    const Window b = scene.create("b", {50, 50, 550, 500});
    ASSERT_TRUE(a != None && b != None);

    // The mapping is kept from look to look until the server says it changed.
    for (const bool swapped : {false, true, false}) {
        scene.client->setButtonsSwapped(swapped);
        const DesktopLook look(d);
        EXPECT_EQ(d.buttonsSwapped(), swapped);
    }

    const Window root = DefaultRootWindow(other);
    const Atom checkAtom = scene.client->atom("_NET_SUPPORTING_WM_CHECK");
    const Atom stackingAtom = scene.client->atom("_NET_CLIENT_LIST_STACKING");
    const auto setWindows = [&](Window on, Atom property, std::vector<unsigned long> windows) {
        XChangeProperty(other, on, property, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(windows.data()),
                        static_cast<int>(windows.size()));
        XSync(other, False);
    };
    // Without a window manager the top-level windows are the root's children, even where an
    // ended one left its stacking list behind.
    setWindows(root, stackingAtom, {b, a});
    {
        const DesktopLook look(d);
        EXPECT_EQ(d.topLevelWindows(), (std::vector<WindowId>{b, a}));
    }
    // A program that announces itself as the window manager: the list counts now.
    const Window check = XCreateSimpleWindow(other, root, 0, 0, 1, 1, 0, 0, 0);
    setWindows(check, checkAtom, {check});
    setWindows(root, checkAtom, {check});
    {
        const DesktopLook look(d);
        // Its list, front first: a is on top by its word.
        EXPECT_EQ(d.topLevelWindows(), (std::vector<WindowId>{a, b}));
    }
    // It ends: its check window goes, the property stays behind.
    XDestroyWindow(other, check);
    XSync(other, False);
    {
        const DesktopLook look(d);
        EXPECT_EQ(d.topLevelWindows(), (std::vector<WindowId>{b, a}));
    }
}

} // namespace
} // namespace spw

// The Win32 desktop against real windows (under Wine on Xvfb in scripts/test, no window manager, no
// virtual desktop): windows of the test's own, listed, read, moved, grabbed and clicked through the
// layer, as the X11 layer's tests do on X.

#include "platform/win32/Win32Desktop.h"
#include "locate/BrowserUpkeep.h"
#include "play/MouseInput.h"
#include "tests/platform/win32/TestWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace spw {
namespace {

using test::pumpFor;
using test::pumpUntil;
using test::TestWindow;

class Win32DesktopTest : public testing::Test {
protected:
    void SetUp() override {
        m_desktop = openWin32Desktop({.messageBoxes = false});
        setDesktop(m_desktop.get());
    }
    void TearDown() override {
        m_desktop->releaseHeldInput();
        setDesktop(nullptr);
    }
    Win32Desktop& d() { return *m_desktop; }

    // A unique title for a window of this test.
    static std::string title(const char* name) {
        return std::string("spinwright test ") + name + " " + std::to_string(GetCurrentProcessId());
    }

    // A left click at the screen point through the layer; pumps until the window saw the release.
    void clickAt(Point at, TestWindow& window) {
        MoveMouseTo(at.x, at.y);
        d().sendMouseButton(MouseButton::Left, true);
        d().sendMouseButton(MouseButton::Left, false);
        pumpUntil([&] {
            return std::any_of(
                window.received().begin(), window.received().end(),
                [](const test::ReceivedMessage& m) { return m.message == WM_LBUTTONUP; });
        });
    }

    std::unique_ptr<Win32Desktop> m_desktop;
};

std::size_t positionOf(const std::vector<WindowId>& list, WindowId window) {
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), window) - list.begin());
}

TEST_F(Win32DesktopTest, WindowsAreListedFrontToBackAndReadAsCreated) {
    TestWindow back(title("back"), {100, 100, 400, 300});
    TestWindow front(title("front"), {150, 150, 450, 350});
    ASSERT_TRUE(d().bringToFront(back.id()));
    ASSERT_TRUE(d().bringToFront(front.id()));
    EXPECT_EQ(d().foregroundWindow(), front.id());
    EXPECT_FALSE(d().frontRefused());

    const std::vector<WindowId> list = d().topLevelWindows();
    ASSERT_LT(positionOf(list, front.id()), positionOf(list, back.id()));
    ASSERT_LT(positionOf(list, back.id()), list.size());

    EXPECT_EQ(d().windowTitle(front.id()), title("front"));
    EXPECT_EQ(d().windowClass(front.id()), "SpinwrightTestWindow");
    EXPECT_EQ(d().windowRect(back.id()), (Rect{100, 100, 400, 300}));
    EXPECT_TRUE(d().isVisible(back.id()));
    EXPECT_FALSE(d().isMinimised(back.id()));
    EXPECT_EQ(d().parent(back.id()), d().desktopWindow());
    EXPECT_EQ(d().parent(d().desktopWindow()), 0u);
    EXPECT_EQ(d().findTopLevelWindow("SpinwrightTestWindow", title("back")), back.id());
    EXPECT_EQ(d().findTopLevelWindow("", title("front")), front.id());
    EXPECT_EQ(d().findTopLevelWindow("SpinwrightTestWindow", title("none")), 0u);

    // The front window covers the back one where they overlap; a child is found under its point.
    EXPECT_EQ(d().windowAtPoint({120, 120}), back.id());
    EXPECT_EQ(d().windowAtPoint({200, 200}), front.id());
    const HWND child = front.addChild();
    const auto childId = static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(child));
    EXPECT_EQ(d().windowAtPoint({200, 160}), childId);
    EXPECT_EQ(d().parent(childId), front.id());
    EXPECT_EQ(d().descendants(front.id()), std::vector<WindowId>{childId});

    // And the order follows the foreground.
    ASSERT_TRUE(d().bringToFront(back.id()));
    const std::vector<WindowId> after = d().topLevelWindows();
    EXPECT_LT(positionOf(after, back.id()), positionOf(after, front.id()));
}

TEST_F(Win32DesktopTest, MovedAndResizedWindowsAnswerTheirNewRectangle) {
    TestWindow window(title("moved"), {50, 60, 250, 210});
    ASSERT_TRUE(d().moveWindow(window.id(), {300, 320}));
    ASSERT_TRUE(d().resizeWindow(window.id(), 240, 130));
    pumpFor(20);
    EXPECT_EQ(d().windowRect(window.id()), (Rect{300, 320, 540, 450}));
}

TEST_F(Win32DesktopTest, GrabsReadExactColoursEdgesIncludedAndBlackOffTheScreen) {
    TestWindow window(title("colours"), {0, 0, 200, 100});
    ASSERT_TRUE(d().bringToFront(window.id()));
    pumpFor(100);
    Image grab;
    ASSERT_TRUE(d().grabScreen({0, 0, 199, 99}, grab));
    ASSERT_EQ(grab.width(), 200);
    ASSERT_EQ(grab.height(), 100);
    struct Case {
        Point at;
        int quarter;
    };
    // The corners of every quarter, the screen's own corner among them.
    const Case cases[] = {{{0, 0}, 0},  {{99, 49}, 0}, {{100, 0}, 1},  {{199, 49}, 1},
                          {{0, 50}, 2}, {{99, 99}, 2}, {{100, 50}, 3}, {{199, 99}, 3}};
    for (const Case& c : cases) {
        const COLORREF expected = test::QuarterColours[c.quarter];
        EXPECT_EQ(grab.pixel(c.at.x, c.at.y),
                  makePixel(GetRValue(expected), GetGValue(expected), GetBValue(expected)))
            << c.at.x << "," << c.at.y;
    }

    // Half of this rectangle lies left of and above the screen.
    ASSERT_TRUE(d().grabScreen({-10, -10, 9, 9}, grab));
    EXPECT_EQ(grab.pixel(0, 0), Pixel{0});
    EXPECT_EQ(grab.pixel(9, 9), Pixel{0});
    EXPECT_EQ(grab.pixel(10, 10), makePixel(200, 30, 40));
    // Wholly off the screen: all black, and still a grab of the rectangle's size.
    const Size screen = d().screenSize();
    ASSERT_TRUE(d().grabScreen({screen.width, 0, screen.width + 4, 4}, grab));
    EXPECT_EQ(grab.width(), 5);
    EXPECT_EQ(grab.pixel(4, 4), Pixel{0});
}

TEST_F(Win32DesktopTest, ClicksAndKeysReachTheWindowAtThePointsSent) {
    TestWindow window(title("input"), {200, 150, 500, 350});
    ASSERT_TRUE(d().bringToFront(window.id()));
    for (const Point at : {Point{200, 150}, Point{350, 250}, Point{499, 349}}) {
        window.clearReceived();
        clickAt(at, window);
        EXPECT_EQ(d().cursorPos(), at);
        ASSERT_EQ(window.received().size(), 2u) << at.x << "," << at.y;
        EXPECT_EQ(window.received()[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
        EXPECT_EQ(window.received()[0].client.x, at.x - 200);
        EXPECT_EQ(window.received()[0].client.y, at.y - 150);
    }
    EXPECT_EQ(d().pressesSent(), 3u);

    window.clearReceived();
    d().sendKey(Key::Control, true);
    d().sendKey(Key::Digit0, true);
    d().sendKey(Key::Digit0, false);
    d().sendKey(Key::Control, false);
    ASSERT_TRUE(pumpUntil([&] { return window.received().size() >= 4; }));
    EXPECT_EQ(window.received()[0].wParam, static_cast<WPARAM>(VK_CONTROL));
    EXPECT_EQ(window.received()[1].wParam, static_cast<WPARAM>('0'));
    EXPECT_EQ(window.received()[3].message, static_cast<UINT>(WM_KEYUP));

    d().setCursorPos({321, 234});
    EXPECT_EQ(d().cursorPos(), (Point{321, 234}));
    EXPECT_FALSE(d().buttonsSwapped());
}

TEST_F(Win32DesktopTest, TheHeldButtonIsReadAndReleasedWhenTheLayerGoes) {
    TestWindow window(title("held"), {100, 100, 300, 300});
    ASSERT_TRUE(d().bringToFront(window.id()));
    MoveMouseTo(200, 200);
    d().sendMouseButton(MouseButton::Left, true);
    pumpFor(50);
    EXPECT_TRUE(d().isButtonHeld(MouseButton::Left));
    EXPECT_FALSE(d().isButtonHeld(MouseButton::Right));
    // The layer lets go of what it pressed.
    d().releaseHeldInput();
    pumpFor(50);
    EXPECT_FALSE(d().isButtonHeld(MouseButton::Left));
}

TEST_F(Win32DesktopTest, TheGuardRefusesPressesOutsideTheGameOrOntoAnotherWindow) {
    TestWindow game(title("game"), {100, 100, 400, 400});
    TestWindow cover(title("cover"), {300, 300, 500, 500});
    ASSERT_TRUE(d().bringToFront(game.id()));
    ASSERT_TRUE(d().bringToFront(cover.id()));
    // A click of the program's, as ClickInRect plays it: the press through the guard, the
    // release only after a press.
    const auto click = [this](WindowId target) {
        if (d().pressButtonOn(target, MouseButton::Left))
            d().sendMouseButton(MouseButton::Left, false);
    };

    struct Case {
        const char* what;
        Point at;
        bool sent;
    };
    const Case cases[] = {
        {"inside the game", {150, 150}, true},
        {"the game's last pixel not covered", {399, 299}, true},
        {"a window in front of the game", {350, 350}, false},
        {"outside the game's rectangle", {450, 200}, false},
    };
    for (const Case& c : cases) {
        game.clearReceived();
        cover.clearReceived();
        const std::uint64_t refusedBefore = d().refusedClicks();
        MoveMouseTo(c.at.x, c.at.y);
        click(game.id());
        pumpFor(100);
        EXPECT_EQ(d().refusedClicks() - refusedBefore, c.sent ? 0u : 1u) << c.what;
        EXPECT_EQ(game.received().size(), c.sent ? 2u : 0u) << c.what;
        // Neither the press nor its release reaches the window in front.
        EXPECT_TRUE(cover.received().empty()) << c.what;
    }
    // A click meant for no window is refused too.
    game.clearReceived();
    MoveMouseTo(150, 150);
    click(0);
    pumpFor(50);
    EXPECT_TRUE(game.received().empty());
    EXPECT_EQ(d().refusedClicks(), 3u);
    EXPECT_EQ(d().pressesSent(), 2u);
}

TEST_F(Win32DesktopTest, MinimisedHiddenAndGoneWindowsSaySo) {
    TestWindow window(title("states"), {100, 100, 300, 300});
    ShowWindow(window.handle(), SW_MINIMIZE);
    pumpFor(50);
    EXPECT_TRUE(d().isMinimised(window.id()));
    // Bringing it to the front restores it.
    EXPECT_TRUE(d().bringToFront(window.id()));
    EXPECT_FALSE(d().isMinimised(window.id()));
    ShowWindow(window.handle(), SW_HIDE);
    pumpFor(50);
    EXPECT_FALSE(d().isVisible(window.id()));

    const WindowId gone = window.id();
    window.destroy();
    EXPECT_FALSE(d().isWindow(gone));
    EXPECT_EQ(d().windowRect(gone), Rect{});
    EXPECT_EQ(d().windowTitle(gone), "");
    EXPECT_EQ(d().windowClass(gone), "");
    EXPECT_EQ(d().parent(gone), 0u);
    EXPECT_TRUE(d().descendants(gone).empty());
    EXPECT_FALSE(d().bringToFront(gone));
    EXPECT_FALSE(d().resizeWindow(gone, 100, 100));
    EXPECT_FALSE(d().moveWindow(gone, {0, 0}));
    // A game window that went away takes no click.
    EXPECT_FALSE(d().pressButtonOn(gone, MouseButton::Left));
    EXPECT_EQ(d().refusedClicks(), 1u);
    EXPECT_EQ(d().pressesSent(), 0u);
}

TEST_F(Win32DesktopTest, BrowsersAreKnownByTheirWin32ClassesOnly) {
    // On X11 "Chromium" is what Chromium's WM_CLASS says; on Windows it is just a name.
    TestWindow chrome(title("chrome"), {100, 100, 300, 300}, "Chrome_WidgetWin_1");
    TestWindow firefox(title("firefox"), {100, 100, 300, 300}, "MozillaWindowClass");
    TestWindow impostor(title("impostor"), {100, 100, 300, 300}, "Chromium");
    EXPECT_EQ(d().windowClass(chrome.id()), "Chrome_WidgetWin_1");
    EXPECT_TRUE(IsZoomResettableBrowser(chrome.id()));
    EXPECT_TRUE(IsZoomResettableBrowser(firefox.id()));
    EXPECT_FALSE(IsZoomResettableBrowser(impostor.id()));
    EXPECT_FALSE(IsFittableBrowser(impostor.id()));
}

} // namespace
} // namespace spw

// Pointer, button and key input on a desktop with a window manager, as the windows of another
// connection receive it.

#include "tests/platform/x11/WindowManagerFixture.h"

#include "play/MouseInput.h"

#include <X11/keysym.h>

namespace spw {
namespace {

using test::waitUntil;
using test::WithWindowManager;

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

} // namespace
} // namespace spw

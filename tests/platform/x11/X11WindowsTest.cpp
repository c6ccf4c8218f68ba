// The X11 layer's windows on a desktop with a window manager, met through windows another
// connection makes.

#include "tests/platform/x11/WindowManagerFixture.h"

#include <X11/Xatom.h>

namespace spw {
namespace {

using test::TestWindow;
using test::waitUntil;
using test::WithWindowManager;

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
        TestWindow description;
        std::string expected;
    };
    const std::string tag = unique("title");
    std::vector<Case> cases = {
        {"UTF-8 _NET_WM_NAME", {}, "Grüße ☃ " + tag},
        {"ASCII", {}, "plain " + tag},
        {"Latin-1 WM_NAME only", {}, "café " + tag},
    };
    cases[0].description.title = cases[0].expected;
    cases[1].description.title = cases[1].expected;
    cases[2].description.latin1Title = "caf\xe9 " + tag;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.description.className = "SpwClass-" + std::string(c.name).substr(0, 5);
        c.description.rect = {120, 120, 420, 320};
        const Window w = m_client->create(c.description);
        ASSERT_NE(w, None);
        EXPECT_EQ(m_desktop->windowTitle(w), c.expected);
        EXPECT_EQ(m_desktop->windowClass(w), c.description.className);
        EXPECT_EQ(m_desktop->windowType(w), WindowType::Normal);
        EXPECT_EQ(m_desktop->findTopLevelWindow(c.description.className, c.expected), w);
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

// A window that draws its own frame with an invisible shadow around it (Chromium under a
// compositing window manager) is the part inside the shadow: measured, resized and moved so.
TEST_F(WithWindowManager, AClientDrawnShadowIsNotPartOfTheWindow) {
    const Window w = create({100, 100, 500, 400});
    ASSERT_NE(w, None);
    const Rect plain = m_desktop->windowRect(w);
    const unsigned long shadow[4] = {16, 16, 10, 32}; // left, right, top, bottom
    XChangeProperty(m_client->display(), w, m_client->atom("_GTK_FRAME_EXTENTS"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(shadow), 4);
    XSync(m_client->display(), False);
    EXPECT_EQ(m_desktop->windowRect(w),
              (Rect{plain.left + 16, plain.top + 10, plain.right - 16, plain.bottom - 32}));

    ASSERT_TRUE(m_desktop->resizeWindow(w, 640, 480));
    ASSERT_TRUE(m_desktop->moveWindow(w, {50, 60}));
    EXPECT_EQ(m_desktop->windowRect(w), (Rect{50, 60, 690, 540}));
    // Measured independently: the window manager's frame holds the shadow too.
    const Rect frame = m_client->frameRect(w);
    EXPECT_EQ(frame, (Rect{50 - 16, 60 - 10, 690 + 16, 540 + 32}));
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
    // process with an X error, and none reaches the error handler a toolkit may have installed.
    m_client->destroy(w);
    static int toolkitErrors = 0;
    const XErrorHandler toolkit = [](Display*, XErrorEvent*) { return ++toolkitErrors, 0; };
    const XErrorHandler before = XSetErrorHandler(toolkit);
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
    EXPECT_EQ(toolkitErrors, 0);
    EXPECT_EQ(XSetErrorHandler(before), toolkit) << "the toolkit's handler stays in place";
    EXPECT_TRUE(waitUntil([&] { return stackingOf({w}).empty(); }));
    EXPECT_FALSE(m_desktop->connectionLost());
    EXPECT_TRUE(m_desktop->isWindow(m_desktop->desktopWindow()));
}

} // namespace
} // namespace spw

// Screen grabs on a desktop with a window manager: pictures of windows another connection makes.

#include "tests/platform/x11/WindowManagerFixture.h"

#include "tests/support/Pictures.h"

namespace spw {
namespace {

using test::WithWindowManager;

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

} // namespace
} // namespace spw

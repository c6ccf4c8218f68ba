#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

namespace spw {
namespace {

SimDesktop::WindowDescription window(const char* title, Rect rect, Pixel colour) {
    SimDesktop::WindowDescription description;
    description.title = title;
    description.className = "Test";
    description.rect = rect;
    description.picture = Image::trueColour(rect.width(), rect.height(), colour);
    return description;
}

TEST(SimDesktop, ComposesWindowsInZOrderAndAnswersTheWindowAtAPoint) {
    SimDesktop d({100, 80}, makePixel(1, 1, 1));
    const WindowId back = d.addWindow(window("back", {0, 0, 50, 50}, makePixel(255, 0, 0)));
    const WindowId front = d.addWindow(window("front", {40, 40, 90, 70}, makePixel(0, 255, 0)));
    EXPECT_EQ(d.topLevelWindows(), (std::vector<WindowId>{front, back}));

    Image grab;
    ASSERT_TRUE(d.grabScreen({35, 35, 99, 79}, grab));
    EXPECT_EQ(grab.pixel(0, 0), makePixel(255, 0, 0));
    EXPECT_EQ(grab.pixel(10, 10), makePixel(0, 255, 0)); // (45, 45): the overlap shows the front
    EXPECT_EQ(grab.pixel(64, 44), makePixel(1, 1, 1));
    EXPECT_EQ(d.windowAtPoint({45, 45}), front);

    d.raise(back);
    EXPECT_EQ(d.windowAtPoint({45, 45}), back);
    d.setMinimised(back, true);
    EXPECT_EQ(d.windowAtPoint({45, 45}), front);
    EXPECT_EQ(d.windowAtPoint({95, 5}), SimDesktop::DesktopId);
}

TEST(SimDesktop, ChildWindowsAreFoundUnderTheirParent) {
    SimDesktop d;
    const WindowId top = d.addWindow(window("top", {0, 0, 500, 500}, 0));
    SimDesktop::WindowDescription child = window("page", {10, 10, 100, 100}, 0);
    child.parent = top;
    child.picture = Image();
    const WindowId page = d.addWindow(child);
    EXPECT_EQ(d.parent(page), top);
    EXPECT_EQ(d.parent(top), d.desktopWindow());
    EXPECT_EQ(d.descendants(top), std::vector<WindowId>{page});
    EXPECT_EQ(d.windowAtPoint({20, 20}), page);
    d.destroyWindow(top);
    EXPECT_FALSE(d.isWindow(page));
    EXPECT_EQ(d.windowRect(top), Rect{});
}

TEST(SimDesktop, AbsoluteMovesMapBackToTheExactPixel) {
    SimDesktop d({1920, 1080});
    for (const Point p : {Point{0, 0}, Point{960, 540}, Point{1919, 1079}, Point{1, 1077}}) {
        const int nx = static_cast<int>(65535.0 / 1919 * p.x);
        const int ny = static_cast<int>(65535.0 / 1079 * p.y);
        d.sendMouseMove(nx, ny);
        EXPECT_EQ(d.cursorPos(), p);
    }
}

TEST(SimDesktop, LogsClicksWithTheWindowThatReceivedThem) {
    SimDesktop d({200, 200});
    const WindowId w = d.addWindow(window("w", {10, 10, 60, 60}, 0));
    d.setCursorPos({20, 20});
    d.sendMouseButton(MouseButton::Left, true);
    EXPECT_TRUE(d.isButtonHeld(MouseButton::Left));
    d.setCursorPos({100, 100});
    d.sendMouseButton(MouseButton::Left, false);
    ASSERT_EQ(d.inputLog().size(), 2u);
    EXPECT_EQ(d.inputLog()[0].window, w);
    EXPECT_EQ(d.inputLog()[1].window, 0u);
    EXPECT_FALSE(d.isButtonHeld(MouseButton::Left));
}

TEST(SimDesktop, SleepAdvancesTheClockAndCallsTheHook) {
    SimDesktop d;
    d.setTick(0xFFFFFFF0u);
    std::uint32_t slept = 0;
    d.setSleepHook([&](std::uint32_t ms) { slept += ms; });
    d.sleep(0x20);
    EXPECT_EQ(d.tickCount(), 0x10u);
    EXPECT_EQ(slept, 0x20u);
}

} // namespace
} // namespace spw

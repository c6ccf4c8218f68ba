#include "vision/Capture.h"

#include "platform/sim/SimDesktop.h"
#include "resources/ResourceStore.h"
#include "tests/support/Pictures.h"
#include "vision/TemplateMatch.h"

#include <gtest/gtest.h>

namespace spw {
namespace {

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDesktop(&sim);
        SimDesktop::WindowDescription description;
        description.title = "game";
        description.className = "Browser";
        description.rect = {100, 50, 420, 290};
        description.picture = test::noise(320, 240);
        game = sim.addWindow(description);
    }
    void TearDown() override {
        clearWindowSnapshot();
        ResourceStore::clearRegistered();
        setDesktop(nullptr);
    }
    SimDesktop sim{{800, 600}};
    WindowId game = 0;
};

TEST_F(CaptureTest, SnapshotIsOnePixelLargerThanTheWindowAndCapturesCropIt) {
    RefreshWindowSnapshot(game);
    EXPECT_EQ(windowSnapshot().size(), (Size{321, 241}));
    const Image picture = sim.description(game).picture;
    EXPECT_EQ(CaptureArea(game, {10, 20, 29, 39}), picture.crop({10, 20, 29, 39}));

    // Between two refreshes every capture sees the same picture, whatever the screen does.
    const Image before = CaptureArea(game, {0, 0, 50, 50});
    sim.setPicture(game, Image::trueColour(320, 240, makePixel(9, 9, 9)));
    EXPECT_EQ(CaptureArea(game, {0, 0, 50, 50}), before);
    RefreshWindowSnapshot(game);
    EXPECT_NE(CaptureArea(game, {0, 0, 50, 50}), before);
}

TEST_F(CaptureTest, DesktopCapturesReadTheScreenAndCropsBeyondTheSnapshotReadBlack) {
    Image grab;
    EXPECT_TRUE(CaptureScreenArea({100, 50, 104, 54}, grab));
    EXPECT_EQ(grab, sim.description(game).picture.crop({0, 0, 4, 4}));
    EXPECT_EQ(CaptureArea(sim.desktopWindow(), {100, 50, 104, 54}), grab);

    RefreshWindowSnapshot(game);
    const Image beyond = CaptureArea(game, {318, 238, 330, 250});
    EXPECT_EQ(beyond.pixel(12, 12), 0u);
    sim.setGrabFails(true);
    EXPECT_FALSE(CaptureScreenArea({0, 0, 9, 9}, grab));
    EXPECT_EQ(grab, Image::trueColour(10, 10));
}

TEST_F(CaptureTest, FindResourceOnScreenAnswersInWindowCoordinates) {
    // The template sits with its centre at (12, 7) of the capture of (40, 60, 200, 120).
    Image picture = test::noise(320, 240, 7);
    const Image tmpl = test::noise(9, 5, 99);
    test::paste(picture, tmpl, 40 + 12 - 4, 60 + 7 - 2);
    sim.setPicture(game, picture);
    ResourceStore::registerBitmap(500, tmpl);
    RefreshWindowSnapshot(game);

    Point found{-7, -7};
    ASSERT_TRUE(FindResourceOnScreen(game, 500, {40, 60, 200, 120}, found));
    EXPECT_EQ(found, (Point{52, 67}));
    Point untouched{-7, -7};
    EXPECT_FALSE(FindResourceOnScreen(game, 501, {40, 60, 200, 120}, untouched));
    EXPECT_FALSE(FindResourceOnScreen(game, 500, {0, 0, 30, 30}, untouched));
    EXPECT_EQ(untouched, (Point{-7, -7}));
    ASSERT_TRUE(FindResourceInBitmap(picture, 500, found));
    EXPECT_EQ(found, (Point{52, 67}));
}

} // namespace
} // namespace spw

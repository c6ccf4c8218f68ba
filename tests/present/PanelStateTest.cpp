#include "present/PanelState.h"

#include "platform/sim/SimDesktop.h"
#include "settings/Settings.h"
#include "tests/app/FakeGame.h"

#include <gtest/gtest.h>

#include <vector>

namespace spw::test {
namespace {

// A panel surface that records what the state asks to be repainted.
struct RecordingSurface : PanelSurface {
    Size size{212, 179};
    int whole = 0;
    std::vector<PanelRegion> parts;
    Size panelSize() const override { return size; }
    void repaintPanel() override { ++whole; }
    void repaintPanel(const PanelRegion& part) override { parts.push_back(part); }
};

class PanelStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDesktop(&sim);
        settings() = defaultSettings();
    }
    void TearDown() override { setDesktop(nullptr); }

    PanelState::Paint paintWhole() {
        return panel.paint(PanelRegion(Rect{0, 0, surface.size.width, surface.size.height}));
    }
    // The marker's rectangle for a point (the marker bitmap is 23 pixels square).
    static Rect markerAt(Point p) { return {p.x - 12, p.y - 12, p.x + 11, p.y + 11}; }

    SimDesktop sim;
    FakeGame game;
    RecordingSurface surface;
    PanelState panel{game, surface};
};

TEST_F(PanelStateTest, WhichPictureIsShown) {
    game.snapshots[5] = Image::trueColour(4, 4, 0x123456);
    game.snapshots[13] = Image::trueColour(4, 4, 0x654321);
    game.area = Image::trueColour(300, 100, 0x00ff00);
    game.region = {10, 20, 309, 119};

    struct Case {
        std::string actions;
        int source;
        const Image* image;
        Point at;
        Size size;
    };
    const Case cases[] = {
        {"", PanelState::BackgroundOnly, nullptr, {0, 0}, {}},
        // The first offered spot in spot order, whatever else is offered.
        {offering({13, 5}), 5, &game.snapshots[5], {60, 80}, {}},
        {offering({13}), 13, &game.snapshots[13], {60, 61}, {}},
        {offering({7}), 7, nullptr, {60, 80}, {}},
        // No spot offered: the searched area, each side within the panel's limits.
        {blankActions(), PanelState::Thumbnail, &game.area, {1, 6}, {210, 100}},
    };
    for (const Case& c : cases) {
        panel.setActionString(c.actions);
        const PanelState::Paint paint = paintWhole();
        EXPECT_EQ(paint.picture.source, c.source) << c.actions;
        EXPECT_EQ(paint.picture.image, c.image) << c.actions;
        EXPECT_EQ(paint.picture.at, c.at) << c.actions;
        EXPECT_EQ(paint.picture.size, c.size) << c.actions;
    }
}

TEST_F(PanelStateTest, MarkersForEachKindOfAnswer) {
    // A 420 x 320 area is shown at half its size from (1, 6).
    game.region = {100, 50, 519, 369};
    game.chosen.point0 = {300, 250};
    game.chosen.point1 = {100, 50};
    struct Case {
        ActionList answer;
        Point first;
        Point second;
    };
    const Case cases[] = {
        {{13}, {60, 61}, {-1, -1}}, {{0}, {60, 60}, {-1, -1}},
        {{7}, {60, 80}, {-1, -1}},  {{ACTION_CHOSEN_POINTS}, {101, 106}, {1, 6}},
        {{}, {-1, -1}, {-1, -1}},
    };
    for (const Case& c : cases) {
        panel.showActions(c.answer);
        EXPECT_EQ(panel.markerPoints()[0], c.first);
        EXPECT_EQ(panel.markerPoints()[1], c.second);
    }
    // Without a recorded area there is no thumbnail to point into.
    game.region = {0, 0, -1, -1};
    panel.showActions({ACTION_CHOSEN_POINTS});
    EXPECT_EQ(panel.markerPoints()[0], (Point{-1, -1}));
}

TEST_F(PanelStateTest, MarkersBlinkAndGoOnTheSeventhPaintWithAlwaysHintAndShowOnceWithout) {
    for (const bool alwaysHint : {true, false}) {
        settings().alwaysHint = alwaysHint;
        panel.setActionString(offering({13}));
        panel.showActions({13});
        std::vector<bool> drawn;
        for (int k = 0; k < 9; ++k) {
            const PanelState::Paint paint = paintWhole();
            drawn.push_back(!paint.markers.empty());
            if (!paint.markers.empty()) {
                EXPECT_EQ(paint.markers[0], (Point{48, 49}));
            }
        }
        const std::vector<bool> expected =
            alwaysHint
                ? std::vector<bool>{true, false, true, false, true, false, true, false, false}
                : std::vector<bool>{true, false, false, false, false, false, false, false, false};
        EXPECT_EQ(drawn, expected) << "always hint " << alwaysHint;
    }
}

TEST_F(PanelStateTest, OnlyWhatCanChangeIsAskedToBeRepainted) {
    settings().alwaysHint = true;
    panel.setActionString(offering({13}));
    EXPECT_EQ(surface.whole, 1);
    paintWhole();

    // The same picture without markers: nothing to repaint.
    panel.setActionString(offering({13}));
    EXPECT_EQ(surface.whole, 1);
    EXPECT_TRUE(surface.parts.empty());

    // Markers over the same picture: only around them.
    panel.showActions({13});
    ASSERT_EQ(surface.parts.size(), 1u);
    EXPECT_EQ(surface.parts[0].rects(), std::vector<Rect>{markerAt({60, 61})});
    paintWhole();

    // A new picture: all of it.
    panel.setActionString(offering({5}));
    EXPECT_EQ(surface.whole, 2);
}

TEST_F(PanelStateTest, APartialPaintLeavesTheRestToTheNextRepaint) {
    panel.setActionString(offering({13}));
    // The first paint of the picture reaches only the panel's left half.
    panel.paint(PanelRegion(Rect{0, 0, 106, 179}));
    surface.parts.clear();
    panel.setActionString(offering({13}));
    ASSERT_EQ(surface.parts.size(), 1u);
    EXPECT_EQ(surface.parts[0].area(), 106LL * 179);
    EXPECT_TRUE(surface.parts[0].contains({106, 0}));
    EXPECT_FALSE(surface.parts[0].contains({105, 0}));
    // Once painted whole, nothing is left.
    paintWhole();
    surface.parts.clear();
    panel.setActionString(offering({13}));
    EXPECT_TRUE(surface.parts.empty());
}

TEST(PanelRegionTest, AddSubtractAndIntersectCoverTheRightPixels) {
    // Each operation against a pixel grid: the region covers exactly the pixels set there.
    constexpr int N = 24;
    bool grid[N][N] = {};
    const auto paint = [&](const Rect& r, bool on) {
        for (int y = std::max(0, r.top); y < std::min(N, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(N, r.right); ++x)
                grid[y][x] = on;
    };
    PanelRegion region;
    region.add({2, 2, 10, 10});
    paint({2, 2, 10, 10}, true);
    region.add({6, 6, 16, 12});
    paint({6, 6, 16, 12}, true);
    region.add({3, 3, 5, 5}); // inside: nothing new
    region.subtract({4, 0, 8, 24});
    paint({4, 0, 8, 24}, false);
    PanelRegion other({12, 0, 14, 24});
    region.add(other);
    paint({12, 0, 14, 24}, true);
    region.intersect({0, 1, 15, 20});
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (!(y >= 1 && y < 20 && x < 15))
                grid[y][x] = false;

    long long count = 0;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            count += grid[y][x];
            EXPECT_EQ(region.contains({x, y}), grid[y][x]) << x << "," << y;
        }
    // Disjoint rectangles: the area counts each pixel once.
    EXPECT_EQ(region.area(), count);
}

} // namespace
} // namespace spw::test

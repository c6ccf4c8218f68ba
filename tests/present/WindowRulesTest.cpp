#include "present/WindowRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace spw::test {
namespace {

TEST(WindowRulesTest, HighResolutionSizingRule) {
    struct Case {
        int dpi;
        std::optional<Size> outer;
    };
    const Case cases[] = {
        {72, std::nullopt},    {96, std::nullopt},    {97, Size{233, 387}},
        {120, Size{233, 387}}, {144, Size{233, 396}}, {192, Size{233, 455}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(highResolutionWindowSize(c.dpi, SkinSize), c.outer) << c.dpi;
}

TEST(WindowRulesTest, TheTrayMenuGoesWithItsCornerAtThePointerWithinTheScreen) {
    const Rect screen{0, 0, 1024, 768};
    const Size menu{100, 50};
    struct Case {
        Point cursor;
        Point place;
    };
    const Case cases[] = {
        {{500, 400}, {401, 351}},
        {{50, 20}, {0, 0}},
        {{1023, 767}, {924, 718}},
        {{2000, 2000}, {924, 718}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trayMenuPlace(c.cursor, menu, screen), c.place) << c.cursor.x;
    // A screen that does not start at the origin.
    EXPECT_EQ(trayMenuPlace({1030, 10}, menu, Rect{1024, 0, 2048, 768}), (Point{1024, 0}));
}

TEST(WindowRulesTest, TwoActivationsWithinTheIntervalAreADoubleClick) {
    TrayActivations activations;
    EXPECT_FALSE(activations.isDoubleClick(100, 400));
    EXPECT_TRUE(activations.isDoubleClick(500, 400));
    // The pair is over: the next activation starts a new one.
    EXPECT_FALSE(activations.isDoubleClick(600, 400));
    EXPECT_FALSE(activations.isDoubleClick(1100, 400));
    EXPECT_TRUE(activations.isDoubleClick(1200, 400));
}

} // namespace
} // namespace spw::test

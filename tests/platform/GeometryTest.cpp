// Rectangle arithmetic on Rect: moving, the two edge conventions of point-in-rectangle, the centre.

#include "platform/Geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace spw {
namespace {

TEST(Rect, TranslatedMovesEveryEdge) {
    const Rect r{10, 20, 30, 45};
    EXPECT_EQ(r.translated(5, -7), (Rect{15, 13, 35, 38}));
    EXPECT_EQ(r.translated(Point{-10, -20}), (Rect{0, 0, 20, 25}));
    EXPECT_EQ(r.translated(0, 0), r);
    // Offsets relative to an origin become window coordinates.
    EXPECT_EQ((Rect{-25, -25, 25, 25}).translated(Point{400, 300}), (Rect{375, 275, 425, 325}));
}

// A window's rectangle leaves its right and bottom edges out; a capture's includes them.
TEST(Rect, ContainsLeavesTheRightAndBottomEdgesOutContainsInclusiveKeepsThem) {
    const Rect r{10, 20, 30, 40};
    struct Case {
        Point p;
        bool inside;    // contains
        bool inclusive; // containsInclusive
    };
    const Case cases[] = {
        {{10, 20}, true, true},   // top-left corner
        {{20, 30}, true, true},   // middle
        {{29, 39}, true, true},   // last pixel inside both ways
        {{30, 30}, false, true},  // on the right edge
        {{20, 40}, false, true},  // on the bottom edge
        {{30, 40}, false, true},  // bottom-right corner
        {{31, 30}, false, false}, // past the right edge
        {{20, 41}, false, false}, // past the bottom edge
        {{9, 30}, false, false},  // left of the left edge
        {{20, 19}, false, false}, // above the top edge
        {{-20, -30}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(r.containsInclusive(c.p), c.inclusive) << c.p.x << "," << c.p.y;
    }
    // An empty rectangle holds nothing; inclusive, a one-pixel one holds its pixel.
    EXPECT_FALSE((Rect{5, 5, 5, 5}).contains({5, 5}));
    EXPECT_TRUE((Rect{5, 5, 5, 5}).containsInclusive({5, 5}));
}

TEST(Rect, CentreIsTheMiddlePixelOfTheInclusiveRectangle) {
    struct Case {
        Rect r;
        Point centre;
    };
    const Case cases[] = {
        {{85, 193, 91, 199}, {88, 196}}, // seven pixels a side
        {{0, 0, 9, 9}, {5, 5}},          // ten pixels a side: the right one of the middle two
        {{0, 0, 0, 0}, {0, 0}},
        {{-5, -5, -2, -2}, {-3, -3}},                   // division toward zero
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0}}, // no overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.r.centre(), c.centre)
            << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
}

} // namespace
} // namespace spw

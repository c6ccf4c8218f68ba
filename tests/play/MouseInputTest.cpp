#include "play/MouseInput.h"

#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace spw {
namespace {

using Event = SimDesktop::InputEvent;

class MouseInputTest : public ::testing::Test {
protected:
    MouseInputTest() : desk({1920, 1080}) {
        SimDesktop::WindowDescription description;
        description.title = "game";
        description.className = "Test";
        description.rect = {100, 200, 500, 600};
        game = desk.addWindow(description);
        setDesktop(&desk);
    }
    ~MouseInputTest() override { setDesktop(nullptr); }

    std::vector<Event> buttonEvents() const {
        std::vector<Event> out;
        for (const Event& e : desk.inputLog())
            if (e.kind == Event::Kind::Button)
                out.push_back(e);
        return out;
    }

    SimDesktop desk;
    WindowId game = 0;
};

TEST_F(MouseInputTest, ClickInRectPressesInsideTheRectangleAndPutsTheCursorBack) {
    const Point home{7, 9};
    std::set<int> xs, ys, holds;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        seedRandom(seed);
        desk.setCursorPos(home);
        desk.clearInputLog();
        ASSERT_TRUE(ClickInRect(game, {10, 20, 16, 26}, 0, true, 250, 100));

        const auto& log = desk.inputLog();
        ASSERT_EQ(log.size(), 4u);
        ASSERT_EQ(log[0].kind, Event::Kind::Move);
        ASSERT_EQ(log[1].kind, Event::Kind::Button);
        ASSERT_EQ(log[2].kind, Event::Kind::Button);
        ASSERT_EQ(log[3].kind, Event::Kind::Move);
        EXPECT_TRUE(log[1].down);
        EXPECT_FALSE(log[2].down);
        EXPECT_EQ(log[1].button, MouseButton::Left);
        EXPECT_EQ(log[2].button, MouseButton::Left);
        EXPECT_EQ(log[1].window, game);

        // Down and up at the same screen pixel: the click point in window coordinates plus the
        // window's corner.
        const Point at = log[1].cursor;
        EXPECT_EQ(log[2].cursor, at);
        xs.insert(at.x - 100);
        ys.insert(at.y - 200);

        EXPECT_EQ(log[1].tick - log[0].tick, 100u) << "the wait before the press";
        holds.insert(static_cast<int>(log[2].tick - log[1].tick));
        EXPECT_EQ(log[3].tick - log[2].tick, 250u) << "the wait before the cursor goes back";
        EXPECT_EQ(log[3].cursor, home);
        EXPECT_EQ(desk.cursorPos(), home);
    }
    // Every pixel of [left, right - 1] x [top, bottom - 1] is reached, none beyond.
    EXPECT_EQ(xs, (std::set<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(ys, (std::set<int>{20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(holds, (std::set<int>{8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST_F(MouseInputTest, ClickInRectWithoutRestoreLeavesTheCursorOnTheClick) {
    desk.setCursorPos({7, 9});
    ASSERT_TRUE(ClickInRect(game, {40, 50, 41, 51}, 0, false, 250, 0));
    ASSERT_EQ(desk.inputLog().size(), 3u);
    EXPECT_EQ(desk.cursorPos(), (Point{140, 250}));
    // No wait after the release when the cursor stays.
    EXPECT_EQ(desk.tickCount(), desk.inputLog()[2].tick);
}

TEST_F(MouseInputTest, ClickInRectSendsThePhysicalButtonAfterTheSwapRule) {
    struct Case {
        bool swapped;
        int code;
        MouseButton expected;
    };
    const Case cases[] = {
        {false, 0, MouseButton::Left},   {false, 1, MouseButton::Right},
        {false, 2, MouseButton::Middle}, {true, 0, MouseButton::Right},
        {true, 1, MouseButton::Left},    {true, 2, MouseButton::Middle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("swapped " + std::to_string(c.swapped) + ", code " + std::to_string(c.code));
        desk.setButtonsSwapped(c.swapped);
        desk.clearInputLog();
        ASSERT_TRUE(ClickInRect(game, {10, 10, 20, 20}, c.code, true, 0, 0));
        const auto buttons = buttonEvents();
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0].button, c.expected);
        EXPECT_EQ(buttons[1].button, c.expected);
    }
}

TEST_F(MouseInputTest, ClickInRectSendsNothingForAGoneWindowOrAnUnknownButton) {
    const std::uint32_t before = desk.tickCount();
    EXPECT_FALSE(ClickInRect(game, {10, 10, 20, 20}, 3, true, 100, 100));
    EXPECT_FALSE(ClickInRect(game, {10, 10, 20, 20}, -1, true, 100, 100));
    desk.destroyWindow(game);
    EXPECT_FALSE(ClickInRect(game, {10, 10, 20, 20}, 0, true, 100, 100));
    EXPECT_TRUE(desk.inputLog().empty());
    EXPECT_EQ(desk.tickCount(), before);
}

// The guard sends a press only where it lands on what the user sees of the game's window; every
// refused one is counted, and no button event of it reaches the desktop.
TEST_F(MouseInputTest, TheClickGuardRefusesClicksThatWouldNotLandOnTheGamesWindow) {
    // The game is 400 x 400 at (100, 200); a second window covers its right part from x 400, and
    // the game holds a child window (its page) that takes clicks as the game.
    SimDesktop::WindowDescription page;
    page.title = "page";
    page.parent = game;
    page.rect = {120, 260, 380, 560};
    desk.addWindow(page);
    SimDesktop::WindowDescription cover;
    cover.title = "notes";
    cover.rect = {400, 150, 700, 500};
    const WindowId other = desk.addWindow(cover);
    desk.raise(other);

    struct Case {
        const char* what;
        Rect rect; // window coordinates
        bool sent;
    };
    const Case cases[] = {
        {"inside, on the game's own part", {10, 10, 12, 12}, true},
        {"inside, on its page", {150, 150, 152, 152}, true},
        {"inside, on the covering window", {350, 50, 352, 52}, false},
        {"below the window's visible part", {10, 400, 12, 402}, false},
        {"left of it", {-30, 10, -28, 12}, false},
        {"off the screen", {10, -250, 12, -248}, false},
    };
    std::uint64_t refused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desk.clearInputLog();
        EXPECT_EQ(ClickInRect(game, c.rect, 0, true, 0, 0), c.sent);
        const auto buttons = buttonEvents();
        if (c.sent) {
            ASSERT_EQ(buttons.size(), 2u);
            EXPECT_EQ(buttons[0].window, game);
        } else {
            EXPECT_TRUE(buttons.empty());
            ++refused;
        }
        EXPECT_EQ(desk.refusedClicks(), refused);
        // The pointer still goes back where it was.
        EXPECT_EQ(desk.inputLog().back().kind, Event::Kind::Move);
    }

    // A game window that went away under the click, and a minimised one, take no click either.
    desk.setMinimised(game, true);
    desk.clearInputLog();
    EXPECT_FALSE(ClickInRect(game, {10, 10, 12, 12}, 0, true, 0, 0));
    EXPECT_EQ(desk.refusedClicks(), refused + 1);
    EXPECT_TRUE(buttonEvents().empty());
}

TEST_F(MouseInputTest, ClickInRectTakesTheEdgeOfARectangleWithoutWidthOrHeight) {
    struct Case {
        Rect rect;
        Point expected; // window coordinates
    };
    const Case cases[] = {
        {{30, 40, 30, 40}, {30, 40}}, // empty
        {{30, 40, 25, 35}, {30, 40}}, // inverted
    };
    for (const Case& c : cases) {
        desk.clearInputLog();
        ASSERT_TRUE(ClickInRect(game, c.rect, 0, false, 0, -5));
        const auto buttons = buttonEvents();
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0].cursor, (Point{100 + c.expected.x, 200 + c.expected.y}));
    }
}

TEST_F(MouseInputTest, MoveMouseToNormalisesOverThePrimaryScreen) {
    struct Case {
        Size screen;
        Point pixel;
        int nx, ny;
    };
    const Case cases[] = {
        {{1920, 1080}, {1919, 1079}, 65535, 65535},
        {{1920, 1080}, {960, 540}, 32784, 32797},
        {{1920, 1080}, {0, 0}, 0, 0},
        {{1920, 1080}, {-40, 5000}, 0, 65535}, // off the screen: its edge
        {{1, 1}, {0, 0}, 0, 0},                // no division by zero
    };
    for (const Case& c : cases) {
        SimDesktop screen(c.screen);
        setDesktop(&screen);
        MoveMouseTo(c.pixel.x, c.pixel.y);
        ASSERT_EQ(screen.inputLog().size(), 1u);
        EXPECT_EQ(screen.inputLog()[0].normalisedX, c.nx) << c.pixel.x;
        EXPECT_EQ(screen.inputLog()[0].normalisedY, c.ny) << c.pixel.y;
    }
    setDesktop(&desk);
}

TEST_F(MouseInputTest, WindowPointsFollowTheWindowsOuterRectangle) {
    EXPECT_EQ(WindowToScreen(game, {5, 7}), (Point{105, 207}));
    desk.moveWindow(game, {-30, 12});
    EXPECT_EQ(WindowToScreen(game, {5, 7}), (Point{-25, 19}));

    // The window is 400 x 400; both bounds are inclusive.
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{0, 0, true},   {400, 400, true}, {401, 400, false}, {400, 401, false},
                          {-1, 0, false}, {0, -1, false},   {200, 399, true}};
    for (const Case& c : cases)
        EXPECT_EQ(PointInWindow(game, c.x, c.y), c.inside) << c.x << ", " << c.y;
    desk.destroyWindow(game);
    EXPECT_FALSE(PointInWindow(game, 0, 0));
}

TEST_F(MouseInputTest, WaitPumpingPumpsEveryMillisecondUntilTheTimeHasPassed) {
    struct Case {
        std::uint32_t startTick;
        int ms;
        std::uint32_t handlerMs; // how long each pumped handler takes
        int pumps;
        std::uint32_t waited;
    };
    const Case cases[] = {
        {1000, 0, 0, 0, 0},   {1000, -20, 0, 0, 0},
        {1000, 5, 0, 5, 5},   {0xFFFFFFFDu, 5, 0, 5, 5}, // across the wrap of the tick count
        {1000, 10, 4, 2, 10}, // slow handlers: no extra rounds once the time is up
    };
    for (const Case& c : cases) {
        desk.setTick(c.startTick);
        int pumps = 0;
        desk.setPumpHook([&] {
            ++pumps;
            desk.advance(c.handlerMs);
        });
        WaitPumping(c.ms);
        EXPECT_EQ(pumps, c.pumps) << c.ms;
        EXPECT_EQ(desk.tickCount() - c.startTick, c.waited) << c.ms;
    }
}

TEST_F(MouseInputTest, IsPrimaryButtonDownAsksForTheButtonThatIsPrimary) {
    struct Case {
        bool swapped;
        MouseButton held;
        bool expected;
    };
    const Case cases[] = {
        {false, MouseButton::Left, true},    {false, MouseButton::Right, false},
        {true, MouseButton::Right, true},    {true, MouseButton::Left, false},
        {false, MouseButton::Middle, false},
    };
    for (const Case& c : cases) {
        desk.setButtonsSwapped(c.swapped);
        desk.setButtonHeld(c.held, true);
        EXPECT_EQ(IsPrimaryButtonDown(), c.expected);
        desk.setButtonHeld(c.held, false);
        EXPECT_FALSE(IsPrimaryButtonDown());
    }
}

TEST(PointsAndRectangles, CentreDistanceAndEquality) {
    EXPECT_EQ(RectCentre({85, 193, 91, 199}), (Point{88, 196}));
    EXPECT_EQ(RectCentre({0, 0, 0, 0}), (Point{0, 0}));
    EXPECT_EQ(RectCentre({-5, -5, -2, -2}), (Point{-3, -3}));
    EXPECT_EQ(RectCentre({INT_MIN, INT_MIN, INT_MAX, INT_MAX}), (Point{0, 0}));

    EXPECT_FLOAT_EQ(PointDistance({1, 2}, {4, 6}), 5.0f);
    EXPECT_FLOAT_EQ(PointDistance({4, 6}, {1, 2}), 5.0f);
    EXPECT_FLOAT_EQ(PointDistance({INT_MIN, 0}, {INT_MAX, 0}), 4294967295.0f);

    EXPECT_TRUE(PointsEqual({3, -4}, {3, -4}));
    EXPECT_FALSE(PointsEqual({3, -4}, {3, 4}));
    EXPECT_FALSE(PointsEqual({3, -4}, {-3, -4}));
}

TEST(RandomNumbers, TheGeneratorIsTheClassicPortableOne) {
    // The first numbers of the portable generator that the C standard gives as its example.
    seedRandom(1);
    EXPECT_EQ(nextRandom(), 16838);
    EXPECT_EQ(nextRandom(), 5758);
    EXPECT_EQ(nextRandom(), 10113);

    seedRandom(0xDEADBEEF);
    int low = RandomMax, high = 0;
    for (int i = 0; i < 100000; ++i) {
        const int r = nextRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RandomMax);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_LT(low, 10);
    EXPECT_GT(high, RandomMax - 10);
}

TEST_F(MouseInputTest, RandomBelowMirrorsEveryOtherCallWithinOneSecond) {
    std::set<int> seen;
    for (std::time_t t = 1'800'000'000; t < 1'800'000'040; ++t) {
        desk.setCalendarTime(t);
        const int r = RandomBelow(4);
        const int mirrored = RandomBelow(4);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 4);
        EXPECT_EQ(mirrored, 3 - r) << t;
        // Two more calls in the same second repeat the pair: the seed is the second.
        EXPECT_EQ(RandomBelow(4), r);
        EXPECT_EQ(RandomBelow(4), mirrored);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 4u) << "the second decides the number";
    EXPECT_TRUE(desk.messageBoxes().empty());
}

TEST_F(MouseInputTest, RandomBelowRefusesNumbersOutsideItsRange) {
    struct Case {
        int n;
        bool message;
        int low, high; // the answer's range
    };
    const Case cases[] = {
        {1, false, 0, 0}, {30000, false, 0, 29999}, {0, true, 0, 0},
        {-7, true, 0, 0}, {30001, true, 0, 29999},  {INT_MAX, true, 0, 29999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        for (std::time_t t = 1'800'000'000; t < 1'800'000'010; ++t) {
            desk.setCalendarTime(t);
            const std::size_t shown = desk.messageBoxes().size();
            const int answer = RandomBelow(c.n);
            EXPECT_GE(answer, c.low);
            EXPECT_LE(answer, c.high);
            ASSERT_EQ(desk.messageBoxes().size(), shown + (c.message ? 1 : 0));
            if (c.message) {
                EXPECT_EQ(desk.messageBoxes().back().text, "invalid random input");
                EXPECT_EQ(desk.messageBoxes().back().caption, "bad random");
            }
            // Above the range the answer is the one for 30000: the next call in the same second
            // mirrors it.
            if (c.n > 30000) {
                EXPECT_EQ(RandomBelow(30000), 29999 - answer);
            }
        }
    }
}

} // namespace
} // namespace spw

// GameScreen::PlayActions on a simulated desktop: where the clicks land, their pauses on the
// simulated clock, the guards that stop a play, and the pace between two actions.

#include "tests/support/GameScene.h"

#include "play/MouseInput.h"

#include <functional>
#include <string>
#include <vector>

namespace spw {
namespace {

using test::marked;

// One click as the desktop saw it: the move there, the button down and up, the move back.
struct Click {
    std::uint32_t moveTick = 0;
    std::uint32_t downTick = 0;
    std::uint32_t upTick = 0;
    std::uint32_t restoreTick = 0;
    Point at;         // window coordinates
    Point restoredTo; // screen coordinates
};

class PlayActionsTest : public test::GameSceneTest {
protected:
    static constexpr Point WindowCorner{50, 50};
    static constexpr Point UserCursor{1500, 900};

    void SetUp() override {
        GameSceneTest::SetUp();
        settings().playSpeed = 1;
        setAutoPlayOn(true);
    }
    void TearDown() override {
        sim.setPumpHook({});
        GameSceneTest::TearDown();
    }

    // A located screen 7 with its green button and both bet buttons offered.
    void machineScreen() {
        settings().lowerStakes = false;
        settings().refillBucket = false;
        settings().betPer = 3;
        showScreen(7);
        put(176, spotCentre(13));
        put(211, spotCentre(7));
        put(213, spotCentre(6));
        showBet("250");
        ASSERT_EQ(step(), marked({7, 13}));
        sim.setCursorPos(UserCursor);
        sim.clearInputLog();
    }

    // The clicks in the input log (key events of the location's browser upkeep are left out).
    std::vector<Click> clicks() const {
        std::vector<SimDesktop::InputEvent> pointer;
        for (const auto& e : sim.inputLog())
            if (e.kind == SimDesktop::InputEvent::Kind::Move ||
                e.kind == SimDesktop::InputEvent::Kind::Button)
                pointer.push_back(e);
        std::vector<Click> out;
        for (std::size_t i = 0; i + 4 <= pointer.size(); i += 4) {
            Click c;
            c.moveTick = pointer[i].tick;
            c.downTick = pointer[i + 1].tick;
            c.upTick = pointer[i + 2].tick;
            c.restoreTick = pointer[i + 3].tick;
            c.at = {pointer[i + 1].cursor.x - WindowCorner.x,
                    pointer[i + 1].cursor.y - WindowCorner.y};
            c.restoredTo = pointer[i + 3].cursor;
            EXPECT_TRUE(pointer[i + 1].down && !pointer[i + 2].down);
            out.push_back(c);
        }
        EXPECT_EQ(pointer.size() % 4, 0u) << "a click was cut short";
        return out;
    }

    static bool inside(Point p, const Rect& r) {
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    }
    static void expectPaced(const Click& c, std::uint32_t delay) {
        EXPECT_EQ(c.downTick - c.moveTick, delay);
        EXPECT_GE(c.upTick - c.downTick, 8u);
        EXPECT_LE(c.upTick - c.downTick, 15u);
        EXPECT_EQ(c.restoreTick - c.upTick, delay);
        EXPECT_EQ(c.restoredTo, UserCursor);
    }
};

TEST_F(PlayActionsTest, ASpotIsClickedInsideItsRectangleWithItsPauses) {
    machineScreen();
    for (const int code : {13, 7, 6}) {
        const Rect spot = screen->spotRect(code);
        // Many clicks, so that the random points cover the rectangle's edges.
        for (int round = 0; round < 40; ++round) {
            sim.clearInputLog();
            seedRandom(static_cast<std::uint32_t>(round * 7919 + code));
            EXPECT_TRUE(screen->PlayActions({code}));
            const std::vector<Click> made = clicks();
            ASSERT_EQ(made.size(), 1u) << code;
            EXPECT_TRUE(inside(made[0].at, spot)) << code;
            expectPaced(made[0], SpotClickDelayMs);
        }
    }
}

TEST_F(PlayActionsTest, AMovedSpotIsClickedWhereTheStepLeftIt) {
    showScreen(1);
    put(995, spotCentre(1));
    ASSERT_EQ(step(), marked({1}));
    const Rect moved = screen->spotRect(1);
    ASSERT_NE(moved, spotLayout(1));
    sim.clearInputLog();
    screen->PlayActions({1});
    const std::vector<Click> made = clicks();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(inside(made[0].at, moved));
}

TEST_F(PlayActionsTest, ChosenPointsAreClickedOnceAndThreeTimes) {
    machineScreen();
    // A grid whose move the engine's scan finds: cell 7, clicked after the grid-move anchor.
    const Point anchor{300, 200}, cell{640, 480};
    setGridMoveAnchor(anchor);
    grid() = {mainType(0, 1, 1), mainType(0, 2, 2),  mainType(4, 3, 3), mainType(0, 4, 4),
              mainType(0, 5, 5), mainType(4, 6, 6),  mainType(4, 7, 7), mainType(7, cell.x, cell.y),
              mainType(5, 9, 9), mainType(6, 10, 10)};
    Engine engine;
    engine.nextMove(std::string(BlankActions));
    waitForAnalysis();
    ASSERT_EQ(chosenPoints(), (ChosenPoints{anchor, cell}));

    EXPECT_TRUE(screen->PlayActions({ACTION_CHOSEN_POINTS}));
    const std::vector<Click> made = clicks();
    ASSERT_EQ(made.size(), 4u);
    const auto square = [](Point p) { return Rect{p.x - 3, p.y - 3, p.x + 3, p.y + 3}; };
    EXPECT_TRUE(inside(made[0].at, square(anchor)));
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(inside(made[i].at, square(cell))) << i;
    for (const Click& c : made)
        expectPaced(c, PointClickDelayMs);
}

TEST_F(PlayActionsTest, ChosenPointsOutsideTheWindowOrUnsetAreSkipped) {
    // The window is 1200 x 1000; the square around a point reaches 3 pixels each way, and the
    // window's far corner (1200, 1000) still counts as inside.
    struct Case {
        const char* name;
        Point point;
        bool clicked;
    };
    const Case cases[] = {
        {"(0, 0)", {0, 0}, false},
        {"(-1, -1)", {-1, -1}, false},
        {"left edge", {2, 500}, false},
        {"just inside left", {3, 500}, true},
        {"far corner", {1197, 997}, true},
        {"beyond the right", {1198, 500}, false},
        {"beyond the bottom", {600, 998}, false},
    };
    for (const Case& c : cases) {
        machineScreen();
        resetEngineForTests();
        targetList1() = {c.point};
        ASSERT_EQ(Engine().nextMove(std::string(BlankActions)), (ActionList{ACTION_CHOSEN_POINTS}));
        // Point 1 stays unset: it is skipped too.
        ASSERT_EQ(chosenPoints().point1, NoChosenPoint);
        screen->PlayActions({ACTION_CHOSEN_POINTS});
        EXPECT_EQ(clicks().size(), c.clicked ? 1u : 0u) << c.name;
    }
}

TEST_F(PlayActionsTest, PlayAgainIsPressedOnlyWhenAskedFor) {
    struct Case {
        bool alwaysPlayAgain;
        bool playHint;
        bool clicked;
    };
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        showScreen(8);
        ASSERT_EQ(step(), marked({16}));
        settings().alwaysPlayAgain = c.alwaysPlayAgain;
        setPlayHintMode(c.playHint);
        sim.clearInputLog();
        screen->PlayActions({16});
        const std::vector<Click> made = clicks();
        ASSERT_EQ(made.size(), c.clicked ? 1u : 0u)
            << "always " << c.alwaysPlayAgain << " hint " << c.playHint;
        if (c.clicked) {
            EXPECT_TRUE(inside(made[0].at, screen->spotRect(16)));
        }
    }
}

TEST_F(PlayActionsTest, NothingIsClickedWhenAGuardSaysNo) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        ActionList codes;
    };
    WindowId other = 0;
    const Case cases[] = {
        {"auto-play off", [] { setAutoPlayOn(false); }, {13}},
        {"button held", [this] { sim.setButtonHeld(MouseButton::Left, true); }, {13}},
        {"game not in front", [&] { sim.setForeground(other); }, {13}},
        {"not located", [this] { freshStart(); }, {13}},
        {"empty list", [] {}, {}},
        {"a code that names no spot", [] {}, {-1, 24, 99}},
    };
    for (const Case& c : cases) {
        machineScreen();
        SimDesktop::WindowDescription description;
        description.title = "Another program";
        description.rect = {0, 0, 300, 200};
        other = sim.addWindow(description);
        sim.raise(browser);
        c.arrange();
        EXPECT_TRUE(screen->PlayActions(c.codes)) << c.name;
        EXPECT_TRUE(clicks().empty()) << c.name;
        sim.setButtonHeld(MouseButton::Left, false);
        setAutoPlayOn(true);
        sim.setForeground(browser);
    }
}

TEST_F(PlayActionsTest, TwoActionsArePacedByThePlaySpeed) {
    for (const int speed : {1, 10}) {
        machineScreen();
        settings().playSpeed = speed;
        const std::uint32_t start = sim.tickCount();
        screen->PlayActions({13, 7});
        const std::vector<Click> made = clicks();
        ASSERT_EQ(made.size(), 2u) << speed;
        EXPECT_EQ(made[1].moveTick - made[0].restoreTick,
                  static_cast<std::uint32_t>(speed * PlayPaceUnitMs))
            << speed;
        EXPECT_EQ(made[0].moveTick, start) << speed;
        // No wait after the last action.
        EXPECT_EQ(sim.tickCount(), made[1].restoreTick) << speed;
    }
}

TEST_F(PlayActionsTest, APlayStopsWhenTheUserActsBetweenTwoActions) {
    struct Case {
        const char* name;
        std::function<void()> duringTheWait;
    };
    WindowId other = 0;
    const Case cases[] = {
        {"auto-play switched off", [] { setAutoPlayOn(false); }},
        {"another window in front", [&] { sim.setForeground(other); }},
    };
    for (const Case& c : cases) {
        machineScreen();
        SimDesktop::WindowDescription description;
        description.title = "Another program";
        description.rect = {0, 0, 300, 200};
        other = sim.addWindow(description);
        sim.raise(browser);
        // The wait between the actions handles the window's events: that is where the user's
        // click on AutoPlay or on another window arrives.
        sim.setPumpHook(c.duringTheWait);
        screen->PlayActions({13, 7, 6});
        EXPECT_EQ(clicks().size(), 1u) << c.name;
        sim.setPumpHook({});
        setAutoPlayOn(true);
        sim.setForeground(browser);
    }
}

} // namespace
} // namespace spw

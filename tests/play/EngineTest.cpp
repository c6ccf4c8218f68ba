// The engine's decisions, with the grid scan run at once inside the call that starts it, so that
// every step is deterministic. EngineThreadTest.cpp runs the scan on real threads.
#include "EngineTestSupport.h"

#include "play/MouseInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

namespace spw {
namespace {

using test::actionString;
using test::cellPoint;
using test::gridOf;

constexpr Point Anchor{499, 16};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        resetEngineForTests();
        setGridMoveAnchor(Anchor);
        setWorkerLauncher([this](std::function<void()> body) {
            ++starts;
            if (!threadsAvailable)
                return false;
            body();
            return true;
        });
    }
    ~EngineTest() override { resetEngineForTests(); }

    Engine engine;
    int starts = 0;
    bool threadsAvailable = true;
};

TEST_F(EngineTest, TheLowestOfferedSpotWins) {
    struct Case {
        const char* name;
        std::string actions;
        ActionList expected;
    };
    const Case cases[] = {
        {"every position marked", std::string(24, 'X'), {0}},
        {"only the last spot", actionString({16}), {16}},
        {"two spots", actionString({13, 5}), {5}},
        {"only positions that are never actions", actionString({17, 18, 19, 20, 21, 22, 23}), {}},
        {"nothing offered", actionString(), {}},
        {"16 characters", std::string(16, '.'), {}},
        {"short, with its last character marked", "..............X", {14}},
        {"one character, marked", "X", {0}},
        {"lower-case x is no mark", std::string(24, 'x'), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine.nextMove(c.actions), c.expected) << c.name;
}

TEST_F(EngineTest, AStringShorterThan16WithoutAMarkIsAnInvalidArgument) {
    for (const std::string& s : {std::string(), std::string(15, '.'), std::string("....x")})
        EXPECT_THROW(engine.nextMove(s), std::invalid_argument) << '"' << s << '"';
}

TEST_F(EngineTest, ASpotActionResetsTheChoiceAndCountsAsAChangeAfterwards) {
    grid() = gridOf(test::MoveAtCell7);
    const std::string idle = actionString({22});

    EXPECT_EQ(engine.nextMove(idle), ActionList{ACTION_CHOSEN_POINTS});
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(chosenPoints(), (ChosenPoints{Anchor, cellPoint(7)}));
    // Nothing changed: the last result is answered again without another scan.
    EXPECT_EQ(engine.nextMove(idle), ActionList{ACTION_CHOSEN_POINTS});
    EXPECT_EQ(starts, 1);

    EXPECT_EQ(engine.nextMove(actionString({3})), ActionList{3});
    EXPECT_EQ(chosenPoints(), ChosenPoints{});

    EXPECT_EQ(engine.nextMove(idle), ActionList{ACTION_CHOSEN_POINTS});
    EXPECT_EQ(starts, 2);
}

TEST_F(EngineTest, ThePickPointIsTakenOnlyForAnIndexInsideTheList) {
    pickPoints() = {{10, 11}, {20, 21}, {30, 31}, {40, 41}};
    targetList3() = {{7, 8}};
    struct Case {
        int index;
        Point expected;
    };
    const Case cases[] = {{0, {10, 11}}, {3, {40, 41}}, {-1, {7, 8}}, {4, {7, 8}}, {-2, {7, 8}}};
    for (const Case& c : cases) {
        setPickIndex(c.index);
        EXPECT_EQ(engine.nextMove(actionString()), ActionList{ACTION_CHOSEN_POINTS}) << c.index;
        EXPECT_EQ(chosenPoints().point0, c.expected) << c.index;
    }
    EXPECT_EQ(starts, 0);
}

TEST_F(EngineTest, TargetListsAreTriedInOrderAndARandomTargetIsTaken) {
    const std::vector<Point> first = {{1, 1}, {2, 2}, {3, 3}};
    targetList1() = first;
    targetList2() = {{20, 20}};
    targetList3() = {{30, 30}};
    seedRandom(2024);
    std::set<std::pair<int, int>> taken;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(engine.nextMove(actionString()), ActionList{ACTION_CHOSEN_POINTS});
        const Point p = chosenPoints().point0;
        ASSERT_NE(std::find(first.begin(), first.end(), p), first.end());
        taken.insert({p.x, p.y});
    }
    EXPECT_EQ(taken.size(), first.size());

    targetList1().clear();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine.nextMove(actionString()), ActionList{ACTION_CHOSEN_POINTS});
        EXPECT_EQ(chosenPoints().point0, (Point{20, 20}));
    }
    targetList2().clear();
    engine.nextMove(actionString());
    EXPECT_EQ(chosenPoints().point0, (Point{30, 30}));
    EXPECT_EQ(starts, 0);
}

TEST_F(EngineTest, PickAndTargetAnswersLeavePointOneAlone) {
    grid() = gridOf(test::MoveAtCell5);
    engine.nextMove(actionString());
    ASSERT_EQ(chosenPoints(), (ChosenPoints{Anchor, cellPoint(5)}));

    targetList2() = {{20, 20}};
    engine.nextMove(actionString());
    EXPECT_EQ(chosenPoints(), (ChosenPoints{{20, 20}, cellPoint(5)}));
    targetList2().clear();
    pickPoints() = {{10, 11}};
    setPickIndex(0);
    engine.nextMove(actionString());
    EXPECT_EQ(chosenPoints(), (ChosenPoints{{10, 11}, cellPoint(5)}));
}

TEST_F(EngineTest, TheScanStartsOncePerChangeAndAgainWhenForced) {
    const std::string idle = actionString();
    struct Step {
        const char* name;
        std::function<void()> before;
        std::string actions;
        int starts;
    };
    const Step steps[] = {
        {"first look", [] {}, idle, 1},
        {"same look", [] {}, idle, 1},
        {"options confirmed", [] { setForceReanalysis(); }, idle, 2},
        {"same look after the forced scan", [] {}, idle, 2},
        {"a cell appears", [] { grid().emplace_back(3, 10, 10); }, idle, 3},
        {"its value changes", [] { grid().back().value = 4; }, idle, 4},
        {"its point changes", [] { grid().back().y = 11; }, idle, 5},
        {"a flag that is no action changes", [] {}, actionString({22}), 6},
        {"same again", [] {}, actionString({22}), 6},
        {"the grid is emptied", [] { grid().clear(); }, actionString({22}), 7},
        {"still empty", [] {}, actionString({22}), 7},
    };
    for (const Step& step : steps) {
        step.before();
        EXPECT_EQ(engine.nextMove(step.actions), ActionList{}) << step.name;
        EXPECT_EQ(starts, step.starts) << step.name;
    }
}

TEST_F(EngineTest, AThreadThatCannotBeMadeLeavesTheEngineIdleWithNoAnswer) {
    targetList2() = {{20, 20}};
    engine.nextMove(actionString());
    targetList2().clear();
    grid() = gridOf(test::MoveAtCell7);

    threadsAvailable = false;
    EXPECT_EQ(engine.nextMove(actionString()), ActionList{});
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(engineBusy());
    EXPECT_EQ(chosenPoints(), ChosenPoints{});
}

TEST_F(EngineTest, AGridMoveClicksTheAnchorThenTheMoveCell) {
    struct Case {
        const char* name;
        std::vector<int> values;
        ChosenPoints expected;
    };
    const Case cases[] = {
        {"right cell of its triple", test::MoveAtCell7, {Anchor, cellPoint(7)}},
        {"left cell of its triple", test::MoveAtCell5, {Anchor, cellPoint(5)}},
        {"one row", {4, 4, 7, 4, 4}, {}},
        {"empty grid", {}, {}},
    };
    for (const Case& c : cases) {
        grid() = gridOf(c.values);
        setForceReanalysis();
        const ActionList answer = engine.nextMove(actionString());
        EXPECT_EQ(chosenPoints(), c.expected) << c.name;
        EXPECT_EQ(answer, c.expected.point0 == NoChosenPoint ? ActionList{}
                                                             : ActionList{ACTION_CHOSEN_POINTS})
            << c.name;
    }
}

TEST(GridScan, FindsTheMoveNearestTheEndOfTheGrid) {
    struct Case {
        const char* name;
        std::vector<int> values;
        int expected;
    };
    const Case cases[] = {
        {"empty", {}, -1},
        {"fewer than five cells", {1, 1, 2, 1}, -1},
        {"one row", {1, 1, 2, 1, 1}, -1},
        {"move at the right cell (the first example)", test::MoveAtCell7, 7},
        {"move at the left cell (the second example)", test::MoveAtCell5, 5},
        {"move at the middle cell", {9, 1, 8, 6, 3, 1, 2, 1, 4, 5}, 6},
        {"a later triple wins", {1, 0, 0, 0, 2, 3, 1, 1, 2, 2, 7, 3, 3, 9, 9}, 10},
        {"short last row", {0, 0, 4, 0, 0, 4, 4, 7}, 7},
        {"last row too short for a triple", {0, 0, 4, 0, 0, 4, 4}, -1},
        // Cells 3, 4 and 5 would match across the end of row 0; a triple never spans two rows.
        {"no triple across rows", {1, 9, 8, 1, 1, 2, 7, 6, 5, 4}, -1},
        {"three equal already", {1, 2, 3, 4, 5, 6, 6, 6, 7, 8}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findGridMove(gridOf(c.values)), c.expected) << c.name;
}

} // namespace
} // namespace spw

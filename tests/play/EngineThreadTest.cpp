// The grid scan on real worker threads. These tests also run under ThreadSanitizer, which reports
// any access the worker makes outside its own snapshot and the locked result.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

namespace spw {
namespace {

using test::actionString;
using test::cellPoint;
using test::gridOf;

constexpr Point Anchor{499, 16};
constexpr Point Target{20, 20};

class EngineThreadTest : public ::testing::Test {
protected:
    EngineThreadTest() {
        resetEngineForTests();
        setGridMoveAnchor(Anchor);
    }
    ~EngineThreadTest() override {
        releaseWorkers();
        resetEngineForTests();
    }

    void releaseWorkers() {
        if (!released)
            release.set_value();
        released = true;
    }

    // Workers on real threads that begin their scan only once releaseWorkers is called.
    void holdWorkersUntilReleased() {
        setWorkerLauncher([this, go = release.get_future().share()](std::function<void()> body) {
            ++starts;
            std::thread([body = std::move(body), go] {
                go.wait();
                body();
            }).detach();
            return true;
        });
    }

    Engine engine;
    std::promise<void> release;
    bool released = false;
    int starts = 0;
};

TEST_F(EngineThreadTest, ADetachedWorkerFindsTheMoveAndIsNotStartedAgainForTheSameLook) {
    setWorkerLauncher([this](std::function<void()> body) {
        ++starts;
        return startDetachedWorker(std::move(body));
    });
    grid() = gridOf(test::MoveAtCell5);

    const ActionList first = engine.nextMove(actionString());
    // Empty while the scan runs; a scan that has already finished shows its result.
    EXPECT_TRUE(first.empty() || first == ActionList{ACTION_CHOSEN_POINTS});
    waitForAnalysis();
    EXPECT_FALSE(engineBusy());
    EXPECT_EQ(chosenPoints(), (ChosenPoints{Anchor, cellPoint(5)}));

    EXPECT_EQ(engine.nextMove(actionString()), ActionList{ACTION_CHOSEN_POINTS});
    EXPECT_EQ(starts, 1);
}

TEST_F(EngineThreadTest, OneWorkerAtATimeScansTheGridItWasStartedWith) {
    holdWorkersUntilReleased();
    grid() = gridOf(test::MoveAtCell7);
    EXPECT_EQ(engine.nextMove(actionString()), ActionList{});
    EXPECT_TRUE(engineBusy());

    // New looks while it runs start nothing and leave its snapshot alone.
    grid() = gridOf(test::MoveAtCell5);
    EXPECT_EQ(engine.nextMove(actionString({22})), ActionList{});
    EXPECT_EQ(engine.nextMove(actionString({21})), ActionList{});
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(engineBusy());

    // Immediate answers still come, and the worker's final write replaces them.
    targetList2() = {Target};
    EXPECT_EQ(engine.nextMove(actionString({21})), ActionList{ACTION_CHOSEN_POINTS});
    EXPECT_EQ(chosenPoints().point0, Target);
    targetList2().clear();

    releaseWorkers();
    waitForAnalysis();
    EXPECT_EQ(chosenPoints(), (ChosenPoints{Anchor, cellPoint(7)}));

    // The look that came in the meantime differs from the one the scan started with.
    engine.nextMove(actionString({21}));
    EXPECT_EQ(starts, 2);
    waitForAnalysis();
    EXPECT_EQ(chosenPoints(), (ChosenPoints{Anchor, cellPoint(5)}));
}

TEST_F(EngineThreadTest, TheInterfaceKeepsWorkingOnItsOwnDataWhileTheWorkerScans) {
    // A long grid whose only move lies at its start, so the scan runs through all of it.
    std::vector<int> values(300000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = i < test::MoveAtCell7.size() ? test::MoveAtCell7[i] : static_cast<int>(i + 100);
    grid() = gridOf(values);
    holdWorkersUntilReleased();
    engine.nextMove(actionString());
    ASSERT_TRUE(engineBusy());

    targetList2() = {Target};
    releaseWorkers();
    while (engineBusy()) {
        // The live grid belongs to the interface; the worker reads only its snapshot.
        grid().back().value ^= 1 << 30;
        ASSERT_EQ(engine.nextMove(actionString()), ActionList{ACTION_CHOSEN_POINTS});
        const ChosenPoints seen = chosenPoints();
        // The worker writes both points at once; until then point 1 is unset and point 0 is the
        // interface's target.
        if (seen.point1 == NoChosenPoint) {
            ASSERT_EQ(seen.point0, Target);
        } else {
            ASSERT_EQ(seen.point1, cellPoint(7));
            ASSERT_TRUE(seen.point0 == Anchor || seen.point0 == Target);
        }
    }
    waitForAnalysis();
    EXPECT_EQ(chosenPoints().point1, cellPoint(7));
    EXPECT_EQ(starts, 1);
}

} // namespace
} // namespace spw

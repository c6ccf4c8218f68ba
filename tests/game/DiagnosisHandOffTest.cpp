// The diagnosis on its worker: the location goes on while it runs, takes up its answer at a later
// call, never starts a second one meanwhile, and drops an answer that came too late to be true.

#include "tests/support/HeldDiagnosis.h"
#include "tests/support/LocateFixture.h"

#include <gtest/gtest.h>

namespace spw {
namespace {

class DiagnosisHandOffTest : public test::LocateTest {
protected:
    // The calls of one whole search cycle without the game: the last one starts the diagnosis.
    void missOneCycle() {
        for (int call = 0; call < UnlockedSearchPhases; ++call)
            EXPECT_FALSE(screen->Locate());
    }
};

TEST_F(DiagnosisHandOffTest, LocationGoesOnWhileTheDiagnosisRunsAndTakesItsAnswerLater) {
    test::HeldDiagnosis held;
    missOneCycle();
    ASSERT_EQ(held.started(), 1);
    // While the worker holds, every call returns with its answer and the plain note of a window
    // without the game; even past the interval no second diagnosis is started.
    for (int call = 0; call < 2 * UnlockedSearchPhases; ++call) {
        sim.advance(DiagnosisLongestIntervalMs);
        EXPECT_FALSE(screen->Locate());
        EXPECT_EQ(locationNote(), "Searching in Game portal") << call;
    }
    EXPECT_EQ(held.started(), 1);
    EXPECT_EQ(held.finished(), 0);

    // What the worker looks at is its own: the page and the anchors change under it.
    test::fill(sim.description(browser).picture, {0, 0, 99, 99}, makePixel(200, 10, 10));
    ResourceStore::clearRegistered();

    held.release();
    held.finish();
    EXPECT_FALSE(screen->Locate());
    EXPECT_EQ(locationNote(), "No game found in Game portal");
    EXPECT_EQ(locationNoteDetail(), "In Game portal, the game is not in this window.");
}

TEST_F(DiagnosisHandOffTest, AnAnswerThatComesAfterTheGameWasFoundIsDropped) {
    test::HeldDiagnosis held;
    // The first diagnosis would say the game is cut: an anchor runs into the window's right edge.
    Image& page = sim.description(browser).picture;
    test::paste(page, bitmap(220), page.width() - 12, 200);
    missOneCycle();
    ASSERT_EQ(held.started(), 1);
    // Found while that diagnosis still holds; it runs only afterwards.
    putAt(220, {250, 200});
    EXPECT_NE(locateWithin(6), 0);
    held.release();
    held.finish();

    // Lost again on a plain page: the late answer about the cut page is not taken up, the next
    // diagnosis's is.
    test::fill(page, {0, 0, page.width() - 1, page.height() - 1}, PageGrey);
    missOneCycle();
    EXPECT_EQ(locationNote(), "");
    EXPECT_EQ(held.started(), 2);
    held.finish();
    EXPECT_FALSE(screen->Locate());
    EXPECT_EQ(locationNote(), "No game found in Game portal");
}

} // namespace
} // namespace spw

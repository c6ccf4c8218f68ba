#include "tests/app/WindowFixture.h"

namespace spw::test {
namespace {

class StatisticsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        open();
    }
    // One counted step: the game shows the green start button with this balance.
    void countedStep(int balance, bool redMarker = false) {
        game->coins = balance;
        game->redMarker = redMarker;
        window->updateStatistics(offering({13}));
    }
    std::string spins() const { return window->slotText(2).toStdString(); }
    std::string coins() const { return window->slotText(4).toStdString(); }
};

TEST_F(StatisticsTest, TheFirstCountTakesItsBaselineFromTheSameStep) {
    window->updateStatistics(blankActions()); // in front on another screen: counting may begin
    countedStep(1000);
    EXPECT_EQ(window->statistics().coinBaseline(), 1000);
    EXPECT_EQ(spins(), "Spins: 0");
    EXPECT_EQ(coins(), "Coins: 0");
}

TEST_F(StatisticsTest, ALossCountsASpinAndAWinUnderTheRedMarkerDoesNot) {
    window->updateStatistics(blankActions());
    countedStep(1000);
    countedStep(950);
    EXPECT_EQ(spins(), "Spins: 1");
    EXPECT_EQ(coins(), "Coins: -50");
    countedStep(1200, true);
    EXPECT_EQ(spins(), "Spins: 1");
    EXPECT_EQ(coins(), "Coins: 200");
    // The play-again button counts like the green one.
    game->coins = 1100;
    game->redMarker = false;
    window->updateStatistics(offering({16}));
    EXPECT_EQ(spins(), "Spins: 2");
    EXPECT_EQ(coins(), "Coins: 100");
}

TEST_F(StatisticsTest, NothingCountsUntilTheGameWasInFrontOnAnotherScreen) {
    countedStep(1000);
    countedStep(900);
    EXPECT_FALSE(window->statistics().coinsArmed());
    EXPECT_EQ(window->statistics().coinBaseline(), 0);
    // Seen on another screen, but behind another window: still not armed.
    game->foreground = false;
    window->updateStatistics(blankActions());
    countedStep(800);
    EXPECT_EQ(spins(), "Spins: 0");
    EXPECT_EQ(coins(), "Coins: 0");
    game->foreground = true;
    window->updateStatistics(blankActions());
    EXPECT_TRUE(window->statistics().coinsArmed());
    // Armed for good: the game seen behind another window later changes nothing.
    game->foreground = false;
    window->updateStatistics(blankActions());
    EXPECT_TRUE(window->statistics().coinsArmed());
}

TEST_F(StatisticsTest, AnUnreadableBalanceSkipsTheCountAndKeepsTheBaseline) {
    window->updateStatistics(blankActions());
    countedStep(1000);
    countedStep(0);
    EXPECT_EQ(window->statistics().coinBaseline(), 1000);
    EXPECT_EQ(window->statistics().spinCount(), 0);
    countedStep(970);
    EXPECT_EQ(spins(), "Spins: 1");
    EXPECT_EQ(coins(), "Coins: -30");
}

} // namespace
} // namespace spw::test

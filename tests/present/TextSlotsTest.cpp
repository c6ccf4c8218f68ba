#include "present/TextSlots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spw::test {
namespace {

// Seven pixels a character, and a page timer and repaints recorded.
struct FixedWidthSurface : TextSlotsSurface {
    bool timer = false;
    int timerStarts = 0;
    std::vector<Rect> repaints;
    int textWidth(const std::string& text) override { return static_cast<int>(text.size()) * 7; }
    void repaintArea(const Rect& area) override { repaints.push_back(area); }
    void startPageTimer() override {
        timer = true;
        ++timerStarts;
    }
    void stopPageTimer() override { timer = false; }
    bool pageTimerActive() const override { return timer; }
};

TEST(TextPagesTest, ATextIsCutBetweenWordsIntoPagesThatFit) {
    FixedWidthSurface measure;
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"short", 100, {"short"}},
        {"one two three four", 63, {"one two", "three", "four"}},
        // A word wider than the slot is a page of its own.
        {"abcdefghijkl x", 35, {"abcdefghijkl", "x"}},
        {"one   two    three", 56, {"one two", "three"}},
        // A slot of no known width shows the text as it is.
        {"one two three four", 0, {"one two three four"}},
        {"", 63, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textPages(c.text, c.width, measure), c.pages) << c.text << " in " << c.width;
}

TEST(TextSlotsTest, SlotsLieOnTheStripAndTheStatisticsAreaFromTheBottomRight) {
    FixedWidthSurface surface;
    TextSlots slots(surface);
    slots.layout(227, 328);
    EXPECT_EQ(slots.rect(0), (Rect{9, 309, 152, 326}));
    EXPECT_EQ(slots.rect(1), (Rect{168, 311, 227, 326}));
    EXPECT_EQ(slots.rect(4), (Rect{9, 210, 111, 225}));
    // Collapsed, the slots move up with the bottom edge.
    slots.layout(227, 96);
    EXPECT_EQ(slots.rect(0), (Rect{9, 77, 152, 94}));
    EXPECT_EQ(slots.rect(6), Rect{});
    EXPECT_FALSE(slots.setText(6, "x", true));
    EXPECT_FALSE(slots.setToolTip(6, "x"));

    slots.setToolTip(0, "What to do next");
    EXPECT_EQ(slots.toolTipAt({9, 77}), "What to do next");
    EXPECT_EQ(slots.toolTipAt({152, 77}), "");
    EXPECT_EQ(slots.toolTipAt({9, 76}), "");
}

TEST(TextSlotsTest, OnlyANewTextOrOneNotYetShownIsRepainted) {
    FixedWidthSurface surface;
    TextSlots slots(surface);
    slots.layout(227, 328);
    EXPECT_TRUE(slots.setText(2, "Spins: 1", true));
    EXPECT_EQ(surface.repaints, std::vector<Rect>{slots.rect(2)});
    slots.setText(2, "Spins: 1", true);
    EXPECT_EQ(surface.repaints.size(), 1u);
    slots.setText(2, "Spins: 2", false);
    EXPECT_EQ(surface.repaints.size(), 1u);
    slots.setText(2, "Spins: 2", true);
    EXPECT_EQ(surface.repaints.size(), 2u);
    EXPECT_EQ(slots.text(2), "Spins: 2");
}

TEST(TextSlotsTest, ATooLongTextPagesUntilItsSlotHoldsTextThatFits) {
    FixedWidthSurface surface;
    TextSlots slots(surface);
    slots.layout(227, 328); // slot 0 is 143 pixels: 20 characters
    const std::string text = "Searching in the browser window for the game";
    slots.setText(0, text, true);
    ASSERT_TRUE(surface.timer);
    const std::vector<std::string> pages = slots.pages(0);
    ASSERT_EQ(pages,
              (std::vector<std::string>{"Searching in the", "browser window for", "the game"}));

    std::vector<std::string> shown{slots.shownText(0)};
    for (int tick = 0; tick < 3; ++tick) {
        surface.repaints.clear();
        slots.turnPage();
        EXPECT_EQ(surface.repaints, std::vector<Rect>{slots.rect(0)});
        shown.push_back(slots.shownText(0));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{pages[0], pages[1], pages[2], pages[0]}));

    // A new long text keeps the page in turn; one that fits stops the paging at the next tick.
    slots.setText(0, text + " again", true);
    EXPECT_EQ(surface.timerStarts, 1);
    slots.setText(0, "Playing...", true);
    slots.turnPage();
    EXPECT_FALSE(surface.timer);
    EXPECT_EQ(slots.page(), 0);
    EXPECT_EQ(slots.shownText(0), "Playing...");
}

} // namespace
} // namespace spw::test

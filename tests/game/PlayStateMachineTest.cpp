// GameScreen::Step on a simulated desktop: the screen blocks, the bet rules, the refill timing, the
// pick block, the rank label and the pictures kept for the display.

#include "tests/support/GameScene.h"

#include "platform/BmpFile.h"
#include "play/MouseInput.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace spw {
namespace {

using test::marked;

class StepTest : public test::GameSceneTest {
protected:
    // Where each spot's first bitmap is shown, relative to the origin: inside the spot's
    // rectangle, clear of every other spot's picture.
    struct ShownSpot {
        int spot;
        int id;
        Point at;
    };
    static constexpr ShownSpot Shown[] = {
        {0, 172, {48, 90}},   {1, 995, {200, 163}},  {2, 227, {-25, 510}},  {3, 222, {-2, 540}},
        {4, 218, {208, 303}}, {5, 215, {336, 340}},  {6, 213, {269, 534}},  {7, 211, {269, 520}},
        {8, 207, {250, 377}}, {13, 176, {337, 532}}, {22, 226, {-121, 98}},
    };
    // One target of each list, inside the area its screen collects from.
    static constexpr Point Target1{150, -20}, Target2{100, 0}, Target3{100, 150};

    static Point at(Point offset) { return {O.x + offset.x, O.y + offset.y}; }

    void show(int spot) {
        for (const auto& s : Shown)
            if (s.spot == spot)
                put(s.id, at(s.at));
    }
    // The screen's anchor, every spot's button and one target of each list.
    void showEverything(int screenId, std::initializer_list<int> except = {}) {
        showScreen(screenId);
        for (const auto& s : Shown)
            if (std::find(except.begin(), except.end(), s.spot) == except.end())
                put(s.id, at(s.at));
        put(183, at(Target1));
        put(185, at(Target2));
        put(221, at(Target3));
    }

    // A fresh program: no state from an earlier step, default settings, a new GameScreen.
    void freshProgram() {
        resetPlayState();
        resetEngineForTests();
        settings() = defaultSettings();
        setAutoPlayOn(false);
        freshStart();
        useDigitFont();
    }

    bool wasExamined(int spot) const {
        const std::vector<int> spots = examined();
        return std::find(spots.begin(), spots.end(), spot) != spots.end();
    }
};

TEST_F(StepTest, EachScreenRunsOnlyItsOwnBlock) {
    struct Case {
        const char* name;
        int screen;
        std::function<void(Settings&)> options;
        std::initializer_list<int> hidden;
        std::string expected;
        // Which list is filled: 1..3 the target lists, 4 the pick points, 0 none.
        int list;
    };
    const auto none = [](Settings&) {};
    const Case cases[] = {
        {"screen 1", 1, none, {}, marked({1}), 0},
        {"screen 2 with its flag", 2, none, {}, marked({22}), 3},
        {"screen 2 without it", 2, none, {22}, marked({3}), 0},
        {"screen 3", 3, none, {}, marked({4, 8}), 0},
        {"screen 3, refill off", 3, [](Settings& s) { s.refillBucket = false; }, {}, marked({}), 0},
        {"screen 4", 4, none, {}, marked({}), 4},
        {"screen 5", 5, none, {}, marked({}), 2},
        {"screen 6", 6, none, {}, marked({}), 1},
        {"screen 7, current bet, stakes kept",
         7,
         [](Settings& s) { s.lowerStakes = false; },
         {},
         marked({2, 13}),
         0},
        // The lower-stakes marker forces the lowest level; no bet is legible, so plus.
        {"screen 7, lower stakes", 7, none, {}, marked({2, 5, 7, 13}), 0},
        {"screen 8", 8, none, {}, marked({16}), 0},
        {"screen 9", 9, none, {}, marked({0}), 0},
        {"screen 10", 10, none, {}, marked({15}), 0},
    };
    for (const Case& c : cases) {
        freshProgram();
        c.options(settings());
        showEverything(c.screen, c.hidden);
        EXPECT_EQ(step(), c.expected) << c.name;
        EXPECT_EQ(currentScreen(), c.screen) << c.name;
        EXPECT_EQ(playState().lastActions, c.expected) << c.name;
        EXPECT_EQ(targetList1(),
                  (c.list == 1 ? std::vector<Point>{at(Target1)} : std::vector<Point>{}))
            << c.name;
        EXPECT_EQ(targetList2(),
                  (c.list == 2 ? std::vector<Point>{at(Target2)} : std::vector<Point>{}))
            << c.name;
        EXPECT_EQ(targetList3(),
                  (c.list == 3 ? std::vector<Point>{at(Target3)} : std::vector<Point>{}))
            << c.name;
        EXPECT_EQ(pickPoints().size(), c.list == 4 ? 4u : 0u) << c.name;
        EXPECT_EQ(pickIndex() != -1, c.list == 4) << c.name;
        EXPECT_EQ(matchTolerance(), 0) << c.name;
    }
}

TEST_F(StepTest, ListsOfAScreenThatWentAwayAreEmptied) {
    const Point target1 = at(Target1), target2 = at(Target2), target3 = at(Target3);
    struct Visit {
        int screen;
        std::vector<Point> list1, list2, list3;
        bool pick;
    };
    const Visit visits[] = {
        {6, {target1}, {}, {}, false}, {5, {}, {target2}, {}, false}, {2, {}, {}, {target3}, false},
        {4, {}, {}, {}, true},         {7, {}, {}, {}, false},        {1, {}, {}, {}, false},
    };
    for (const Visit& v : visits) {
        showEverything(v.screen);
        grid() = {mainType(1, 10, 10)};
        step();
        EXPECT_EQ(targetList1(), v.list1) << "screen " << v.screen;
        EXPECT_EQ(targetList2(), v.list2) << "screen " << v.screen;
        EXPECT_EQ(targetList3(), v.list3) << "screen " << v.screen;
        EXPECT_EQ(!pickPoints().empty(), v.pick) << "screen " << v.screen;
        // Only the machine screen keeps the grid.
        EXPECT_EQ(grid().size(), v.screen == 7 ? 1u : 0u) << "screen " << v.screen;
    }
}

TEST_F(StepTest, FixedBetIsNudgedOneClickAtATime) {
    // "betper" 1..11 choose the levels 200, 300, 400, ... 3000, so 2 aims at 300 and 3 at 400.
    struct Case {
        int betPer;
        const char* bet; // "" shows no legible bet
        std::string expected;
        bool plusExamined, minusExamined;
    };
    const Case cases[] = {
        {2, "300", marked({}), false, false},   {2, "250", marked({7}), true, false},
        {2, "320", marked({6}), false, true},   {2, "", marked({7}), true, false},
        {3, "300", marked({7}), true, false},   {3, "400", marked({}), false, false},
        {1, "200", marked({}), false, false},   {1, "210", marked({6}), false, true},
        {11, "3000", marked({}), false, false}, {11, "2500", marked({7}), true, false},
    };
    for (const Case& c : cases) {
        const std::string name = "betper " + std::to_string(c.betPer) + ", bet '" + c.bet + "'";
        freshProgram();
        settings().betPer = c.betPer;
        settings().lowerStakes = false;
        settings().refillBucket = false;
        showScreen(7);
        show(6);
        show(7);
        showBet(c.bet);
        EXPECT_EQ(step(), c.expected) << name;
        EXPECT_EQ(wasExamined(7), c.plusExamined) << name;
        EXPECT_EQ(wasExamined(6), c.minusExamined) << name;
        EXPECT_FALSE(wasExamined(5)) << name;
        EXPECT_EQ(playState().betThresholds,
                  std::vector<std::int32_t>(BetLevels.begin(), BetLevels.end()));
    }
}

TEST_F(StepTest, RandomBetLevelIsChosenAtOnceAndThenEveryTenSeconds) {
    settings().betPer = BetPerRandom;
    settings().lowerStakes = false;
    settings().refillBucket = false;
    showScreen(7);
    show(6);
    show(7);
    showBet("250");
    const auto expectedFor = [](int index) { return marked({index == 1 ? 6 : 7}); };

    const std::uint32_t start = sim.tickCount();
    const std::string firstStep = step();
    const int first = playState().betTargetIndex;
    EXPECT_EQ(firstStep, expectedFor(first));
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 4);
    EXPECT_EQ(playState().betLevelTimer, start);

    sim.advance(BetLevelIntervalMs - 1);
    EXPECT_EQ(step(), expectedFor(first));
    EXPECT_EQ(playState().betTargetIndex, first);
    EXPECT_EQ(playState().betLevelTimer, start);

    // Two choices in the same second answer r and its mirror 3 - r, so the level changes.
    sim.advance(1);
    const std::string third = step();
    const int second = playState().betTargetIndex;
    EXPECT_EQ(first + second, 5);
    EXPECT_EQ(third, expectedFor(second));
    EXPECT_EQ(playState().betLevelTimer, start + BetLevelIntervalMs);
}

TEST_F(StepTest, LowerStakesMarkerForcesTheLowestBetWhileAutoPlayLasts) {
    struct Case {
        const char* name;
        std::function<void()> between;
        std::string secondMachineStep;
    };
    const Case cases[] = {
        {"auto-play goes on", [] {}, marked({6})},
        {"auto-play switched off", [] { setAutoPlayOn(false); }, marked({})},
        {"another screen seen",
         [this] {
             showScreen(1);
             step();
         },
         marked({})},
    };
    for (const Case& c : cases) {
        freshProgram();
        settings().betPer = 2;
        settings().refillBucket = false;
        setAutoPlayOn(true);
        showScreen(7);
        show(5);
        show(6);
        show(7);
        showBet("300");
        EXPECT_EQ(step(), marked({5, 6})) << c.name;
        EXPECT_TRUE(playState().forceLowestBet) << c.name;
        EXPECT_EQ(playState().betTargetIndex, 1) << c.name;

        c.between();
        showScreen(7);
        show(6);
        show(7);
        showBet("300");
        EXPECT_EQ(step(), c.secondMachineStep) << c.name;
    }
}

TEST_F(StepTest, LowerStakesMarkerCountsOnlyForItsOwnStepWithoutAutoPlay) {
    settings().betPer = 2;
    settings().refillBucket = false;
    showScreen(7);
    show(5);
    show(6);
    showBet("300");
    EXPECT_EQ(step(), marked({5, 6}));
    showScreen(7);
    show(6);
    showBet("300");
    EXPECT_EQ(step(), marked({}));
    EXPECT_FALSE(playState().forceLowestBet);
}

TEST_F(StepTest, RefillEntryIsLookedForOnlyWhenDue) {
    settings().lowerStakes = false;
    const auto machine = [this] {
        showScreen(7);
        show(2);
        return step();
    };
    // Before any visit of the refill screen it is due at once.
    EXPECT_EQ(machine(), marked({2}));
    showScreen(3);
    step();
    const std::uint32_t visit = sim.tickCount();
    EXPECT_EQ(playState().lastRefillVisit, visit);
    EXPECT_EQ(machine(), marked({}));
    EXPECT_FALSE(wasExamined(2));
    sim.advance(RefillIntervalMs - 1);
    EXPECT_EQ(machine(), marked({}));
    sim.advance(1);
    EXPECT_EQ(machine(), marked({2}));

    // Without "refillbucket" it is never looked for, and a visit does not count.
    settings().refillBucket = false;
    showScreen(3);
    step();
    sim.advance(1);
    EXPECT_EQ(machine(), marked({}));
    EXPECT_FALSE(wasExamined(2));
    EXPECT_EQ(playState().lastRefillVisit, visit);
}

TEST_F(StepTest, RefillButtonIsLookedForAtMostEveryFiveSecondsInAutoPlay) {
    showScreen(3);
    show(4);
    show(8);
    setAutoPlayOn(true);
    EXPECT_EQ(step(), marked({4, 8}));
    sim.advance(RefillButtonIntervalMs - 1);
    EXPECT_EQ(step(), marked({4}));
    EXPECT_FALSE(wasExamined(8));
    sim.advance(1);
    EXPECT_EQ(step(), marked({4, 8}));
    EXPECT_EQ(playState().refillButtonTimer, sim.tickCount());

    setAutoPlayOn(false);
    EXPECT_EQ(step(), marked({4, 8}));
    EXPECT_EQ(step(), marked({4, 8}));
}

TEST_F(StepTest, PickBlockChoosesByTheLinesSetting) {
    const std::vector<Point> points = {at({88, 196}), at({248, 106}), at({427, 97}),
                                       at({576, 199})};
    settings().lines = 2;
    showScreen(4);
    step();
    EXPECT_EQ(pickPoints(), points);
    EXPECT_EQ(pickIndex(), 1);
    const Rect display = laidOut({25, 30, 628, 280});
    EXPECT_EQ(playState().displayRegion, display);
    EXPECT_EQ(playState().displayImage, page.crop(display));

    // The points are taken once per visit, from the origin of its first step.
    page = blankPage(1200, 1000);
    put(209, {O.x + 6, O.y + 4});
    step();
    ASSERT_EQ(screen->origin(), (Point{O.x + 6, O.y + 4}));
    EXPECT_EQ(pickPoints(), points);
    EXPECT_EQ(pickIndex(), 1);

    // Random choice: two steps in the same second draw r and its mirror 3 - r.
    settings().lines = 0;
    showScreen(4);
    step();
    const int first = pickIndex();
    step();
    EXPECT_EQ(first + pickIndex(), 3);

    showScreen(1);
    step();
    EXPECT_EQ(pickIndex(), -1);
    EXPECT_TRUE(pickPoints().empty());
}

TEST_F(StepTest, AHeldButtonReturnsThePreviousStringWithoutLooking) {
    showScreen(1);
    show(1);
    ASSERT_EQ(step(), marked({1}));
    sim.setButtonHeld(MouseButton::Left, true);
    showScreen(9);
    show(0);
    EXPECT_EQ(step(), marked({1}));
    EXPECT_EQ(step(), marked({1}));
    sim.setButtonHeld(MouseButton::Left, false);
    EXPECT_EQ(step(), marked({0}));
}

TEST_F(StepTest, AFailedLocationChangesNothing) {
    struct Case {
        int screen;
        std::string expected;
    };
    for (const Case& c : {Case{2, marked({22})}, Case{4, marked({})}}) {
        freshProgram();
        showEverything(c.screen);
        ASSERT_EQ(step(), c.expected);
        const std::vector<Point> targets = targetList3(), picks = pickPoints();
        const int index = pickIndex();
        page = blankPage(1200, 1000);
        EXPECT_EQ(step(), std::string(BlankActions)) << c.screen;
        EXPECT_EQ(playState().lastActions, c.expected) << c.screen;
        EXPECT_EQ(targetList3(), targets) << c.screen;
        EXPECT_EQ(pickPoints(), picks) << c.screen;
        EXPECT_EQ(pickIndex(), index) << c.screen;
    }
}

TEST_F(StepTest, DisplayImageIsTheSearchedAreaOfAListScreenOnly) {
    struct Case {
        int screen;
        std::optional<Rect> area;
    };
    const Case cases[] = {
        {5, laidOut({16, -84, 417, 57})},
        {6, laidOut({45, -47, 352, 207})},
        {2, laidOut({-37, 59, 298, 200})},
        {1, std::nullopt},
    };
    for (const Case& c : cases) {
        showEverything(c.screen);
        step();
        if (c.area) {
            EXPECT_EQ(playState().displayRegion, *c.area) << c.screen;
            EXPECT_EQ(playState().displayImage, page.crop(*c.area)) << c.screen;
        } else {
            EXPECT_TRUE(playState().displayImage.empty()) << c.screen;
        }
    }
}

TEST_F(StepTest, SpotPicturesAreKeptExceptThoseOfSpotsZeroAndSixteen) {
    struct Case {
        int screen;
        int spot;
        bool retaken;
    };
    for (const Case& c : {Case{1, 1, false}, Case{9, 0, true}, Case{8, 16, true}}) {
        freshProgram();
        showEverything(c.screen);
        step();
        const Rect spot = screen->spotRect(c.spot);
        const Image first = playState().spotSnapshots[static_cast<std::size_t>(c.spot)];
        EXPECT_EQ(first, page.crop(spot)) << c.screen;
        // A pixel inside the spot's picture, clear of what its detector looks for, changes.
        page.setPixel(spot.right - 1, spot.bottom - 1, makePixel(1, 2, 3));
        step();
        const Image second = playState().spotSnapshots[static_cast<std::size_t>(c.spot)];
        EXPECT_EQ(second, c.retaken ? page.crop(spot) : first) << c.screen;
        for (std::size_t p = 0; p < SpotCount; ++p) {
            if (static_cast<int>(p) != c.spot) {
                EXPECT_TRUE(playState().spotSnapshots[p].empty()) << c.screen << " spot " << p;
            }
        }
    }
}

TEST_F(StepTest, RankLabelIsTakenFromWhereTheGameShowsIt) {
    struct Case {
        const char* name;
        Point origin;
        int darkPixels;
        Rect label; // relative to the origin
    };
    const Case cases[] = {
        {"dark label right", O, 25, {-184, -267, -123, -252}},
        {"too little dark: left", O, 24, {-308, -267, -247, -252}},
        // The left place lies outside the window here: what is outside reads black.
        {"left, outside the window", {200, 300}, 0, {-308, -267, -247, -252}},
    };
    int repaints = 0;
    setRankImageChangedHook([&](const Rect& area) {
        EXPECT_EQ(area, RankLabelClientRect);
        ++repaints;
    });
    for (const Case& c : cases) {
        freshProgram();
        page = blankPage(1200, 1000);
        put(173, c.origin);
        const int probeLeft = c.origin.x - 184, probeTop = c.origin.y - 266;
        for (int i = 0; i < c.darkPixels; ++i)
            page.setPixel(probeLeft + i % 60, probeTop + i / 60, makePixel(10, 50, 40));
        const int before = repaints;
        step();
        ASSERT_EQ(screen->origin(), c.origin) << c.name;
        const Rect label{c.origin.x + c.label.left, c.origin.y + c.label.top,
                         c.origin.x + c.label.right, c.origin.y + c.label.bottom};
        EXPECT_EQ(playState().rankImage.size(), (Size{62, 16})) << c.name;
        EXPECT_EQ(playState().rankImage, page.crop(label)) << c.name;
        EXPECT_EQ(repaints, before + 1) << c.name;
    }
}

class RankFileTest : public StepTest {
protected:
    std::string file() const { return scratch.file("settings/rank.bmp"); }
    test::ScratchFolder scratch;
};

TEST_F(RankFileTest, LabelIsReadAtConstructionAndWrittenBackAtDestruction) {
    setRankImageFile(file());
    // No file yet: no label, and nothing is written for none.
    freshProgram();
    EXPECT_TRUE(playState().rankImage.empty());
    screen.reset();
    EXPECT_FALSE(std::filesystem::exists(file()));

    freshProgram();
    showScreen(10);
    put(183, {O.x - 280, O.y - 260});
    step();
    const Image label = playState().rankImage;
    ASSERT_EQ(label.size(), (Size{62, 16}));
    screen.reset(); // the folder is made, the file written
    std::string error;
    EXPECT_EQ(readBmpFile(file(), error), label) << error;
    const std::string bytes = test::ScratchFolder::read(file());
    ASSERT_GT(bytes.size(), 29u);
    EXPECT_EQ(bytes[28], 24); // bits per pixel

    freshProgram();
    EXPECT_EQ(playState().rankImage, label);
}

TEST_F(RankFileTest, ABrokenFileIsIgnored) {
    setRankImageFile(file());
    std::filesystem::create_directories(scratch.file("settings"));
    const std::vector<std::uint8_t> good = encodeBmp(test::noise(62, 16, 4));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", std::string(good.begin(), good.begin() + 80)},
        {"not a BMP", "[SPEED]\nPlaySpeed:=3\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        test::ScratchFolder::write(file(), c.bytes);
        freshProgram();
        EXPECT_TRUE(playState().rankImage.empty()) << c.name;
        screen.reset();
        EXPECT_EQ(test::ScratchFolder::read(file()), c.bytes) << c.name;
    }
}

// The picture fills the RANK box and is never scaled: nothing larger than the box, or than the
// file such a picture needs, is read, and nothing that is not a regular file is opened for long.
// A refused file is said once and left as it is at the end.
TEST_F(RankFileTest, AFileLargerThanTheRankBoxOrNotAFileIsIgnoredAndLeftAlone) {
    std::filesystem::create_directories(scratch.file("settings"));
    const auto bmp = [](int width, int height) {
        const std::vector<std::uint8_t> bytes = encodeBmp(test::noise(width, height, 9));
        return std::string(bytes.begin(), bytes.end());
    };
    // A header declaring a huge picture, with no pixels behind it.
    std::string huge = bmp(2, 2).substr(0, 54);
    huge[18] = huge[22] = 0;
    huge[19] = huge[23] = 0x40; // 16384 x 16384
    const std::string fits = bmp(RankLabelClientRect.width() + 1, RankLabelClientRect.height() + 1);
    const std::string small = bmp(62, 16);
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t sparseSize; // grown to this size without data, when not 0
        bool loaded;
        const char* reason;
    };
    const Case cases[] = {
        {"huge header", huge, 0, false, "the picture is 16384x16384, larger than the 95x27"},
        {"sparse and huge", small, test::HugeSparseFileSize, false,
         "larger than the limit of 64 KiB"},
        {"wider than the box", bmp(96, 27), 0, false, "the picture is 96x27"},
        {"taller than the box", bmp(95, 28), 0, false, "the picture is 95x28"},
        {"one byte over the file budget", small, RankPictureFileBudget + 1, false,
         "larger than the limit of 64 KiB"},
        {"the box exactly", fits, 0, true, ""},
        {"the file budget exactly", small, RankPictureFileBudget, true, ""},
    };
    for (const Case& c : cases) {
        setRankImageFile(file());
        test::ScratchFolder::write(file(), c.bytes);
        if (c.sparseSize != 0)
            std::filesystem::resize_file(file(), c.sparseSize);
        testing::internal::CaptureStderr();
        freshProgram();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(playState().rankImage.empty(), !c.loaded) << c.name;
        if (!c.loaded) {
            EXPECT_NE(said.find(c.reason), std::string::npos) << c.name << ": " << said;
            screen.reset();
            EXPECT_EQ(std::filesystem::file_size(file()),
                      c.sparseSize != 0 ? c.sparseSize : c.bytes.size())
                << c.name;
        } else {
            EXPECT_EQ(said, "") << c.name;
            screen.reset();
        }
        std::filesystem::remove(file());
    }

    // Not regular files: refused at once (a FIFO would otherwise block the start for ever).
#ifdef _WIN32
    const std::pair<std::string, const char*> others[] = {
        {scratch.file("settings"), "is a folder, not a file"},
        {"NUL", "is a device, not a regular file"},
    };
#else
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    const std::pair<std::string, const char*> others[] = {
        {file(), "is a FIFO (named pipe), not a regular file"},
        {scratch.file("settings"), "is a folder, not a file"},
        {"/dev/zero", "is a device, not a regular file"},
    };
#endif
    for (const auto& [path, reason] : others) {
        setRankImageFile(path);
        testing::internal::CaptureStderr();
        freshProgram();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(playState().rankImage.empty()) << path;
        EXPECT_NE(said.find(reason), std::string::npos) << said;
        screen.reset();
    }
#ifndef _WIN32
    EXPECT_TRUE(std::filesystem::is_fifo(file()));
#endif
}

TEST_F(RankFileTest, APaletteFileLoadsAndIsWrittenBackInTrueColour) {
    setRankImageFile(file());
    std::filesystem::create_directories(scratch.file("settings"));
    Image palette = Image::palette(62, 16, {makePixel(10, 20, 30), makePixel(200, 100, 50)});
    palette.setPixel(5, 5, makePixel(200, 100, 50));
    ASSERT_TRUE(writeBmpFile(palette, file()));
    freshProgram();
    EXPECT_FALSE(playState().rankImage.isPalette());
    EXPECT_EQ(playState().rankImage, palette.toTrueColour());
    screen.reset();
    EXPECT_EQ(test::ScratchFolder::read(file())[28], 24);
}

} // namespace
} // namespace spw

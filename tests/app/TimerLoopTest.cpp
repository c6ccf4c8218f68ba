#include "tests/app/WindowFixture.h"

#include "app/SupportLibrary.h"
#include "present/StatusAdvice.h"

#include "settings/Config.h"

#include <QApplication>

namespace spw::test {
namespace {

class TimerLoopTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        open();
    }
    void holdButton(bool held) { sim.setButtonHeld(MouseButton::Left, held); }
};

// --- the status line
// ------------------------------------------------------------------------------

TEST_F(TimerLoopTest, TheStatusLineAtEachCondition) {
    struct Case {
        const char* name;
        bool windowFound, locatable, zoomPending, busy, playing;
        std::string expected;
        // What location says about why the game is not (fully) seen.
        std::string note = {};
    };
    const std::string cut = "Move the game's window fully onto the screen";
    const Case cases[] = {
        {"monitoring", true, true, false, false, false, "Monitoring game..."},
        {"thinking", true, true, false, true, false, "Thinking..."},
        {"playing", true, true, false, false, true, "Playing..."},
        {"thinking while playing", true, true, false, true, true, "Thinking..."},
        {"no window", false, false, false, false, false, "Game Not Found"},
        {"searching", true, false, false, false, false, "Searching for game area"},
        {"searching, zoom pending", true, false, true, false, false, "searching for game area"},
        // Location's reason takes the place of the searching texts ...
        {"searching, a reason", true, false, false, false, false, "Searching in Other",
         "Searching in Other"},
        {"zoom pending, a reason", true, false, true, false, false, cut, cut},
        // ... and of the mode's text while the game is located but cut.
        {"located but cut", true, true, false, false, false, cut, cut},
        {"playing but cut", true, true, false, true, true, cut, cut},
        // No window: nothing to say about it.
        {"no window, a reason", false, false, false, false, false, "Game Not Found", cut},
    };
    for (const Case& c : cases) {
        open();
        if (c.playing)
            window->toggleAutoPlay();
        game->windowFound = c.windowFound;
        game->located = false;
        game->locateAnswer = c.locatable;
        game->zoomPending = c.zoomPending;
        game->busy = c.busy;
        game->note = c.note;
        EXPECT_EQ(status(), "") << c.name; // nothing before the first monitoring tick
        runFor(500);
        EXPECT_EQ(status(), c.expected) << c.name;
        // Each state's tool tip says what to do next.
        EXPECT_NE(window->toolTipAt(window->slotRect(0).center()).toStdString(), "") << c.name;
        EXPECT_EQ(window->timers().interval(TIMER_MONITOR), 500u);
    }
}

// In a Wayland session no candidate among the X11 windows most likely means a browser that runs as
// a Wayland window: the status line says how to start it so that the program sees it. Once a window
// is found the usual texts come back.
TEST_F(TimerLoopTest, NoWindowInAWaylandSessionSaysHowToStartTheBrowser) {
    const std::string note(WaylandBrowserNote);
    const struct {
        const char* display;
        const char* type;
        bool wayland;
    } sessions[] = {
        {"wayland-0", nullptr, true}, {nullptr, "wayland", true}, {"", "x11", false},
        {nullptr, "x11", false},      {nullptr, nullptr, false},
    };
    for (const auto& c : sessions) {
        session.set("WAYLAND_DISPLAY", c.display);
        session.set("XDG_SESSION_TYPE", c.type);
        game->windowFound = false;
        game->located = false;
        game->locateAnswer = false;
        runFor(500);
        EXPECT_EQ(status(), c.wayland ? note : "Game Not Found")
            << (c.display ? c.display : "-") << " " << (c.type ? c.type : "-");
    }
    session.set("WAYLAND_DISPLAY", "wayland-0");
    game->windowFound = true;
    runFor(500);
    EXPECT_EQ(status(), "Searching for game area");
}

TEST_F(TimerLoopTest, TheDiagnosisSentenceIsTheStatusLinesToolTipWhileItsNoteShows) {
    const std::string sentence = "In Demo Slots - Chromium, the page seems drawn at 125 %: set "
                                 "the browser zoom and the display scaling to 100 %.";
    game->located = false;
    game->locateAnswer = false;
    game->note = "Page drawn at 125 %?";
    game->noteDetail = sentence;
    runFor(500);
    EXPECT_EQ(status(), "Page drawn at 125 %?");
    EXPECT_EQ(window->toolTipAt(window->slotRect(0).center()).toStdString(), sentence);
    EXPECT_EQ(window->toolTipAt(window->slotRect(2).center()).toStdString(), "");

    // Found: the mode's text, and its own tool tip in place of the sentence.
    game->locateAnswer = true;
    game->note.clear();
    game->noteDetail.clear();
    runFor(500);
    EXPECT_EQ(status(), "Monitoring game...");
    const std::string after = window->toolTipAt(window->slotRect(0).center()).toStdString();
    EXPECT_EQ(after.find("125 %"), std::string::npos) << after;
    EXPECT_NE(after.find("AutoPlay"), std::string::npos) << after;
}

TEST_F(TimerLoopTest, MonitoringHoldsStillWhileABugReportIsWritten) {
    runFor(500);
    ASSERT_EQ(status(), "Monitoring game...");
    const std::size_t steps = game->stepTicks.size();
    // Another program's window of that class and title does not hold the monitoring: only the
    // program's own report window does.
    const WindowId other = sim.addWindow({"Send Bug Report", "libBRDlg", {10, 10, 300, 200}, {}});
    runFor(500);
    EXPECT_EQ(game->stepTicks.size(), steps + 1);
    sim.destroyWindow(other);

    auto report = std::make_unique<BugReportDialog>("hlpmenu", folder.path(), window.get());
    report->show();
    game->located = false;
    game->locateAnswer = false;
    game->windowFound = false;
    const int locateCalls = game->locateCalls;
    runFor(2000);
    EXPECT_EQ(status(), "Monitoring game...");
    EXPECT_EQ(game->stepTicks.size(), steps + 1);
    EXPECT_EQ(game->locateCalls, locateCalls);
    EXPECT_TRUE(window->timers().isActive(TIMER_MONITOR));
    report->hide(); // closed, not yet destroyed
    runFor(500);
    EXPECT_EQ(status(), "Game Not Found");

    report->show();
    game->windowFound = true;
    game->locateAnswer = true;
    runFor(500);
    EXPECT_EQ(status(), "Game Not Found");
    report.reset();
    runFor(500);
    EXPECT_EQ(status(), "Monitoring game...");
}

TEST_F(TimerLoopTest, MonitoringStepsAndShowsTheHintWithAlwaysHint) {
    game->standingStep = offering({5});
    game->answer = {5};
    runFor(500);
    ASSERT_EQ(game->stepTicks.size(), 1u);
    EXPECT_EQ(window->display().actionString(), offering({5}));
    EXPECT_EQ(window->display().markerPoints()[0], (Point{60, 80}));
    EXPECT_EQ(game->nextMoveCalls.size(), 1u);

    settings().alwaysHint = false;
    runFor(500);
    EXPECT_EQ(game->stepTicks.size(), 2u);
    EXPECT_EQ(game->nextMoveCalls.size(), 1u);
}

// --- automatic play
// -------------------------------------------------------------------------------

TEST_F(TimerLoopTest, AutomaticPlayTicksFollowThePlaySpeed) {
    for (int speed : {10, 1}) {
        open();
        settings().playSpeed = speed;
        window->toggleAutoPlay();
        const std::uint32_t start = sim.tickCount();
        runFor(500 + 3 * 3010 + 10);
        ASSERT_GE(game->stepTicks.size(), 4u);
        EXPECT_EQ(game->stepTicks[0] - start, 500u);
        for (std::size_t i = 1; i < 4; ++i)
            EXPECT_EQ(game->stepTicks[i] - game->stepTicks[i - 1], speed * 301u) << speed;
    }
}

TEST_F(TimerLoopTest, SwitchingOnLiftsThePointerAndStartsEveryPlayTimer) {
    sim.setCursorPos({400, 300});
    game->foreground = false;
    window->toggleAutoPlay();
    EXPECT_TRUE(window->autoPlayOn());
    EXPECT_TRUE(game->autoPlayOn);
    EXPECT_EQ(sim.cursorPos(), (Point{400, 275}));
    EXPECT_EQ(game->bringToFrontCalls, 1);
    EXPECT_EQ(window->timers().interval(TIMER_AUTOPLAY), 500u);
    EXPECT_EQ(window->timers().interval(TIMER_CLOCK), 1000u);
    EXPECT_EQ(window->timers().interval(TIMER_KEEP_FOCUS), 500u);
    EXPECT_FALSE(window->timers().isActive(TIMER_PLAY_TIME)); // the default is no limit

    window->toggleAutoPlay();
    EXPECT_FALSE(window->autoPlayOn());
    for (int id : {TIMER_AUTOPLAY, TIMER_PLAY_TIME, TIMER_CLOCK, TIMER_KEEP_FOCUS})
        EXPECT_FALSE(window->timers().isActive(id)) << id;
    EXPECT_TRUE(window->timers().isActive(TIMER_MONITOR));
}

TEST_F(TimerLoopTest, AutoPlayOrPlayHintWithoutTheGameSaysSoForAFewSeconds) {
    for (const bool playHint : {false, true}) {
        open();
        game->located = false;
        game->locateAnswer = false;
        runFor(500);
        ASSERT_EQ(status(), "Searching for game area");
        if (playHint)
            window->onPlayHint();
        else
            window->toggleAutoPlay();
        EXPECT_EQ(status(), "Game not located yet") << playHint;
        EXPECT_FALSE(window->autoPlayOn());
        EXPECT_FALSE(window->playHintMode());
        runFor(2000);
        EXPECT_EQ(status(), "Game not located yet") << playHint;
        runFor(1500);
        EXPECT_EQ(status(), "Searching for game area") << playHint;

        // Located meanwhile: the monitoring's text at once.
        window->toggleAutoPlay();
        game->locateAnswer = true;
        runFor(500);
        EXPECT_EQ(status(), "Monitoring game...");
    }
}

TEST_F(TimerLoopTest, AutomaticPlayStoppedByTheWindowGoingSaysSoUntilTheGameIsBack) {
    const auto toolTip = [&] {
        return window->toolTipAt(window->slotRect(0).center()).toStdString();
    };
    runFor(500);
    window->toggleAutoPlay();
    ASSERT_TRUE(window->autoPlayOn());
    game->windowFound = false;
    game->located = false;
    game->locateAnswer = false;
    runFor(5000);
    EXPECT_FALSE(window->autoPlayOn());
    EXPECT_EQ(status(), AutoPlayStoppedNote);
    EXPECT_NE(toolTip().find("click AutoPlay"), std::string::npos) << toolTip();
    runFor(60'000);
    EXPECT_EQ(status(), AutoPlayStoppedNote);

    // The game back: the usual texts, and a window that goes without automatic play is only not
    // found.
    game->windowFound = true;
    game->locateAnswer = true;
    runFor(500);
    EXPECT_EQ(status(), "Monitoring game...");
    game->windowFound = false;
    game->located = false;
    game->locateAnswer = false;
    runFor(500);
    EXPECT_EQ(status(), "Game Not Found");
    EXPECT_NE(toolTip().find("Open the game in Chromium or Firefox"), std::string::npos)
        << toolTip();
}

TEST_F(TimerLoopTest, AutomaticPlayThatLosesTheGameSaysForHowLong) {
    settings().playSpeed = 1;
    runFor(500);
    window->toggleAutoPlay();
    ASSERT_TRUE(window->autoPlayOn());
    game->located = false;
    game->locateAnswer = false;
    runFor(59'500);
    EXPECT_EQ(status(), "Searching for game area");
    runFor(16'000);
    EXPECT_EQ(status(), "Game not located for 75 s");
    game->note = "Searching in Other page";
    runFor(1000);
    EXPECT_EQ(status(), "Game not located for 76 s: Searching in Other page");
    // The stop rules are the same as ever: the play goes on while a game window is held.
    EXPECT_TRUE(window->autoPlayOn());
    // Found again, the count starts afresh the next time.
    game->locateAnswer = true;
    game->note.clear();
    runFor(1000);
    EXPECT_EQ(status(), "Playing...");
    game->located = false;
    game->locateAnswer = false;
    runFor(5000);
    EXPECT_EQ(status(), "Searching for game area");
    // Without automatic play there is no count.
    window->toggleAutoPlay();
    runFor(120'000);
    EXPECT_EQ(status(), "Searching for game area");
}

TEST_F(TimerLoopTest, AClickThatCannotLocateTheGameChangesNothing) {
    game->located = false;
    game->locateAnswer = false;
    window->toggleAutoPlay();
    EXPECT_FALSE(window->autoPlayOn());
    EXPECT_EQ(window->autoPlayButton().bitmapId(CBitmapBtn::Look::Normal), 150);
    EXPECT_FALSE(window->timers().isActive(TIMER_AUTOPLAY));

    // Play Hint on a game that is gone at that moment leaves no play-hint request behind.
    game->located = true;
    window->onPlayHint();
    EXPECT_FALSE(window->autoPlayOn());
    EXPECT_FALSE(window->playHintMode());
    game->locateAnswer = true;
    sim.setCursorPos({400, 300});
    window->toggleAutoPlay();
    EXPECT_FALSE(window->playHintMode());
    EXPECT_EQ(sim.cursorPos(), (Point{400, 275}));
}

TEST_F(TimerLoopTest, ThePlayTimeRuleAtSwitchOn) {
    struct Case {
        int playTime;
        bool playAgainBefore;
        bool playAgainAfter;
        std::uint32_t limit; // 0: TIMER_PLAY_TIME does not run
    };
    const Case cases[] = {
        {0, false, true, 3'600'000},  {1, false, true, 7'200'000}, {3, true, true, 28'800'000},
        {5, false, true, 86'400'000}, {6, false, false, 0},        {6, true, true, 0},
        {7, false, false, 0},         {-1, false, true, 0},
    };
    for (const Case& c : cases) {
        open();
        settings().playTime = c.playTime;
        settings().alwaysPlayAgain = c.playAgainBefore;
        window->toggleAutoPlay();
        EXPECT_EQ(settings().alwaysPlayAgain, c.playAgainAfter) << c.playTime;
        EXPECT_EQ(window->timers().interval(TIMER_PLAY_TIME), c.limit) << c.playTime;
    }
}

TEST_F(TimerLoopTest, ThePlayTimeLimitEndsThePlayAtTheNextGreenButton) {
    CConfig(settingsPath()).writeInt("AUTO-PLAY", "PlayTime:", 0);
    open();
    const std::string fileBefore = ScratchFolder::read(settingsPath());
    window->toggleAutoPlay();
    runFor(3'600'000 - 1);
    EXPECT_TRUE(settings().alwaysPlayAgain);
    game->standingStep = offering({13});
    runFor(1);
    EXPECT_FALSE(settings().alwaysPlayAgain);
    EXPECT_TRUE(window->autoPlayOn()); // no step has run since
    runFor(3010);
    EXPECT_FALSE(window->autoPlayOn());
    EXPECT_EQ(ScratchFolder::read(settingsPath()), fileBefore);
    window->toggleAutoPlay();
    EXPECT_TRUE(settings().alwaysPlayAgain);
}

TEST_F(TimerLoopTest, WithoutPlayingAgainAutomaticPlayEndsAtTheFirstFinishedGame) {
    for (int spot : {13, 16}) {
        open();
        settings().alwaysPlayAgain = false;
        game->answer = {spot};
        window->toggleAutoPlay();
        game->standingStep = offering({spot});
        runFor(500);
        EXPECT_FALSE(window->autoPlayOn()) << spot;
        EXPECT_TRUE(game->played.empty()) << spot;
    }
}

TEST_F(TimerLoopTest, AutomaticPlayStopsWhenTheGameWindowGoes) {
    game->answer = {7};
    window->toggleAutoPlay();
    runFor(500);
    EXPECT_EQ(game->played.size(), 1u);
    game->windowFound = false;
    runFor(3010);
    EXPECT_FALSE(window->autoPlayOn());
    // A step that has just ended the play is not undone by the lost-window check, even when a
    // window could be located at that moment.
    open();
    settings().alwaysPlayAgain = false;
    window->toggleAutoPlay();
    game->standingStep = offering({16});
    game->windowFound = false;
    game->locateAnswer = true;
    runFor(500);
    EXPECT_FALSE(window->autoPlayOn());
}

TEST_F(TimerLoopTest, HoldingTheButtonStillStopsAutomaticPlay) {
    window->toggleAutoPlay();
    sim.setCursorPos({700, 700});
    runFor(500); // first tick: the rule starts, the button is up
    const std::uint32_t lastUp = sim.tickCount();
    holdButton(true);
    runFor(3010); // held 3010 ms at this tick
    EXPECT_FALSE(window->autoPlayOn());
    EXPECT_GE(sim.tickCount() - lastUp, 3000u);
}

TEST_F(TimerLoopTest, HoldToStopFiresAtTheFirstTickThreeSecondsAfterTheLastMovement) {
    settings().playSpeed = 1; // ticks every 301 ms
    window->toggleAutoPlay();
    sim.setCursorPos({700, 700});
    runFor(500);
    holdButton(true);
    runFor(301 * 5);
    // Dragging more than 15 pixels while holding restarts the three seconds from the tick that
    // sees the move.
    sim.setCursorPos({720, 700});
    runFor(301);
    const std::uint32_t seen = game->stepTicks.back();
    while (window->autoPlayOn() && sim.tickCount() - seen < 10'000)
        runFor(301);
    EXPECT_FALSE(window->autoPlayOn());
    EXPECT_EQ(game->stepTicks.back() - seen, 3010u); // ten ticks of 301 ms: the first >= 3000

    // A wiggle within 15 pixels does not count as moving.
    open();
    settings().playSpeed = 1;
    window->toggleAutoPlay();
    sim.setCursorPos({700, 700});
    runFor(500);
    const std::uint32_t lastUp = sim.tickCount();
    holdButton(true);
    runFor(301);
    sim.setCursorPos({710, 710}); // 14.1 pixels away
    runFor(3 * 301);
    sim.setCursorPos({700, 700});
    while (window->autoPlayOn() && sim.tickCount() - lastUp < 10'000)
        runFor(301);
    EXPECT_EQ(game->stepTicks.back() - lastUp, 3010u);
}

TEST_F(TimerLoopTest, AHoldOnTheAutoPlayButtonNeverStopsThePlay) {
    window->show();
    QApplication::processEvents();
    CBitmapBtn& button = window->autoPlayButton();
    const QPoint centre = button.mapToGlobal(button.rect().center());
    ASSERT_EQ(QApplication::widgetAt(centre), &button);
    window->toggleAutoPlay();
    // The desktop tells the pointer in device pixels (twice the logical ones at a scale of 2).
    const qreal scale = window->devicePixelRatio();
    sim.setCursorPos({qRound(centre.x() * scale), qRound(centre.y() * scale)});
    runFor(500);
    holdButton(true);
    runFor(20'000);
    EXPECT_TRUE(window->autoPlayOn());
    // Dragged off the button and held there, it stops.
    sim.setCursorPos({centre.x() + 400, centre.y() + 400});
    runFor(3010 * 2);
    EXPECT_FALSE(window->autoPlayOn());
}

// --- keeping the game in front
// --------------------------------------------------------------------

TEST_F(TimerLoopTest, KeepFocusGivesTheUserThreeSecondsBeforeTakingTheGameBack) {
    window->toggleAutoPlay();
    EXPECT_EQ(game->bringToFrontCalls, 0);
    game->foreground = false;
    runFor(500);
    EXPECT_TRUE(window->refocusPending());
    EXPECT_EQ(window->timers().interval(TIMER_KEEP_FOCUS), 3000u);
    runFor(2999);
    EXPECT_EQ(game->bringToFrontCalls, 0);
    runFor(1);
    EXPECT_EQ(game->bringToFrontCalls, 1);
    EXPECT_FALSE(window->refocusPending());
    EXPECT_EQ(window->timers().interval(TIMER_KEEP_FOCUS), 500u);

    // A user holding the mouse button when the grace period ends keeps the game behind until
    // the button is released.
    game->foreground = false;
    runFor(500);
    ASSERT_TRUE(window->refocusPending());
    runFor(2800);
    holdButton(true);
    runFor(400);
    EXPECT_EQ(game->bringToFrontCalls, 1);
    EXPECT_TRUE(window->refocusPending());
    holdButton(false);
    runFor(300);
    EXPECT_EQ(game->bringToFrontCalls, 2);
    EXPECT_TRUE(window->autoPlayOn());
}

TEST_F(TimerLoopTest, AGameThatCameBackByItselfIsRepairedWithoutAGracePeriodNextTime) {
    window->toggleAutoPlay();
    game->foreground = false;
    runFor(500); // pending, grace period
    game->foreground = true;
    runFor(3000); // in front again by itself; pending stays
    EXPECT_TRUE(window->refocusPending());
    game->foreground = false;
    runFor(500);
    EXPECT_EQ(game->bringToFrontCalls, 1);
}

// --- Show Hint and Play Hint
// ----------------------------------------------------------------------

TEST_F(TimerLoopTest, PlayHintPlaysOneActionAndEndsInTheSameTick) {
    game->answer = {4};
    sim.setCursorPos({400, 300});
    window->onPlayHint();
    EXPECT_TRUE(window->autoPlayOn());
    EXPECT_TRUE(window->playHintMode());
    EXPECT_EQ(sim.cursorPos(), (Point{400, 300})); // the pointer stays where it is
    runFor(500);
    ASSERT_EQ(game->played.size(), 1u);
    EXPECT_EQ(game->played[0], (ActionList{4}));
    EXPECT_FALSE(window->autoPlayOn());
    EXPECT_FALSE(window->playHintMode());
    EXPECT_FALSE(game->playHintMode);
}

TEST_F(TimerLoopTest, PlayHintWithNothingToDoEndsThreeSecondsAfterThePress) {
    settings().playSpeed = 1;
    window->onPlayHint();
    const std::uint32_t pressed = sim.tickCount();
    while (window->autoPlayOn() && sim.tickCount() - pressed < 10'000)
        runFor(1);
    // Steps at 500, 801, ... 2908 ms find nothing; the one at 3209 ms ends the play hint.
    ASSERT_GE(game->stepTicks.size(), 2u);
    EXPECT_FALSE(window->autoPlayOn());
    EXPECT_EQ(game->stepTicks.back() - pressed, 3209u);
    EXPECT_EQ(game->stepTicks[game->stepTicks.size() - 2] - pressed, 2908u);
}

TEST_F(TimerLoopTest, ShowHintAndPlayHintDoNothingWhilePlayingOrWaiting) {
    window->toggleAutoPlay();
    const std::size_t steps = game->stepTicks.size();
    window->onShowHint();
    window->onPlayHint();
    EXPECT_EQ(game->stepTicks.size(), steps);
    EXPECT_FALSE(window->playHintMode());

    // A step waiting for the engine: stepReady is off.
    game->busyAfterNextMove = true;
    runFor(500);
    ASSERT_FALSE(window->stepReady());
    window->toggleAutoPlay();
    const std::size_t waiting = game->stepTicks.size();
    window->onShowHint();
    window->onPlayHint();
    EXPECT_EQ(game->stepTicks.size(), waiting);
    EXPECT_FALSE(window->autoPlayOn());

    // Not located: nothing either.
    game->busy = false;
    runFor(20);
    game->located = false;
    const std::size_t idle = game->stepTicks.size();
    window->onShowHint();
    EXPECT_EQ(game->stepTicks.size(), idle);
}

TEST_F(TimerLoopTest, ShowHintWaitsForTheEngineAndThenShowsTheChosenPoints) {
    game->region = {100, 100, 519, 419};
    game->busyAfterNextMove = true;
    game->standingStep = offering({});
    window->onShowHint();
    EXPECT_EQ(window->timers().interval(TIMER_HINT_WAIT), 20u);
    EXPECT_EQ(window->display().markerPoints()[0], (Point{-1, -1}));
    runFor(200);
    EXPECT_TRUE(window->timers().isActive(TIMER_HINT_WAIT));
    const std::size_t steps = game->stepTicks.size();
    game->chosen.point0 = {310, 260};
    game->busy = false;
    runFor(20);
    EXPECT_FALSE(window->timers().isActive(TIMER_HINT_WAIT));
    EXPECT_EQ(game->stepTicks.size(), steps + 1);
    EXPECT_EQ(window->display().markerPoints()[0], (Point{106, 86}));
}

TEST_F(TimerLoopTest, ShowHintWithAnIdleEngineShowsTheAnswerAtOnce) {
    game->answer = {16};
    window->onShowHint();
    EXPECT_FALSE(window->timers().isActive(TIMER_HINT_WAIT));
    EXPECT_EQ(window->display().markerPoints()[0], (Point{60, 60}));
}

TEST_F(TimerLoopTest, ABusyEngineMakesAutomaticPlayWaitAndThenPlayTheChosenPoints) {
    settings().playSpeed = 2;
    window->toggleAutoPlay();
    game->busyAfterNextMove = true;
    runFor(500);
    EXPECT_FALSE(window->stepReady());
    EXPECT_EQ(window->timers().interval(TIMER_PLAY_WAIT), 20u);
    const std::size_t steps = game->stepTicks.size();
    runFor(2000); // automatic-play ticks skip their step while waiting
    EXPECT_EQ(game->stepTicks.size(), steps);
    EXPECT_TRUE(window->autoPlayOn());

    game->chosen.point0 = {300, 200};
    game->busy = false;
    runFor(20);
    EXPECT_TRUE(window->stepReady());
    EXPECT_EQ(game->stepTicks.size(), steps + 1);
    ASSERT_EQ(game->played.size(), 1u);
    EXPECT_EQ(game->played[0], (ActionList{ACTION_CHOSEN_POINTS}));
    EXPECT_EQ(window->timers().interval(TIMER_AUTOPLAY), 602u);
}

TEST_F(TimerLoopTest, APlayHintThatWaitedForTheEngineEndsOnceItsPointIsPlayed) {
    game->busyAfterNextMove = true;
    window->onPlayHint();
    runFor(500);
    game->chosen.point0 = {300, 200};
    game->busy = false;
    runFor(20);
    EXPECT_EQ(game->played.size(), 1u);
    EXPECT_FALSE(window->autoPlayOn());
    EXPECT_TRUE(window->stepReady());
}

// --- the clock
// ------------------------------------------------------------------------------------

TEST_F(TimerLoopTest, TheClockStaysEmptyForAMinuteAndShowsElapsedTimeModuloADay) {
    window->toggleAutoPlay();
    for (int second = 0; second < 59; ++second) {
        sim.setCalendarTime(sim.calendarTime() + 1);
        runFor(1000);
    }
    EXPECT_EQ(window->slotText(1), "");
    sim.setCalendarTime(sim.calendarTime() + 1);
    runFor(1000);
    EXPECT_TRUE(window->clockEnabled());
    runFor(1000);
    EXPECT_EQ(window->slotText(1), "00:01:00");
    sim.setCalendarTime(sim.calendarTime() + 25 * 3600 - 60);
    runFor(1000);
    EXPECT_EQ(window->slotText(1), "01:00:00");
    // The last value stays after automatic play ends.
    window->toggleAutoPlay();
    sim.setCalendarTime(sim.calendarTime() + 100);
    runFor(5000);
    EXPECT_EQ(window->slotText(1), "01:00:00");
}

} // namespace
} // namespace spw::test

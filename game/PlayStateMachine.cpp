// GameScreen::Step: one look at the game. The screen showing is recognised afresh by every
// location; only that screen's block does its work, and the clauses for the other screens empty
// the lists that belong to the screens that are not showing.

#include "game/PlayStateMachine.h"

#include "game/GameScreen.h"
#include "game/GameScreenDetectors.h"
#include "game/RankPicture.h"
#include "platform/BmpFile.h"
#include "play/Actions.h"
#include "play/Engine.h"
#include "play/Modes.h"
#include "play/MouseInput.h"
#include "settings/Settings.h"
#include "vision/Capture.h"
#include "vision/ColourSearch.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace spw {

namespace {

struct PlayModule {
    PlayState state;
    std::function<void(const Rect&)> rankImageChanged;
};
PlayModule g_play;

// Areas relative to the game origin (right and bottom inclusive).
constexpr Rect Targets3Area{-37, 59, 298, 200};
constexpr Rect Targets2Area{16, -84, 417, 57};
constexpr Rect Targets1Area{45, -47, 352, 207};
constexpr Rect PickDisplayArea{25, 30, 628, 280};
// Screen 4's four choices, left to right: the centres of these small squares.
constexpr Rect PickSquares[] = {
    {85, 193, 91, 199}, {245, 103, 251, 109}, {424, 94, 430, 100}, {573, 196, 579, 202}};

// The rank label sits in one of two places, told apart by the dark grey of the label's right part.
constexpr Colour RankLabelGrey = 0x212121;
constexpr Rect RankLabelProbe{-184, -266, -119, -252};
constexpr int RankLabelTolerance = 25;
constexpr int RankLabelMinPixels = 25;
constexpr Rect RankLabelRight{-184, -267, -123, -252};
constexpr Rect RankLabelLeft{-308, -267, -247, -252};

// One click of plus or minus per step until the bet read equals the target.
void nudgeBet(GameScreen& screen, std::string& actions, std::int32_t bet, std::int32_t target) {
    if (bet < target)
        actions[BetPlusSpot] = screen.DetectSpot7();
    if (bet > target)
        actions[BetMinusSpot] = screen.DetectSpot6();
}

void machineBlock(GameScreen& screen, std::string& actions) {
    PlayState& s = g_play.state;
    const Settings& options = settings();
    const std::uint32_t now = desktop().tickCount();

    if (!autoPlayOn())
        s.forceLowestBet = false;
    if (s.betThresholds.empty())
        s.betThresholds.assign(BetLevels.begin(), BetLevels.end());
    if (options.refillBucket && (!s.refillVisited || now - s.lastRefillVisit >= RefillIntervalMs))
        actions[RefillEntrySpot] = screen.DetectSpot2();
    actions[GreenButtonSpot] = screen.DetectSpot13();
    if (options.betPer == BetPerRandom || options.lowerStakes)
        actions[LowerStakesSpot] = screen.DetectSpot5();
    if (!s.betLevelTimerSet) {
        s.betLevelTimer = now - BetLevelIntervalMs;
        s.betLevelTimerSet = true;
    }
    if (actions[LowerStakesSpot] == 'X') {
        s.betLevelTimer = now - BetLevelIntervalMs;
        s.forceLowestBet = true;
    }

    const std::int32_t bet = screen.ReadBet(BetArea.translated(screen.origin()));
    const bool fixedLevel = options.betPer >= 1 && options.betPer < BetPerRandom;
    if (fixedLevel && !s.forceLowestBet)
        nudgeBet(screen, actions, bet, s.betThresholds[static_cast<std::size_t>(options.betPer)]);
    if (options.betPer == BetPerRandom && now - s.betLevelTimer >= BetLevelIntervalMs) {
        s.betTargetIndex = RandomBelow(4) + 1;
        s.betLevelTimer = now;
    }
    if (s.forceLowestBet)
        s.betTargetIndex = 1;
    if (options.betPer == BetPerRandom || s.forceLowestBet)
        nudgeBet(screen, actions, bet, s.betThresholds[static_cast<std::size_t>(s.betTargetIndex)]);
}

void refillBlock(GameScreen& screen, std::string& actions) {
    PlayState& s = g_play.state;
    if (!settings().refillBucket)
        return;
    const std::uint32_t now = desktop().tickCount();
    s.lastRefillVisit = now;
    s.refillVisited = true;
    actions[RefillButtonSpot] = screen.DetectSpot4();
    if (!s.refillButtonTimerSet) {
        s.refillButtonTimer = now - RefillButtonIntervalMs;
        s.refillButtonTimerSet = true;
    }
    if (autoPlayOn() && now - s.refillButtonTimer < RefillButtonIntervalMs)
        return;
    actions[LargeRefillButtonSpot] = screen.DetectSpot8();
    s.refillButtonTimer = now;
}

void pickBlock(GameScreen& screen) {
    const Point o = screen.origin();
    // The points are taken once per visit of the screen, from the origin of its first step.
    std::vector<Point>& points = pickPoints();
    if (points.empty())
        for (const Rect& square : PickSquares)
            points.push_back(RectCentre(square.translated(o)));
    const int n = static_cast<int>(points.size());
    if (n > 0) {
        const int r = RandomBelow(n);
        const int lines = settings().lines;
        setPickIndex(lines >= 1 && lines <= n && lines <= 4 ? lines - 1 : r);
    }
    screen.SetDisplayRegion(PickDisplayArea.translated(o));
}

void rankLabelBlock(GameScreen& screen) {
    const Point o = screen.origin();
    const int dark = CountColorOnScreen(screen.window(), RankLabelGrey,
                                        RankLabelProbe.translated(o), RankLabelTolerance);
    const Rect label = (dark >= RankLabelMinPixels ? RankLabelRight : RankLabelLeft).translated(o);
    g_play.state.rankImage = CaptureArea(screen.window(), label);
    if (g_play.rankImageChanged)
        g_play.rankImageChanged(RankLabelClientRect);
}

// The targets screen 3 shows its targets only under its flag; without the flag the green bar is
// looked for instead.
void targets3Block(GameScreen& screen, std::string& actions) {
    actions[TargetsFlagSpot] = screen.DetectSpot22();
    if (actions[TargetsFlagSpot] == 'X') {
        const Rect area = Targets3Area.translated(screen.origin());
        screen.CollectTargetList3(area);
        screen.SetDisplayRegion(area);
    } else {
        targetList3().clear();
        actions[GreenBarSpot] = screen.DetectSpot3();
    }
}

// The targets screens 1 and 2: the targets in the screen's area make the engine's list, and the
// display panel shows the area.
void targetsBlock(GameScreen& screen, const Rect& offsets,
                  void (GameScreen::*collect)(const Rect&)) {
    const Rect area = offsets.translated(screen.origin());
    (screen.*collect)(area);
    screen.SetDisplayRegion(area);
}

// One clause per screen, in a fixed order: the showing screen's block does its work, and the
// other screens' clauses empty the lists that belong to them.
void runScreenClauses(GameScreen& screen, int showing, std::string& actions) {
    PlayState& s = g_play.state;
    if (showing == ScreenMachine) {
        machineBlock(screen, actions);
    } else {
        grid().clear();
        s.forceLowestBet = false;
    }
    if (showing == ScreenYellowButton)
        actions[YellowButtonSpot] = screen.DetectSpot1();
    if (showing == ScreenTargets3)
        targets3Block(screen, actions);
    else
        targetList3().clear();
    if (showing == ScreenRefill)
        refillBlock(screen, actions);
    if (showing == ScreenPick) {
        pickBlock(screen);
    } else {
        setPickIndex(-1);
        pickPoints().clear();
    }
    if (showing == ScreenTargets2)
        targetsBlock(screen, Targets2Area, &GameScreen::CollectTargetList2);
    else
        targetList2().clear();
    if (showing == ScreenTargets1)
        targetsBlock(screen, Targets1Area, &GameScreen::CollectTargetList1);
    else
        targetList1().clear();
    // The pictures of the play-again and blue square buttons are taken anew on every step that
    // shows them, so the display panel shows them as they look now.
    if (showing == ScreenPlayAgain) {
        s.spotSnapshots[PlayAgainSpot] = Image();
        actions[PlayAgainSpot] = screen.DetectSpot16();
    }
    if (showing == ScreenRank) {
        rankLabelBlock(screen);
        actions[RankButtonSpot] = screen.DetectSpot15();
    }
    if (showing == ScreenBlueSquare) {
        s.spotSnapshots[BlueSquareSpot] = Image();
        actions[BlueSquareSpot] = screen.DetectSpot0();
    }
}

} // namespace

const PlayState& playState() {
    return g_play.state;
}

void resetPlayState() {
    g_play.state = PlayState{};
}

void setRankImageChangedHook(std::function<void(const Rect&)> hook) {
    g_play.rankImageChanged = std::move(hook);
}

std::string GameScreen::Step() {
    // One look for the whole step: the step asks about the mouse button after the location has,
    // and gets the location's answer.
    const DesktopLook look(desktop());
    return stepOnLocation(Locate());
}

std::string GameScreen::stepOnLocation(bool located) {
    PlayState& s = g_play.state;
    if (!located)
        return std::string(BlankActions);
    // The user is using the mouse: nothing is looked at, and the last answer stands.
    if (IsPrimaryButtonDown())
        return s.lastActions;

    std::string& actions = s.lastActions;
    actions = BlankActions;
    s.displayImage = Image();
    clearExaminedSpots();
    runScreenClauses(*this, currentScreen(), actions);
    SnapshotSpots(actions);
    return actions;
}

void GameScreen::SetDisplayRegion(const Rect& rect) {
    g_play.state.displayRegion = rect;
    g_play.state.displayImage = CaptureArea(m_gameWindow, rect);
}

void GameScreen::SnapshotSpots(const std::string& actions) {
    auto& snapshots = g_play.state.spotSnapshots;
    const std::size_t n = std::min(actions.size(), snapshots.size());
    for (std::size_t p = 0; p < n; ++p)
        if (actions[p] == 'X' && snapshots[p].empty())
            snapshots[p] = CaptureArea(m_gameWindow, spotRect(static_cast<int>(p)));
}

// --- the rank picture file
// ------------------------------------------------------------------------

void loadRankImage() {
    g_play.state.rankImage = readRankPicture(rankImageFile());
}

void saveRankImage() {
    writeRankPicture(g_play.state.rankImage, rankImageFile());
}

} // namespace spw

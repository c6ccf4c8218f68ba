// GameScreen::Step: one look at the game. The screen showing is recognised afresh by every
// location; only that screen's block does its work, and the clauses for the other screens empty
// the lists that belong to the screens that are not showing.

#include "play/PlayStateMachine.h"

#include "locate/GameScreen.h"
#include "play/Engine.h"
#include "play/Modes.h"
#include "play/MouseInput.h"
#include "play/Spots.h"
#include "settings/Settings.h"
#include "vision/BmpFile.h"
#include "vision/Capture.h"
#include "vision/ColourSearch.h"
#include "vision/GameScreenDetectors.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace spw {

namespace {

struct PlayModule {
    PlayState state;
    std::function<void(const Rect&)> rankImageChanged;
    // Unset: rankFilePath().
    std::optional<std::string> rankFile;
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
    const int screen = currentScreen();

    if (screen == ScreenMachine) {
        machineBlock(*this, actions);
    } else {
        grid().clear();
        s.forceLowestBet = false;
    }
    if (screen == ScreenYellowButton)
        actions[YellowButtonSpot] = DetectSpot1();
    if (screen == ScreenTargets3) {
        actions[TargetsFlagSpot] = DetectSpot22();
        if (actions[TargetsFlagSpot] == 'X') {
            const Rect area = Targets3Area.translated(origin());
            CollectTargetList3(area);
            SetDisplayRegion(area);
        } else {
            targetList3().clear();
            actions[GreenBarSpot] = DetectSpot3();
        }
    } else {
        targetList3().clear();
    }
    if (screen == ScreenRefill)
        refillBlock(*this, actions);
    if (screen == ScreenPick) {
        pickBlock(*this);
    } else {
        setPickIndex(-1);
        pickPoints().clear();
    }
    if (screen == ScreenTargets2) {
        const Rect area = Targets2Area.translated(origin());
        CollectTargetList2(area);
        SetDisplayRegion(area);
    } else {
        targetList2().clear();
    }
    if (screen == ScreenTargets1) {
        const Rect area = Targets1Area.translated(origin());
        CollectTargetList1(area);
        SetDisplayRegion(area);
    } else {
        targetList1().clear();
    }
    // The pictures of the play-again and blue square buttons are taken anew on every step that
    // shows them, so the display panel shows them as they look now.
    if (screen == ScreenPlayAgain) {
        s.spotSnapshots[PlayAgainSpot] = Image();
        actions[PlayAgainSpot] = DetectSpot16();
    }
    if (screen == ScreenRank) {
        rankLabelBlock(*this);
        actions[RankButtonSpot] = DetectSpot15();
    }
    if (screen == ScreenBlueSquare) {
        s.spotSnapshots[BlueSquareSpot] = Image();
        actions[BlueSquareSpot] = DetectSpot0();
    }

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

std::string rankImageFile() {
    return g_play.rankFile ? *g_play.rankFile : rankFilePath();
}

void setRankImageFile(std::string path) {
    g_play.rankFile = std::move(path);
}

void useDefaultRankImageFile() {
    g_play.rankFile.reset();
}

void loadRankImage() {
    Image& rank = g_play.state.rankImage;
    rank = Image();
    const std::string path = rankImageFile();
    if (path.empty())
        return;
    // The picture fills the RANK box of the main window and is never scaled, so nothing larger
    // than that box is read: a huge or hostile file costs neither memory nor time at start-up.
    PictureBudget budget;
    budget.maxFileBytes = RankPictureFileBudget;
    budget.maxWidth = RankLabelClientRect.width() + 1;
    budget.maxHeight = RankLabelClientRect.height() + 1;
    budget.maxPixels = static_cast<std::uint64_t>(budget.maxWidth * budget.maxHeight);
    std::string error;
    const Image loaded = readBmpFile(path, budget, error);
    // A missing file only means no label until the rank screen is seen again; a file that is
    // there but refused is worth a line, as the user may wonder where the label went.
    std::error_code ignored;
    if (loaded.empty() && std::filesystem::symlink_status(path, ignored).type() !=
                              std::filesystem::file_type::not_found)
        std::fprintf(stderr, "spinwright: the rank picture is ignored: %s\n", error.c_str());
    if (!loaded.empty())
        rank = loaded.toTrueColour();
}

void saveRankImage() {
    const Image& rank = g_play.state.rankImage;
    const std::string path = rankImageFile();
    if (rank.empty() || path.empty())
        return;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !makeSettingsFolder(folder))
        return;
    // At shutdown only the terminal is left to tell; the old file stays whole when this fails.
    std::string error;
    if (!writeFileAtomically(path, encodeBmp(rank.toTrueColour()), error))
        std::fprintf(stderr, "spinwright: the rank picture was not saved: %s\n", error.c_str());
}

} // namespace spw

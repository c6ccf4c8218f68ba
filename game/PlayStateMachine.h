#pragma once

// What the play state machine (GameScreen::Step and GameScreen::PlayActions) keeps from step to
// step, the pictures it takes for the display panel and the main window, and the player's rank
// picture file.

#include "game/GameScreen.h"
#include "game/RankPicture.h"
#include "platform/Geometry.h"
#include "platform/Image.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace spw {

// The screen action string every step starts from.
inline constexpr std::string_view BlankActions = "........................";
static_assert(BlankActions.size() == ActionStringLength);

// The bet levels that "betper" 1..11 choose, indexed by it; entry 0 means no adjustment.
inline constexpr std::array<std::int32_t, 12> BetLevels = {0,    200,  300,  400,  500,  800,
                                                           1100, 1400, 1700, 2000, 2500, 3000};
// "betper" 12 picks one of the levels 1..4 at random, anew every BetLevelIntervalMs.
constexpr int BetPerRandom = 12;
constexpr std::uint32_t BetLevelIntervalMs = 10000;
// Screen 7 offers the refill entry once this long after the refill screen was last visited (4
// hours and 90 seconds).
constexpr std::uint32_t RefillIntervalMs = 14'490'000;
// In automatic play the refill screen's large button is looked for at most this often.
constexpr std::uint32_t RefillButtonIntervalMs = 5000;
// Where screen 7 shows the bet, relative to the game origin (right and bottom inclusive).
constexpr Rect BetArea{208, 514, 248, 539};
// Clicks: a spot button, and a chosen point (a 7 x 7 square around it), with their pauses.
constexpr int SpotClickDelayMs = 100;
constexpr int PointClickDelayMs = 250;
constexpr int PointClickRadius = 3;
// Between two actions of one list the play waits playSpeed times this.
constexpr int PlayPaceUnitMs = 301;
// The client area of the main window that shows the rank picture (right and bottom inclusive).
constexpr Rect RankLabelClientRect{140, 201, 234, 227};

// The play state machine's process-wide state. One instance, written on the user-interface thread
// by GameScreen's play operations only.
struct PlayState {
    // The string of the latest complete step, answered again while the user holds the button.
    std::string lastActions{BlankActions};
    // BetLevels, filled on the first screen-7 step.
    std::vector<std::int32_t> betThresholds;
    // The level aimed at with "betper" 12 or while the lowest bet is forced.
    int betTargetIndex = 1;
    // The lower-stakes marker (spot 5) was seen: bet down to the lowest level until automatic play
    // ends or another screen shows.
    bool forceLowestBet = false;
    // When betTargetIndex was last chosen at random; set on the first screen-7 step.
    std::uint32_t betLevelTimer = 0;
    bool betLevelTimerSet = false;
    // When the refill screen was last visited with "refillbucket" on. Before the first visit the
    // refill is due, as if the last one lay RefillIntervalMs before the program started.
    std::uint32_t lastRefillVisit = 0;
    bool refillVisited = false;
    // When spot 8 was last looked for; before the first time it may be looked for at once.
    std::uint32_t refillButtonTimer = 0;
    bool refillButtonTimerSet = false;
    // The window area the display panel shows on the list screens, and where it was taken.
    Image displayImage;
    Rect displayRegion;
    // The picture of each spot, taken the first time its action was offered.
    std::array<Image, SpotCount> spotSnapshots;
    // The player's rank label, kept in the rank picture file between runs.
    Image rankImage;
};
const PlayState& playState();
// Everything back to its start value (the rank picture included); for tests and tools.
void resetPlayState();

// Called with RankLabelClientRect whenever a step has taken a new rank picture, so that the main
// window repaints that area. None by default.
void setRankImageChangedHook(std::function<void(const Rect& clientArea)> hook);

// GameScreen's construction and destruction: the rank picture is read from rankImageFile() and,
// when there is one, written back to it (game/RankPicture.h).
void loadRankImage();
void saveRankImage();

} // namespace spw

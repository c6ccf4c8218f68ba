#pragma once

// The action vocabulary: the screen action string, the action codes, the engine's chosen points,
// and the names of the game's spots and screens.
//
// A spot is a numbered place on a game screen, 0-23: spot p is at once position p of the screen
// action string, the game screen's spot rectangle p and the action code p. A screen is what
// location recognised by its anchor, numbered 1-10 (0 while none is known).

#include "platform/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace spw {

// --- the screen action string and the action codes --------------------------------------------
// 24 single-byte characters, '.' by default and 'X' where the spot's action is offered. Positions
// 0..16 are spot actions; 17..22 are never actions (22 is a flag the play state machine reads
// itself); 23 is never marked, its number is the code for "click the chosen points".
constexpr std::size_t ActionStringLength = 24;
constexpr int LastSpotAction = 16;
constexpr int ACTION_CHOSEN_POINTS = 23;

// The engine's answer: at most one code, p in 0..16 (click spot p) or ACTION_CHOSEN_POINTS.
using ActionList = std::vector<std::int32_t>;

// A chosen point that is not set.
constexpr Point NoChosenPoint{-1, -1};

// Point 0 is clicked first; point 1, set only by a grid move, after it.
struct ChosenPoints {
    Point point0 = NoChosenPoint;
    Point point1 = NoChosenPoint;
    friend bool operator==(const ChosenPoints&, const ChosenPoints&) = default;
};

// --- spots -----------------------------------------------------------------------------------
// Machine screen (7).
inline constexpr std::size_t RefillEntrySpot = 2; // crimson-striped button: the refill entry
inline constexpr std::size_t LowerStakesSpot = 5; // dark green lower-stakes marker
inline constexpr std::size_t BetMinusSpot = 6;
inline constexpr std::size_t BetPlusSpot = 7;
inline constexpr std::size_t GreenButtonSpot = 13; // green button: the machine offers a game
// Other screens.
inline constexpr std::size_t BlueSquareSpot = 0;        // screen 9: blue square button
inline constexpr std::size_t YellowButtonSpot = 1;      // screen 1: yellow button
inline constexpr std::size_t GreenBarSpot = 3;          // screen 2: green bar button
inline constexpr std::size_t RefillButtonSpot = 4;      // screen 3: yellow button
inline constexpr std::size_t LargeRefillButtonSpot = 8; // screen 3: large yellow button
inline constexpr std::size_t RankButtonSpot = 15;       // screen 10: yellow button
inline constexpr std::size_t PlayAgainSpot = 16;        // screen 8: the play-again button
inline constexpr std::size_t TargetsFlagSpot = 22;      // screen 2: a tab, never clicked

// Whether the screen action string offers the action of `spot`.
inline bool SpotOffered(const std::string& actions, std::size_t spot) {
    return spot < actions.size() && actions[spot] == 'X';
}

// --- screens ---------------------------------------------------------------------------------
enum ScreenId : int {
    ScreenNone = 0,
    ScreenYellowButton = 1,
    ScreenTargets3 = 2,
    ScreenRefill = 3,
    ScreenPick = 4,
    ScreenTargets2 = 5,
    ScreenTargets1 = 6,
    ScreenMachine = 7,
    ScreenPlayAgain = 8,
    ScreenBlueSquare = 9,
    ScreenRank = 10,
};

} // namespace spw

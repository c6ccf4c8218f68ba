// GameScreen::PlayActions: the engine's answer for the latest step, played as clicks on the game.

#include "game/GameScreen.h"
#include "game/PlayStateMachine.h"
#include "play/Actions.h"
#include "play/Engine.h"
#include "play/Modes.h"
#include "play/MouseInput.h"
#include "settings/Settings.h"

namespace spw {

namespace {

// The play-again button starts a new game, which only the user's setting or Play Hint may ask for.
constexpr int PlayAgainCode = static_cast<int>(PlayAgainSpot);
constexpr int LastSpotCode = 22;

void clickChosenPoints(WindowId window) {
    const ChosenPoints points = chosenPoints();
    const Point chosen[2] = {points.point0, points.point1};
    for (int k = 0; k < 2; ++k) {
        const Point p = chosen[k];
        if (p == NoChosenPoint || p == Point{0, 0})
            continue;
        const Rect square{p.x - PointClickRadius, p.y - PointClickRadius, p.x + PointClickRadius,
                          p.y + PointClickRadius};
        if (!PointInWindow(window, square.left, square.top) ||
            !PointInWindow(window, square.right, square.bottom))
            continue;
        // The second point of a grid move is clicked three times in all.
        const int clicks = k == 1 ? 3 : 1;
        for (int i = 0; i < clicks; ++i)
            ClickInRect(window, square, 0, true, PointClickDelayMs, PointClickDelayMs);
    }
}

void clickSpot(WindowId window, const Rect& spot) {
    // Spots without a detector are never laid out; a click needs at least one pixel to land on.
    if (spot.right <= spot.left || spot.bottom <= spot.top)
        return;
    if (PointInWindow(window, spot.left, spot.top) &&
        PointInWindow(window, spot.right, spot.bottom))
        ClickInRect(window, spot, 0, true, SpotClickDelayMs, SpotClickDelayMs);
}

} // namespace

bool GameScreen::PlayActions(const ActionList& codes) {
    // Never click while the user does.
    if (!IsLocated() || IsPrimaryButtonDown() || codes.empty())
        return true;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::int32_t code = codes[i];
        // The waits between actions handle the window's events, so the user may have switched
        // automatic play off, or brought another window to the front, since the last click.
        if (!autoPlayOn())
            return true;
        if (code == PlayAgainCode && !settings().alwaysPlayAgain && !playHintMode())
            return true;
        if (!IsGameForeground())
            return true;
        if (code == ACTION_CHOSEN_POINTS)
            clickChosenPoints(m_gameWindow);
        else if (code >= 0 && code <= LastSpotCode)
            clickSpot(m_gameWindow, spotRect(code));
        if (i + 1 < codes.size())
            WaitPumping(settings().playSpeed * PlayPaceUnitMs);
    }
    return true;
}

} // namespace spw

#pragma once

#include "game/AutoPlayTick.h"
#include "play/Engine.h"
#include "present/PanelState.h"

#include <cstdint>
#include <string>

namespace spw {

// Everything the main window asks of the game and of the move engine, in one place. The program's
// own (LivePlayCore) is one GameScreen and one Engine; the window's tests play a scripted game
// through the same door. The automatic-play tick reaches the game through the same object.
class PlayCore : public PanelPictures, public AutoPlayGame {
public:
    // --- where the game is -------------------------------------------------------------------
    // IsWindowFound comes with AutoPlayGame. Locate looks afresh; answers whether the game is
    // located now.
    virtual bool Locate() = 0;
    // From the last location, without looking.
    virtual bool IsLocated() = 0;
    virtual bool IsGameForeground() = 0;
    virtual void BringGameToFront() = 0;
    // The browser's zoom still waits to be reset (the searching text is then in lower case).
    virtual bool zoomResetPending() = 0;
    // Why the game is not (fully) seen, as a status sentence; empty when location has nothing to
    // add.
    virtual std::string locationNote() = 0;
    // The whole sentence behind a short note (the status line's tool tip); empty when the note
    // says it all.
    virtual std::string locationNoteDetail() = 0;
    // Where the located game lies on the screen (right and bottom exclusive), empty when it is
    // not located.
    virtual Rect gameAreaOnScreen() { return {}; }

    // --- one look and one play ---------------------------------------------------------------
    // Step and PlayActions come with AutoPlayGame.
    // The coin balance the game shows, 0 when nothing legible is there.
    virtual int ReadCoins() = 0;
    virtual bool HasRedMarker() = 0;

    // --- the engine --------------------------------------------------------------------------
    // nextMove and engineBusy come with AutoPlayGame; the chosen points serve both the display
    // panel and the tick.
    ChosenPoints chosenPoints() const override = 0;

    // --- the mode the window is in, for the play state machine -------------------------------
    virtual void publishModes(bool autoPlayOn, bool playHintMode) = 0;
    // The player's rank label captured from the game, or null.
    virtual const Image* rankImage() const = 0;
};

} // namespace spw

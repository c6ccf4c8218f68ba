#pragma once

#include "game/GameScreen.h"
#include "play/Engine.h"
#include "present/PlayCore.h"

namespace spw {

// The program's game: one GameScreen and one Engine, and the pictures the play state machine
// keeps. The engine is made first, so it goes last: the game screen writes the rank picture back
// when it goes.
class LivePlayCore : public PlayCore {
public:
    LivePlayCore();
    ~LivePlayCore() override;

    GameScreen& screen() { return m_screen; }

    bool Locate() override;
    bool IsWindowFound() override;
    bool IsLocated() override;
    bool IsGameForeground() override;
    void BringGameToFront() override;
    bool zoomResetPending() override;
    std::string locationNote() override;
    std::string locationNoteDetail() override;
    Rect gameAreaOnScreen() override { return m_screen.gameAreaOnScreen(); }
    std::string Step() override;
    bool PlayActions(const ActionList& codes) override;
    int ReadCoins() override;
    bool HasRedMarker() override;
    ActionList nextMove(const std::string& actions) override;
    bool engineBusy() override;
    void publishModes(bool autoPlayOn, bool playHintMode) override;
    const Image* rankImage() const override;

    const Image* spotSnapshot(int spot) const override;
    const Image* displayImage() const override;
    Rect displayRegion() const override;
    ChosenPoints chosenPoints() const override;

private:
    Engine m_engine;
    GameScreen m_screen;
};

} // namespace spw

#pragma once

// The automatic-play tick's game made of the core's own parts: one GameScreen and one Engine.

#include "game/AutoPlayTick.h"
#include "game/GameScreen.h"
#include "play/Engine.h"

namespace spw {

class ScreenAndEngine : public AutoPlayGame {
public:
    ScreenAndEngine(GameScreen& screen, Engine& engine) : m_screen(screen), m_engine(engine) {}

    bool IsWindowFound() override;
    std::string Step() override;
    bool PlayActions(const ActionList& codes) override;
    ActionList nextMove(const std::string& actions) override;
    bool engineBusy() override;
    ChosenPoints chosenPoints() const override;

private:
    GameScreen& m_screen;
    Engine& m_engine;
};

} // namespace spw

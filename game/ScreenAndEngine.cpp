#include "game/ScreenAndEngine.h"

namespace spw {

bool ScreenAndEngine::IsWindowFound() {
    return m_screen.IsWindowFound();
}

std::string ScreenAndEngine::Step() {
    return m_screen.Step();
}

bool ScreenAndEngine::PlayActions(const ActionList& codes) {
    return m_screen.PlayActions(codes);
}

ActionList ScreenAndEngine::nextMove(const std::string& actions) {
    return m_engine.nextMove(actions);
}

bool ScreenAndEngine::engineBusy() {
    return spw::engineBusy();
}

ChosenPoints ScreenAndEngine::chosenPoints() const {
    return spw::chosenPoints();
}

} // namespace spw

#include "present/LivePlayCore.h"

#include "game/PlayStateMachine.h"
#include "play/Modes.h"

namespace spw {

LivePlayCore::LivePlayCore() = default;
LivePlayCore::~LivePlayCore() = default;

bool LivePlayCore::Locate() {
    return m_screen.Locate();
}
bool LivePlayCore::IsWindowFound() {
    return m_screen.IsWindowFound();
}
bool LivePlayCore::IsLocated() {
    return m_screen.IsLocated();
}
bool LivePlayCore::IsGameForeground() {
    return m_screen.IsGameForeground();
}
void LivePlayCore::BringGameToFront() {
    m_screen.BringGameToFront();
}
bool LivePlayCore::zoomResetPending() {
    return spw::zoomResetPending();
}

std::string LivePlayCore::locationNote() {
    return spw::locationNote();
}

std::string LivePlayCore::locationNoteDetail() {
    return spw::locationNoteDetail();
}
std::string LivePlayCore::Step() {
    return m_screen.Step();
}
bool LivePlayCore::PlayActions(const ActionList& codes) {
    return m_screen.PlayActions(codes);
}
int LivePlayCore::ReadCoins() {
    return m_screen.ReadCoins();
}
bool LivePlayCore::HasRedMarker() {
    return m_screen.HasRedMarker();
}
ActionList LivePlayCore::nextMove(const std::string& actions) {
    return m_engine.nextMove(actions);
}
bool LivePlayCore::engineBusy() {
    return spw::engineBusy();
}
void LivePlayCore::publishModes(bool autoPlayOn, bool playHintMode) {
    setAutoPlayOn(autoPlayOn);
    setPlayHintMode(playHintMode);
}
const Image* LivePlayCore::rankImage() const {
    return &playState().rankImage;
}
const Image* LivePlayCore::spotSnapshot(int spot) const {
    if (spot < 0 || spot >= SpotCount)
        return nullptr;
    return &playState().spotSnapshots[static_cast<std::size_t>(spot)];
}
const Image* LivePlayCore::displayImage() const {
    return &playState().displayImage;
}
Rect LivePlayCore::displayRegion() const {
    return playState().displayRegion;
}
ChosenPoints LivePlayCore::chosenPoints() const {
    return spw::chosenPoints();
}

} // namespace spw

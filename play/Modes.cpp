#include "play/Modes.h"

namespace spw {

namespace {
struct Modes {
    bool autoPlayOn = false;
    bool playHintMode = false;
};
Modes g_modes;
} // namespace

bool autoPlayOn() {
    return g_modes.autoPlayOn;
}
void setAutoPlayOn(bool on) {
    g_modes.autoPlayOn = on;
}
bool playHintMode() {
    return g_modes.playHintMode;
}
void setPlayHintMode(bool on) {
    g_modes.playHintMode = on;
}

} // namespace spw

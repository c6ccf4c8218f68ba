#pragma once

namespace spw {

// The play modes of the main window's timer loop. Only that loop writes them (the window publishes
// them whenever it switches); the play state machine reads them to decide whether it may click and
// how often it looks for the refill button. Both are off at start.
//
// autoPlayOn: automatic play is running (AutoPlay, or Play Hint's single move).
// playHintMode: the running automatic play was started by Play Hint and ends after one move.
bool autoPlayOn();
void setAutoPlayOn(bool on);
bool playHintMode();
void setPlayHintMode(bool on);

} // namespace spw

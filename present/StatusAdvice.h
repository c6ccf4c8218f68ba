#pragma once

#include <string>

namespace spw {

// Said on the status line in place of "Game Not Found" once automatic play has stopped because
// the game's window went (closed or minimised), until the game is seen again.
inline constexpr const char* AutoPlayStoppedNote = "AutoPlay stopped: the game's window is gone";

// Said during automatic play while the desktop refused to bring the game's window to the front
// (Windows lets a program take the foreground only at some moments) and the game is not in front.
inline constexpr const char* FrontRefusedNote =
    "Windows kept the game's window behind: click the game's window";

// What the user can do next in the state a status-line text stands for, as a sentence or two for
// the status line's tool tip; empty for a text it does not know.
std::string statusAdvice(const std::string& status);

} // namespace spw

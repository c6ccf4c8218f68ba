#pragma once

// Which file a sound named in the settings is, and whether the start-up sound is played. The
// playing itself belongs to each window's toolkit.

#include "settings/Settings.h"

#include <string>

namespace spw {

// Where a sound file the settings name is: a relative name is resolved against the program's
// folder, and, when no such file is there, against <prefix>/share/spinwright beside an installed
// program's <prefix>/bin, where the default sound is installed. An absolute name stays.
std::string soundFilePath(const std::string& programFolder, const std::string& soundFile);

// The start-up sound for a program in `programFolder`: empty when "Play sound on startup" is off
// or no file is named.
std::string startupSoundPath(const Settings& values, const std::string& programFolder);

// Whether a player should take the file: a regular file within the sound file budget
// (SoundFileBudget), looked at without blocking (a FIFO or a device is refused).
bool isPlayableSoundFile(const std::string& path);

} // namespace spw

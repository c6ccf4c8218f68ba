#pragma once

#include <functional>
#include <string>

namespace spw {

// Starts playing a wave file and returns at once. A missing or unplayable file plays nothing and
// is not reported: the start-up sound is a nicety.
void playSoundFile(const std::string& path);

// Replaces what playSoundFile does (tests record the paths); an empty function puts the
// Qt Multimedia player back.
void setSoundPlayer(std::function<void(const std::string& path)> player);

} // namespace spw

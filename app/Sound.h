#pragma once

#include "present/SoundFiles.h"

#include <functional>
#include <memory>
#include <string>

namespace spw {

// Starts playing a wave file and returns at once. A missing or oversized file (a start-up sound
// is seconds of audio, and a larger file would be held in memory for nothing), a device or a FIFO
// plays nothing, and the reason is said once on stderr; the start-up sound is a nicety, so no
// window tells it. Plays only while a SoundPlayer
// exists (or a replacement is set).
void playSoundFile(const std::string& path);

// Replaces what playSoundFile does (tests record the paths); an empty function puts the
// Qt Multimedia player back.
void setSoundPlayer(std::function<void(const std::string& path)> player);

// The owner of the sound being played. The program makes one after its application object and
// before its window, so that the sound and Qt Multimedia's objects are released while the
// application object still exists; without one nothing is played.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void play(const std::string& path);

private:
    struct Playing;
    std::unique_ptr<Playing> m_playing;
    // The file last refused, so that its reason is said once.
    std::string m_refused;
};

} // namespace spw

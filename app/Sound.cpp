#include "app/Sound.h"

#include "platform/Files.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace spw {

namespace {

std::function<void(const std::string&)>& replacement() {
    static std::function<void(const std::string&)> player;
    return player;
}

// The player the program made, if any. Plain pointers only: nothing here outlives the player.
SoundPlayer*& currentPlayer() {
    static SoundPlayer* player = nullptr;
    return player;
}

} // namespace

struct SoundPlayer::Playing {
    std::unique_ptr<QSoundEffect> effect;
};

SoundPlayer::SoundPlayer() : m_playing(std::make_unique<Playing>()) {
    if (currentPlayer() == nullptr)
        currentPlayer() = this;
}

SoundPlayer::~SoundPlayer() {
    if (currentPlayer() == this)
        currentPlayer() = nullptr;
    if (m_playing->effect)
        m_playing->effect->stop();
}

void SoundPlayer::play(const std::string& path) {
    std::string error;
    if (!checkReadableFile(path, SoundFileBudget, error)) {
        // Said once for each file on the terminal: the user asked for a sound and hears none.
        if (m_refused != path)
            std::fprintf(stderr, "spinwright: the sound is not played: %s\n", error.c_str());
        m_refused = path;
        return;
    }
    // One sound at a time, kept until the next one replaces it or the player goes: the effect
    // must outlive the call for the sound to go on playing.
    m_playing->effect.reset();
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(
        QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath()));
    effect->play();
    m_playing->effect = std::move(effect);
}

void playSoundFile(const std::string& path) {
    if (path.empty())
        return;
    if (replacement())
        replacement()(path);
    else if (currentPlayer() != nullptr)
        currentPlayer()->play(path);
}

void setSoundPlayer(std::function<void(const std::string& path)> player) {
    replacement() = std::move(player);
}

} // namespace spw

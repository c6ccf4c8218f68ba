#include "app/Sound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace spw {

namespace {

std::function<void(const std::string&)>& player() {
    static std::function<void(const std::string&)> replacement;
    return replacement;
}

void playWithQt(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile())
        return;
    // One sound at a time, kept until the next one replaces it: the effect must outlive the call
    // for the sound to go on playing.
    static std::unique_ptr<QSoundEffect> effect;
    effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    effect->play();
}

} // namespace

void playSoundFile(const std::string& path) {
    if (path.empty())
        return;
    if (player())
        player()(path);
    else
        playWithQt(path);
}

void setSoundPlayer(std::function<void(const std::string& path)> replacement) {
    player() = std::move(replacement);
}

} // namespace spw

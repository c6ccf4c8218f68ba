#include "present/SoundFiles.h"

#include "platform/Files.h"

#include <filesystem>

namespace spw {

namespace fs = std::filesystem;

namespace {

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(pathFromUtf8(path), error);
}

} // namespace

std::string soundFilePath(const std::string& programFolder, const std::string& soundFile) {
    std::string beside = resolveAgainstFolder(programFolder, soundFile);
    if (soundFile.empty() || beside == soundFile || programFolder.empty() || exists(beside))
        return beside;
    const std::string installed =
        resolveAgainstFolder(programFolder + "/../share/spinwright", soundFile);
    if (!exists(installed))
        return beside;
    // The installed file by a plain absolute path, without the detour through bin/.. .
    std::error_code error;
    const fs::path absolute = fs::absolute(pathFromUtf8(installed), error);
    return error ? installed : displayPath(absolute.lexically_normal());
}

std::string startupSoundPath(const Settings& values, const std::string& programFolder) {
    if (!values.playSoundOnStart || values.soundFile.empty())
        return {};
    return soundFilePath(programFolder, values.soundFile);
}

bool isPlayableSoundFile(const std::string& path) {
    std::string error;
    return checkReadableFile(path, SoundFileBudget, error);
}

} // namespace spw

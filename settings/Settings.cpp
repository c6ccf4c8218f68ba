#include "settings/Settings.h"

#include "platform/Files.h"
#include "settings/Config.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace spw {
namespace {

namespace fs = std::filesystem;

// --- the keys ------------------------------------------------------------------------------------
// This table is the one place that knows each key: its section, its exact text (colons included),
// the field it fills, its default, its load rule and whether a save writes it. Its order is the
// order of loading and of saving, and so the order of the sections in a new file.

using Field = std::variant<int Settings::*, bool Settings::*, std::string Settings::*>;

// A value read outside [low, high] loads as `otherwise`.
struct Range {
    int low;
    int high;
    int otherwise;
};

struct Key {
    std::string_view section;
    std::string_view name;
    Field field;
    int defaultNumber = 0;          // numbers and flags
    std::string_view defaultText{}; // text
    std::optional<Range> range{};
    bool saved = true;
};

const std::array<Key, 17>& keys() {
    static const std::array<Key, 17> table{{
        {"SPEED", "PlaySpeed:", &Settings::playSpeed, 10, {}, Range{1, 10, 10}},
        {"GENERAL", "AlwaysHint:", &Settings::alwaysHint, 1},
        {"GENERAL", "MinimizeToTray:", &Settings::minimizeToTray, 0},
        {"GENERAL", "AlwaysOnTop:", &Settings::alwaysOnTop, 1},
        {"AUTO-PLAY", "AlwaysPlayAgain:", &Settings::alwaysPlayAgain, 1},
        {"AUTO-PLAY", "PlayTime:", &Settings::playTime, 6},
        {"SOUND", "PlaySoundOnStart2:", &Settings::playSoundOnStart, 0},
        {"SOUND", "SoundFile:", &Settings::soundFile, 0, DefaultSoundFile},
        {"GAME", "stockpilerank", &Settings::stockpileRank, 0},
        {"GAME", "stockpile_mode", &Settings::stockpileMode, 0},
        {"GAME", "refillbucket", &Settings::refillBucket, 1},
        {"GAME", "lowerstakes", &Settings::lowerStakes, 1},
        {"GAME", "highestrank", &Settings::highestRank, 0, {}, {}, false},
        {"GAME", "useall", &Settings::useAll, 1},
        {"GAME", "lines", &Settings::lines, 0, {}, Range{0, 4, 0}},
        {"GAME", "betper", &Settings::betPer, 0, {}, Range{0, 12, 0}},
        {"GENERAL", "TemplatePack:", &Settings::templatePack, 0, ""},
    }};
    return table;
}

// Cross-key rule: a limited play time keeps starting new games until the limit runs out.
constexpr int UnlimitedPlayTime = 6;

std::string joinPath(const std::string& folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    return pathToUtf8(pathFromUtf8(folder) / pathFromUtf8(name));
}

} // namespace

// --- the record ----------------------------------------------------------------------------------

Settings defaultSettings() {
    Settings values;
    for (const Key& key : keys()) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(values.*member)>;
                if constexpr (std::is_same_v<Value, std::string>)
                    values.*member = std::string(key.defaultText);
                else if constexpr (std::is_same_v<Value, bool>)
                    values.*member = key.defaultNumber != 0;
                else
                    values.*member = key.defaultNumber;
            },
            key.field);
    }
    return values;
}

Settings& settings() {
    static Settings current = defaultSettings();
    return current;
}

namespace {

// A text value read back exactly as a save writes it: a line break or a NUL, which only a hand
// edit can put there (a lone CR inside a line, say), is dropped, so that the value can be saved
// again and one bad edit does not make every later save fail.
std::string savableText(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return text;
}

} // namespace

Settings readSettings(const ProfileReading& file) {
    Settings values;
    for (const Key& key : keys()) {
        const std::optional<std::string> stored = file.value(key.section, key.name);
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(values.*member)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    values.*member = stored ? savableText(*stored) : std::string(key.defaultText);
                } else {
                    int number =
                        stored ? profileInt(*stored, key.defaultNumber) : key.defaultNumber;
                    if (key.range && (number < key.range->low || number > key.range->high))
                        number = key.range->otherwise;
                    if constexpr (std::is_same_v<Value, bool>)
                        values.*member = number != 0;
                    else
                        values.*member = number;
                }
            },
            key.field);
    }
    // Corrected in memory only: the file keeps what it holds until the next save.
    if (values.playTime < UnlimitedPlayTime && !values.alwaysPlayAgain)
        values.alwaysPlayAgain = true;
    return values;
}

Settings readSettings(const CConfig& config) {
    return readSettings(config.readProfile());
}

void loadSettings() {
    loadSettings(CConfig());
}

void loadSettings(const CConfig& config) {
    const ProfileReading file = config.readProfile();
    // The file is read once a load; a file that is there but cannot be used is said once, and the
    // program goes on with every setting at its default.
    if (file.state == ProfileReading::State::Unreadable)
        std::fprintf(
            stderr,
            "spinwright: the settings file is not used (every setting at its default): %s\n",
            file.reason.c_str());
    settings() = readSettings(file);
}

bool saveSettings(const Settings& values) {
    CConfig config;
    return saveSettings(values, config);
}

std::vector<ProfileEntry> settingsEntries(const Settings& values) {
    std::vector<ProfileEntry> entries;
    for (const Key& key : keys()) {
        if (!key.saved)
            continue;
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(values.*member)>;
                if constexpr (std::is_same_v<Value, std::string>)
                    entries.push_back({key.section, key.name, values.*member});
                else
                    entries.push_back(
                        {key.section, key.name, std::to_string(static_cast<int>(values.*member))});
            },
            key.field);
    }
    return entries;
}

bool saveSettings(const Settings& values, CConfig& config) {
    return config.writeEntries(settingsEntries(values));
}

std::vector<SettingReading> describeSettings(const CConfig& config) {
    const ProfileReading file = config.readProfile();
    const Settings values = readSettings(file);
    std::vector<SettingReading> readings;
    for (const Key& key : keys()) {
        SettingReading reading{key.section, key.name, {}, file.value(key.section, key.name)};
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(values.*member)>;
                if constexpr (std::is_same_v<Value, std::string>)
                    reading.loaded = values.*member;
                else
                    reading.loaded = std::to_string(static_cast<int>(values.*member));
            },
            key.field);
        readings.push_back(std::move(reading));
    }
    return readings;
}

// --- where the files are -------------------------------------------------------------------------

std::string userSettingsFolder() {
    return userProgramDataFolder();
}

std::string settingsFolder() {
    return settingsFolder([](const std::string& folder) {
        return !isInstalledProgramFolder(folder) && isFolderWritable(folder);
    });
}

std::string settingsFolder(const std::function<bool(const std::string&)>& canWrite) {
    std::string programFolder = executableFolder();
    if (canWrite(programFolder))
        return programFolder;
    const std::string userFolder = userSettingsFolder();
    return userFolder.empty() ? programFolder : userFolder;
}

std::string settingsFilePath() {
    return joinPath(settingsFolder(), SettingsFileName);
}

std::string rankFilePath() {
    return joinPath(settingsFolder(), RankFileName);
}

bool makeSettingsFolder(const std::string& folder, std::string* reason) {
    std::error_code error;
    if (fs::is_directory(pathFromUtf8(folder), error))
        return true;
    const fs::path path = pathFromUtf8(folder).lexically_normal();
    const fs::path parent =
        path.has_filename() ? path.parent_path() : path.parent_path().parent_path();
    // The folder and the configuration folder it lies in (~/.config, $XDG_CONFIG_HOME) are made;
    // nothing above them is. A home folder that is not there stays not there: making one would
    // hide the real fault (a wrong HOME) behind files in a place nobody looks.
    std::string failure;
    if (!parent.empty() && !fs::is_directory(parent, error)) {
        const fs::path above = parent.parent_path();
        if (!above.empty() && !fs::is_directory(above, error)) {
            if (reason)
                *reason = folder + ": cannot make the folder, since " + pathToUtf8(above) +
                          " does not exist (it is not made)";
            return false;
        }
        if (!makePrivateFolder(pathToUtf8(parent), failure)) {
            if (reason)
                *reason = pathToUtf8(parent) + ": cannot make the folder (" + failure + ")";
            return false;
        }
    }
    if (!makePrivateFolder(pathToUtf8(path), failure)) {
        if (reason)
            *reason = pathToUtf8(path) + ": cannot make the folder (" + failure + ")";
        return false;
    }
    if (!fs::is_directory(path, error)) {
        if (reason)
            *reason = folder + ": is not a folder";
        return false;
    }
    return true;
}

std::string resolveAgainstFolder(std::string_view folder, std::string_view path) {
    // Absolute: "/x", and on Windows also "C:\x" and "\\server\share\x".
    const fs::path asPath = pathFromUtf8(path);
    if (!path.empty() &&
        (path.front() == '/' || asPath.is_absolute() || asPath.has_root_directory()))
        return std::string(path);
    if (folder.empty())
        return std::string(path);
    // '/' separates on Windows as well.
    std::string base(folder);
    base += '/';
    std::string collapsed;
    for (const char c : base)
        if (c != '/' || collapsed.empty() || collapsed.back() != '/')
            collapsed += c;
    return collapsed + std::string(path);
}

} // namespace spw

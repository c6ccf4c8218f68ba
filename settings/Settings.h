#pragma once

#include "platform/Folders.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spw {

class CConfig;
struct ProfileEntry;
struct ProfileReading;

// The names of the files that live in the settings folder, and the start-up sound's default.
inline constexpr std::string_view SettingsFileName = "Corvell.ini";
inline constexpr std::string_view RankFileName = "rank.bmp";
inline constexpr std::string_view DefaultSoundFile = "Corvell.wav";

// The user's settings, one field per key of the settings file. The options dialog fills one of
// these and hands it to saveSettings; the program reads the process-wide one, settings().
struct Settings {
    int playSpeed = 0; // 1 (fast) to 10 (slow): 301 ms a unit between actions
    bool alwaysHint = false;
    bool minimizeToTray = false;
    bool alwaysOnTop = false;
    bool alwaysPlayAgain = false;
    int playTime = 0; // 0-5: 1, 2, 4, 8, 16, 24 hours; 6: no limit
    bool playSoundOnStart = false;
    std::string soundFile;
    int stockpileRank = 0; // kept and written back only
    bool stockpileMode = false;
    bool refillBucket = false;
    bool lowerStakes = false;
    int highestRank = 0; // read only, never written
    bool useAll = false;
    int lines = 0;  // screen 4's choice: 0 random, 1-4 the first to fourth from the left
    int betPer = 0; // 0 the current bet, 1-11 a fixed level, 12 a random level
    // The folder of a template pack that replaces the compiled-in pictures; empty for none.
    std::string templatePack;

    bool operator==(const Settings&) const = default;
};

// The record as a missing settings file loads: every key at its default.
Settings defaultSettings();

// The process-wide settings, read and written on the user-interface thread only. They hold the
// defaults until the first load.
Settings& settings();

// What the file holds, through the load rules: each key read with its default, flags on when
// non-zero, "PlaySpeed:" outside 1-10 as 10, "lines" outside 0-4 and "betper" outside 0-12 as 0,
// and "AlwaysPlayAgain:" on whenever "PlayTime:" is below 6. Never fails.
Settings readSettings(const CConfig& config);
// The same from a file already read: every key answered from it.
Settings readSettings(const ProfileReading& file);
// settings() := readSettings of the settings file (or of `config`).
void loadSettings();
void loadSettings(const CConfig& config);

// Writes every key of `values` but "highestrank", as it is (nothing is clamped), in one
// replacement of the file: either every value reaches the file or none does. False when the file
// could not be written, or when the sound file's name holds a line break, which the file format
// cannot carry.
bool saveSettings(const Settings& values);
// The entries a save writes, in order.
std::vector<ProfileEntry> settingsEntries(const Settings& values);
bool saveSettings(const Settings& values, CConfig& config);

// One key of a settings file as a load reads it, for a person checking a hand-edited file.
struct SettingReading {
    std::string_view section;
    std::string_view key;
    // The value the program goes by after the load rules, written as a save would write it.
    std::string loaded;
    // The file's own text for the key; nothing when the file lacks it.
    std::optional<std::string> stored;
};
// Every key, in load order, read from the config's file.
std::vector<SettingReading> describeSettings(const CConfig& config);

// --- where the files are -----------------------------------------------------------------------

// The file the Windows installer puts beside the program it installs (a portable copy unpacked
// from the zip has none); its text tells the user what it is for.
inline constexpr std::string_view InstalledCopyMarkerName = "Spinwright-installed.txt";

// Whether the folder holds an installed copy of the program, whose settings never live beside it:
// on Linux the folder `cmake --install` puts the programs in (<prefix>/bin), on Windows a folder
// holding the installer's marker file (InstalledCopyMarkerName).
bool isInstalledProgramFolder(const std::string& folder);

// The per-user folder (userProgramDataFolder: $XDG_CONFIG_HOME/spinwright or ~/.config/spinwright
// on Linux, Spinwright in the roaming application data on Windows). Empty when not even a home
// folder is known.
std::string userSettingsFolder();

// The folder that holds the settings file and "rank.bmp": the executable's folder whenever it can
// be written, as for a program unpacked into a folder of the user's; otherwise (an installed
// program) the per-user folder. The decision is made afresh at every call and depends on nothing
// but the executable's folder: a settings file in the per-user folder is not looked at while the
// executable's folder is writable. `canWrite` answers the writability question in place of the
// file system. An installed copy's folder (isInstalledProgramFolder) never counts as writable:
// on Linux it is the machine's, shared by every user, also when this user (root) may write it; on
// Windows uninstalling removes it.
std::string settingsFolder();
std::string settingsFolder(const std::function<bool(const std::string&)>& canWrite);

// The settings file and the rank picture in settingsFolder().
std::string settingsFilePath();
std::string rankFilePath();

// Makes the folder for writing a file into, and the folder it lies in when that is missing (the
// configuration folder, ~/.config), private to the user (0700) as per-user configuration folders
// are. Nothing further up is made: a missing home folder stays missing. False, with a one-line
// reason when asked, when the folder does not exist afterwards.
bool makeSettingsFolder(const std::string& folder, std::string* reason = nullptr);

// The path of a file named in the settings (the start-up sound): an absolute path as it is, any
// other path taken relative to `folder`. Repeated '/' in the folder collapse to one; the path
// itself is not rewritten. An empty folder leaves the path relative to the working folder.
std::string resolveAgainstFolder(std::string_view folder, std::string_view path);

} // namespace spw

#include "settings/Settings.h"

#include "platform/Files.h"
#include "settings/Config.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace spw {
namespace {

using test::ScratchFolder;

// Every key of the settings file as the file and the program know it: section, exact key text,
// the field it fills (as text), its default, and a stored value with what it loads as.
struct KeyCase {
    const char* section;
    const char* key;
    std::function<std::string(const Settings&)> field;
    const char* defaultValue;
    const char* stored;
    const char* loaded;
};

std::string number(int value) {
    return std::to_string(value);
}

const std::vector<KeyCase>& everyKey() {
    static const std::vector<KeyCase> keys = {
        {"SPEED", "PlaySpeed:", [](const Settings& s) { return number(s.playSpeed); }, "10", "3",
         "3"},
        {"GENERAL", "AlwaysHint:", [](const Settings& s) { return number(s.alwaysHint); }, "1", "0",
         "0"},
        {"GENERAL", "MinimizeToTray:", [](const Settings& s) { return number(s.minimizeToTray); },
         "0", "7", "1"},
        {"GENERAL", "AlwaysOnTop:", [](const Settings& s) { return number(s.alwaysOnTop); }, "1",
         "0", "0"},
        {"AUTO-PLAY", "AlwaysPlayAgain:",
         [](const Settings& s) { return number(s.alwaysPlayAgain); }, "1", "0", "0"},
        {"AUTO-PLAY", "PlayTime:", [](const Settings& s) { return number(s.playTime); }, "6", "3",
         "3"},
        {"SOUND", "PlaySoundOnStart2:",
         [](const Settings& s) { return number(s.playSoundOnStart); }, "0", "1", "1"},
        {"SOUND", "SoundFile:", [](const Settings& s) { return s.soundFile; }, "Corvell.wav",
         "/usr/share/sounds/ding.wav", "/usr/share/sounds/ding.wav"},
        {"GAME", "stockpilerank", [](const Settings& s) { return number(s.stockpileRank); }, "0",
         "5", "5"},
        {"GAME", "stockpile_mode", [](const Settings& s) { return number(s.stockpileMode); }, "0",
         "1", "1"},
        {"GAME", "refillbucket", [](const Settings& s) { return number(s.refillBucket); }, "1", "0",
         "0"},
        {"GAME", "lowerstakes", [](const Settings& s) { return number(s.lowerStakes); }, "1", "0",
         "0"},
        {"GAME", "highestrank", [](const Settings& s) { return number(s.highestRank); }, "0", "37",
         "37"},
        {"GAME", "useall", [](const Settings& s) { return number(s.useAll); }, "1", "0", "0"},
        {"GAME", "lines", [](const Settings& s) { return number(s.lines); }, "0", "4", "4"},
        {"GAME", "betper", [](const Settings& s) { return number(s.betPer); }, "0", "12", "12"},
    };
    return keys;
}

Settings readFrom(const ScratchFolder& folder, const std::string& text) {
    ScratchFolder::write(folder.file("Corvell.ini"), text);
    return readSettings(CConfig(folder.file("Corvell.ini")));
}

TEST(Settings, MissingFileLoadsTheDefaultOfEveryKey) {
    ScratchFolder folder;
    const Settings loaded = readSettings(CConfig(folder.file("Corvell.ini")));
    for (const KeyCase& k : everyKey())
        EXPECT_EQ(k.field(loaded), k.defaultValue) << k.key;
    EXPECT_EQ(loaded, defaultSettings());
    EXPECT_EQ(settings(), defaultSettings()) << "before the first load";
    EXPECT_FALSE(std::filesystem::exists(folder.file("Corvell.ini"))) << "loading writes nothing";
}

// Each key alone in a file: it fills its own field and no other; in another section, or (for the
// keys with a colon) written without its colon, it is not read at all.
TEST(Settings, EveryKeyIsReadFromItsSectionUnderItsExactName) {
    ScratchFolder folder;
    for (const KeyCase& k : everyKey()) {
        const Settings loaded =
            readFrom(folder, "[" + std::string(k.section) + "]\n" + k.key + "=" + k.stored + "\n");
        for (const KeyCase& other : everyKey())
            EXPECT_EQ(other.field(loaded), &other == &k ? k.loaded : other.defaultValue)
                << "file holding " << k.key << ", field of " << other.key;

        EXPECT_EQ(readFrom(folder, std::string("[ELSEWHERE]\n") + k.key + "=" + k.stored + "\n"),
                  defaultSettings())
            << k.key;
        std::string withoutColon = k.key;
        if (withoutColon.back() == ':') {
            withoutColon.pop_back();
            EXPECT_EQ(readFrom(folder, "[" + std::string(k.section) + "]\n" + withoutColon + "=" +
                                           k.stored + "\n"),
                      defaultSettings())
                << withoutColon;
        }
    }
}

TEST(Settings, LoadRulesCorrectValuesInMemoryOnly) {
    struct Case {
        std::string text;
        std::function<int(const Settings&)> field;
        int expected;
    };
    const auto speed = [](const Settings& s) { return s.playSpeed; };
    const auto lines = [](const Settings& s) { return s.lines; };
    const auto bet = [](const Settings& s) { return s.betPer; };
    const auto again = [](const Settings& s) { return int(s.alwaysPlayAgain); };
    const auto hint = [](const Settings& s) { return int(s.alwaysHint); };
    const Case cases[] = {
        {"[SPEED]\nPlaySpeed:=0", speed, 10},
        {"[SPEED]\nPlaySpeed:=11", speed, 10},
        {"[SPEED]\nPlaySpeed:=-4", speed, 10},
        {"[SPEED]\nPlaySpeed:=abc", speed, 10},
        {"[SPEED]\nPlaySpeed:=99999999999", speed, 10},
        {"[SPEED]\nPlaySpeed:=1", speed, 1},
        {"[SPEED]\nPlaySpeed:=7 units", speed, 7},
        {"[GAME]\nlines=5", lines, 0},
        {"[GAME]\nlines=-1", lines, 0},
        {"[GAME]\nlines=4", lines, 4},
        {"[GAME]\nbetper=13", bet, 0},
        {"[GAME]\nbetper=-1", bet, 0},
        {"[GAME]\nbetper=12", bet, 12},
        {"[AUTO-PLAY]\nPlayTime:=2\nAlwaysPlayAgain:=0", again, 1},
        {"[AUTO-PLAY]\nPlayTime:=-1\nAlwaysPlayAgain:=0", again, 1},
        {"[AUTO-PLAY]\nPlayTime:=6\nAlwaysPlayAgain:=0", again, 0},
        {"[AUTO-PLAY]\nPlayTime:=7\nAlwaysPlayAgain:=0", again, 0},
        {"[AUTO-PLAY]\nPlayTime:=99", [](const Settings& s) { return s.playTime; }, 99},
        {"[GAME]\nstockpilerank=42", [](const Settings& s) { return s.stockpileRank; }, 42},
        {"[GENERAL]\nAlwaysHint:=-1", hint, 1},
        {"[GENERAL]\nAlwaysHint:=no", hint, 0},
        {"[GENERAL]\nAlwaysHint:=", hint, 1},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        EXPECT_EQ(c.field(readFrom(folder, c.text)), c.expected) << c.text;
        EXPECT_EQ(ScratchFolder::read(folder.file("Corvell.ini")), c.text)
            << "the file keeps what it holds";
    }
}

TEST(Settings, LoadFillsTheProcessWideRecord) {
    ScratchFolder folder;
    ScratchFolder::write(folder.file("Corvell.ini"),
                         "[GAME]\nlines=3\n[SOUND]\nSoundFile:=x.wav\n");
    loadSettings(CConfig(folder.file("Corvell.ini")));
    EXPECT_EQ(settings().lines, 3);
    EXPECT_EQ(settings().soundFile, "x.wav");
    EXPECT_EQ(settings().playSpeed, 10);
}

TEST(Settings, SaveWritesEveryKeyButHighestRankInOrder) {
    ScratchFolder folder;
    CConfig config(folder.file("Corvell.ini"));
    Settings values = defaultSettings();
    values.highestRank = 55;
    values.templatePack = "/home/me/dusk pack";
    ASSERT_TRUE(saveSettings(values, config));
    EXPECT_EQ(ScratchFolder::read(config.path()), "[SPEED]\n"
                                                  "PlaySpeed:=10\n"
                                                  "\n"
                                                  "[GENERAL]\n"
                                                  "AlwaysHint:=1\n"
                                                  "MinimizeToTray:=0\n"
                                                  "AlwaysOnTop:=1\n"
                                                  "TemplatePack:=/home/me/dusk pack\n"
                                                  "\n"
                                                  "[AUTO-PLAY]\n"
                                                  "AlwaysPlayAgain:=1\n"
                                                  "PlayTime:=6\n"
                                                  "\n"
                                                  "[SOUND]\n"
                                                  "PlaySoundOnStart2:=0\n"
                                                  "SoundFile:=Corvell.wav\n"
                                                  "\n"
                                                  "[GAME]\n"
                                                  "stockpilerank=0\n"
                                                  "stockpile_mode=0\n"
                                                  "refillbucket=1\n"
                                                  "lowerstakes=1\n"
                                                  "useall=1\n"
                                                  "lines=0\n"
                                                  "betper=0\n");
    EXPECT_EQ(folder.listing(), "Corvell.ini");
}

TEST(Settings, SavedValuesLoadBack) {
    ScratchFolder folder;
    CConfig config(folder.file("Corvell.ini"));
    // Every field away from its default (highestrank is never written, so it stays at 0).
    Settings values = defaultSettings();
    values.playSpeed = 3;
    values.alwaysHint = false;
    values.minimizeToTray = true;
    values.alwaysOnTop = false;
    values.alwaysPlayAgain = false;
    values.playTime = 6;
    values.playSoundOnStart = true;
    values.soundFile = "sounds/ding dong.wav";
    values.stockpileRank = 4;
    values.stockpileMode = true;
    values.refillBucket = false;
    values.lowerStakes = false;
    values.useAll = false;
    values.lines = 2;
    values.betPer = 11;
    for (const KeyCase& k : everyKey()) {
        if (std::string(k.key) != "highestrank" && std::string(k.key) != "PlayTime:") {
            EXPECT_NE(k.field(values), k.defaultValue) << k.key;
        }
    }

    ASSERT_TRUE(saveSettings(values, config));
    EXPECT_EQ(readSettings(config), values);
    values.alwaysPlayAgain = true;
    values.playTime = 1;
    ASSERT_TRUE(saveSettings(values, config));
    EXPECT_EQ(readSettings(config), values);
}

// A save into an existing file changes the entries' values and nothing else: comments, unknown
// keys, the CRLF endings and the never-written "highestrank" stay. Values are written as they are.
TEST(Settings, SaveEditsAnExistingFileInPlace) {
    ScratchFolder folder;
    ScratchFolder::write(folder.file("Corvell.ini"), "; my settings\r\n"
                                                     "[GAME]\r\n"
                                                     "highestrank=9\r\n"
                                                     "lines=3\r\n"
                                                     "mystery=42\r\n"
                                                     "\r\n"
                                                     "[SPEED]\r\n"
                                                     "playspeed:=4\r\n");
    CConfig config(folder.file("Corvell.ini"));
    Settings values = defaultSettings();
    values.playSpeed = 0;
    values.lines = 9;
    ASSERT_TRUE(saveSettings(values, config));
    EXPECT_EQ(ScratchFolder::read(config.path()), "; my settings\r\n"
                                                  "[GAME]\r\n"
                                                  "highestrank=9\r\n"
                                                  "lines=9\r\n"
                                                  "mystery=42\r\n"
                                                  "stockpilerank=0\r\n"
                                                  "stockpile_mode=0\r\n"
                                                  "refillbucket=1\r\n"
                                                  "lowerstakes=1\r\n"
                                                  "useall=1\r\n"
                                                  "betper=0\r\n"
                                                  "\r\n"
                                                  "[SPEED]\r\n"
                                                  "PlaySpeed:=0\r\n"
                                                  "\r\n"
                                                  "[GENERAL]\r\n"
                                                  "AlwaysHint:=1\r\n"
                                                  "MinimizeToTray:=0\r\n"
                                                  "AlwaysOnTop:=1\r\n"
                                                  "TemplatePack:=\r\n"
                                                  "\r\n"
                                                  "[AUTO-PLAY]\r\n"
                                                  "AlwaysPlayAgain:=1\r\n"
                                                  "PlayTime:=6\r\n"
                                                  "\r\n"
                                                  "[SOUND]\r\n"
                                                  "PlaySoundOnStart2:=0\r\n"
                                                  "SoundFile:=Corvell.wav\r\n");
    const Settings loaded = readSettings(config);
    EXPECT_EQ(loaded.highestRank, 9);
    EXPECT_EQ(loaded.playSpeed, 10);
    EXPECT_EQ(loaded.lines, 0);
}

TEST(Settings, SaveOfASoundNameWithALineBreakWritesNothing) {
    ScratchFolder folder;
    const std::string old = "[SPEED]\nPlaySpeed:=4\n";
    ScratchFolder::write(folder.file("Corvell.ini"), old);
    CConfig config(folder.file("Corvell.ini"));
    Settings values = defaultSettings();
    values.soundFile = "a.wav\n[SPEED]\nPlaySpeed:=1";
    EXPECT_FALSE(saveSettings(values, config));
    EXPECT_EQ(ScratchFolder::read(config.path()), old);
}

TEST(Settings, ResolvesNamesAgainstTheFolder) {
    struct Case {
        const char* folder;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/opt/spw", "Corvell.wav", "/opt/spw/Corvell.wav"},
        {"/opt/spw/", "Corvell.wav", "/opt/spw/Corvell.wav"},
        {"//opt//spw///", "x.wav", "/opt/spw/x.wav"},
        {"/opt/spw", "/usr/share/s.wav", "/usr/share/s.wav"},
        {"/opt/spw", "sounds//a.wav", "/opt/spw/sounds//a.wav"},
        {"/opt/spw", "../s.wav", "/opt/spw/../s.wav"},
        {"/opt/a\\b", "s.wav", "/opt/a\\b/s.wav"},
        {"/", "s.wav", "/s.wav"},
        {"", "s.wav", "s.wav"},
        {"/opt/spw", "", "/opt/spw/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveAgainstFolder(c.folder, c.path), c.expected)
            << c.folder << " + " << c.path;
#ifdef _WIN32
    // Windows' absolute paths stay as they are too.
    for (const char* absolute : {"D:\\s.wav", "\\\\server\\share\\s.wav", "C:/s.wav"})
        EXPECT_EQ(resolveAgainstFolder("C:\\Spinwright", absolute), absolute);
    EXPECT_EQ(resolveAgainstFolder("C:\\Spinwright", "s.wav"), "C:\\Spinwright/s.wav");
#endif
}

TEST(Settings, ExecutableFolderHoldsThisProgram) {
    const std::string folder = executableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(pathFromUtf8(folder).is_absolute()) << folder;
    EXPECT_NE(folder.back(), '/');
    EXPECT_NE(folder.back(), '\\');
#ifdef _WIN32
    EXPECT_TRUE(std::filesystem::is_regular_file(pathFromUtf8(folder) / "test_settings.exe"));
#else
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/test_settings"));
#endif
}

TEST(Settings, FolderWritability) {
    ScratchFolder folder;
    ScratchFolder::write(folder.file("plain"), "x");
    EXPECT_TRUE(isFolderWritable(folder.path()));
    EXPECT_FALSE(isFolderWritable(folder.file("missing")));
    EXPECT_FALSE(isFolderWritable(folder.file("plain")));
    EXPECT_FALSE(isFolderWritable(folder.file("plain/below")));
}

using test::ScopedEnvironment;

#ifdef _WIN32
TEST(Settings, UnwritableExecutableFolderMovesTheFilesToTheUserApplicationData) {
    const std::string expected = userProgramDataFolder();
    EXPECT_EQ(pathFromUtf8(expected).filename(), std::filesystem::path("Spinwright"));
    EXPECT_EQ(settingsFolder([](const std::string&) { return false; }), expected);
    EXPECT_EQ(userSettingsFolder(), expected);
}

// An installed copy is known by the installer's marker file beside it, which a copy unpacked from
// the zip does not have: only the marker itself counts, whatever else lies in the folder.
TEST(Settings, OnlyTheInstallersMarkerMakesAFolderAnInstalledCopy) {
    ScratchFolder folder;
    const std::string marker(InstalledCopyMarkerName);
    struct Case {
        const char* name;
        std::function<void(const std::string&)> prepare;
        bool installed;
    };
    const Case cases[] = {
        {"the marker", [&](const std::string& f) { ScratchFolder::write(f + "/" + marker, "x"); },
         true},
        {"the marker in other letter case",
         [](const std::string& f) { ScratchFolder::write(f + "/SPINWRIGHT-INSTALLED.TXT", ""); },
         true},
        {"the program and its files only",
         [](const std::string& f) {
             ScratchFolder::write(f + "/spinwright.exe", "MZ");
             ScratchFolder::write(f + "/Corvell.ini", "[SPEED]\n");
         },
         false},
        {"a folder named as the marker",
         [&](const std::string& f) { std::filesystem::create_directories(f + "/" + marker); },
         false},
    };
    for (const Case& c : cases) {
        const std::string place = folder.file(c.name);
        std::filesystem::create_directories(pathFromUtf8(place));
        c.prepare(place);
        EXPECT_EQ(isInstalledProgramFolder(place), c.installed) << c.name;
    }
    EXPECT_FALSE(isInstalledProgramFolder(folder.file("missing")));
    EXPECT_FALSE(isInstalledProgramFolder(""));
    EXPECT_FALSE(isInstalledProgramFolder(executableFolder())) << "the build folder";
}
#else // the XDG rules
TEST(Settings, UnwritableExecutableFolderMovesTheFilesToTheUserFolder) {
    ScratchFolder folder;
    const std::string home = folder.file("home");
    struct Case {
        const char* configHome;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, home + "/.config/spinwright"},
        {"", home + "/.config/spinwright"},
        {"relative/config", home + "/.config/spinwright"},
        {"/srv/cfg", "/srv/cfg/spinwright"},
        {"/srv/cfg/", "/srv/cfg/spinwright"},
    };
    ScopedEnvironment homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        ScopedEnvironment configEnv("XDG_CONFIG_HOME", c.configHome);
        std::string asked;
        const auto readOnly = [&](const std::string& f) {
            asked = f;
            return false;
        };
        EXPECT_EQ(settingsFolder(readOnly), c.expected) << (c.configHome ? c.configHome : "unset");
        EXPECT_EQ(asked, executableFolder());
        EXPECT_EQ(userSettingsFolder(), c.expected);
    }
}
#endif

// While the executable's folder is writable it is the only place looked at, even when the user
// folder already holds a settings file.
TEST(Settings, WritableExecutableFolderKeepsTheFiles) {
    ScratchFolder folder;
    ScopedEnvironment configEnv("XDG_CONFIG_HOME", folder.path().c_str());
    ASSERT_TRUE(makeSettingsFolder(folder.file("spinwright")));
    ScratchFolder::write(folder.file("spinwright/Corvell.ini"), "[SPEED]\nPlaySpeed:=2\n");

    const auto writable = [](const std::string&) { return true; };
    EXPECT_EQ(settingsFolder(writable), executableFolder());
    EXPECT_EQ(settingsFolder(), executableFolder()) << "the build folder can be written";
    EXPECT_EQ(settingsFilePath(), pathToUtf8(pathFromUtf8(executableFolder()) / "Corvell.ini"));
    EXPECT_EQ(rankFilePath(), pathToUtf8(pathFromUtf8(executableFolder()) / "rank.bmp"));
}

#ifndef _WIN32 // the XDG rules and POSIX permissions
// The user folder does not exist before the first save; the save makes it, private to the user.
TEST(Settings, AMissingHomeFolderIsNotMade) {
    ScratchFolder folder;
    ScopedEnvironment homeEnv("HOME", folder.file("gone").c_str());
    ScopedEnvironment configEnv("XDG_CONFIG_HOME", nullptr);
    const std::string target = settingsFolder([](const std::string&) { return false; });
    ASSERT_EQ(target, folder.file("gone/.config/spinwright"));
    CConfig config(target + "/Corvell.ini");
    EXPECT_FALSE(saveSettings(defaultSettings(), config));
    EXPECT_NE(config.lastError().find(folder.file("gone") + " does not exist"), std::string::npos)
        << config.lastError();
    EXPECT_EQ(folder.listing(), "");
}

TEST(Settings, FirstSaveIntoTheUserFolderMakesIt) {
    ScratchFolder folder;
    ScopedEnvironment configEnv("XDG_CONFIG_HOME", folder.file("config").c_str());
    const std::string target = settingsFolder([](const std::string&) { return false; });
    ASSERT_EQ(target, folder.file("config/spinwright"));
    ASSERT_FALSE(std::filesystem::exists(folder.file("config")));

    CConfig config(target + "/Corvell.ini");
    Settings values = defaultSettings();
    values.lines = 2;
    ASSERT_TRUE(saveSettings(values, config));
    EXPECT_EQ(readSettings(config).lines, 2);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}
#endif

// The folder and the one it lies in are made, nothing above: a home folder that is not there
// is never made, and the save says why.
TEST(Settings, MakeSettingsFolder) {
    ScratchFolder folder;
    std::string reason;
    EXPECT_FALSE(makeSettingsFolder(folder.file("a/b/c"), &reason));
    EXPECT_NE(reason.find(folder.file("a") + " does not exist"), std::string::npos) << reason;
    EXPECT_FALSE(std::filesystem::exists(folder.file("a")));
    EXPECT_TRUE(makeSettingsFolder(folder.file("a/b")));
    EXPECT_TRUE(makeSettingsFolder(folder.file("a/b/c")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("a/b/c")));
    EXPECT_TRUE(makeSettingsFolder(folder.file("a/b/c")));
    EXPECT_TRUE(makeSettingsFolder(folder.file("a/d/")));
    ScratchFolder::write(folder.file("plain"), "x");
    EXPECT_FALSE(makeSettingsFolder(folder.file("plain")));
    EXPECT_FALSE(makeSettingsFolder(folder.file("plain/sub")));
}

} // namespace
} // namespace spw

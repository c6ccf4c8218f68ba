#include "vision/DebugLog.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace spw {
namespace {

using test::ScratchFolder;

TEST(DebugLog, FirstLineEmptiesTheFileAndEveryCallAppendsOneLine) {
    ScratchFolder folder;
    ScratchFolder::write(folder.file("DebugLog.txt"), "left from an earlier run\n");
    setDebugLogFolder(folder.path());
    EXPECT_EQ(debugLogPath(), folder.file("DebugLog.txt"));

    WriteDebugLog("case 0x%x: return 'new lett %d' ; %s", 0xA6FFBCB0u, 3, ",1,2,0,-1");
    WriteDebugLog("second");
    EXPECT_EQ(ScratchFolder::read(folder.file("DebugLog.txt")),
              "case 0xa6ffbcb0: return 'new lett 3' ; ,1,2,0,-1\nsecond\n");

    // A line longer than 65,535 characters is cut there.
    const std::string longText(70000, 'x');
    WriteDebugLog("%s", longText.c_str());
    const std::string text = ScratchFolder::read(folder.file("DebugLog.txt"));
    EXPECT_EQ(text.size(),
              std::string("case 0xa6ffbcb0: return 'new lett 3' ; ,1,2,0,-1\n").size() +
                  std::string("second\n").size() + 65535 + 1);
    EXPECT_EQ(text.substr(text.size() - 2), "x\n");
}

TEST(DebugLog, AFileThatCannotBeOpenedLosesTheLineOnly) {
    ScratchFolder folder;
    setDebugLogFolder(folder.file("no such folder"));
    WriteDebugLog("lost %d", 1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("no such folder")));

    // Pointed at a folder that exists, the log works again and starts that file afresh.
    ScratchFolder::write(folder.file("DebugLog.txt"), "old\n");
    setDebugLogFolder(folder.path());
    WriteDebugLog("kept %d", 2);
    EXPECT_EQ(ScratchFolder::read(folder.file("DebugLog.txt")), "kept 2\n");

    // A FIFO or a device of that name is neither waited on nor removed: the lines are lost. (On
    // Windows, which has no FIFOs, a folder of that name.)
    ScratchFolder other;
#ifdef _WIN32
    std::filesystem::create_directory(pathFromUtf8(other.file("DebugLog.txt")));
#else
    ASSERT_EQ(::mkfifo(other.file("DebugLog.txt").c_str(), 0600), 0);
#endif
    setDebugLogFolder(other.path());
    WriteDebugLog("lost %d", 3);
    WriteDebugLog("lost %d", 4);
#ifdef _WIN32
    EXPECT_TRUE(std::filesystem::is_directory(pathFromUtf8(other.file("DebugLog.txt"))));
#else
    struct stat st {};
    ASSERT_EQ(::lstat(other.file("DebugLog.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
#endif
    EXPECT_EQ(other.listing(), "DebugLog.txt");
}

using test::ScopedEnvironment;

#ifndef _WIN32 // the XDG rules; Windows asks the shell for its desktop folder
TEST(DebugLog, DefaultFolderIsTheUsersDesktop) {
    struct Case {
        const char* name;
        std::optional<std::string> desktopVariable;
        bool configHome;                     // set XDG_CONFIG_HOME to <case>/config
        std::optional<std::string> userDirs; // user-dirs.dirs in the config folder
        bool desktopFolder;                  // make <home>/Desktop
        std::string expected;                // "~" stands for the home folder
    };
    const Case cases[] = {
        {"the variable", "/data/desk", true, "XDG_DESKTOP_DIR=\"$HOME/Other\"\n", true,
         "/data/desk"},
        {"the file under $HOME", std::nullopt, true,
         "# XDG_DESKTOP_DIR=\"$HOME/Commented\"\nXDG_DOWNLOAD_DIR=\"$HOME/Down\"\n"
         "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
         true, "~/Schreibtisch"},
        {"an absolute path in the file", std::nullopt, true, "XDG_DESKTOP_DIR=\"/srv/desk\"\n",
         false, "/srv/desk"},
        {"the file in ~/.config", std::nullopt, false, "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", false,
         "~/Bureau"},
        {"the desktop set to home", std::nullopt, true, "XDG_DESKTOP_DIR=\"$HOME\"\n", true, "~"},
        {"no entry, a Desktop folder", std::nullopt, true, "XDG_MUSIC_DIR=\"$HOME/Music\"\n", true,
         "~/Desktop"},
        {"an entry in no form the file allows", std::nullopt, true,
         "XDG_DESKTOP_DIR=relative/desk\n", true, "~/Desktop"},
        {"no file, no Desktop folder", std::nullopt, true, std::nullopt, false, "~"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const std::string home = folder.file("home");
        std::filesystem::create_directories(home);
        const std::string config = c.configHome ? folder.file("config") : home + "/.config";
        std::filesystem::create_directories(config);
        if (c.userDirs)
            ScratchFolder::write(config + "/user-dirs.dirs", *c.userDirs);
        if (c.desktopFolder)
            std::filesystem::create_directories(home + "/Desktop");

        ScopedEnvironment env;
        env.set("HOME", home);
        env.set("XDG_DESKTOP_DIR", c.desktopVariable);
        env.set("XDG_CONFIG_HOME",
                c.configHome ? std::optional<std::string>(config) : std::nullopt);
        const std::string expected =
            c.expected.rfind('~', 0) == 0 ? home + c.expected.substr(1) : c.expected;
        EXPECT_EQ(userDesktopFolder(), expected) << c.name;
    }
}

// A relative HOME is not a home folder: the desktop is looked for in the account's own home, never
// relative to the working folder.
TEST(DebugLog, ARelativeHomeIsNotUsed) {
    ScopedEnvironment env;
    env.set("HOME", "relative/home");
    env.set("XDG_DESKTOP_DIR", std::nullopt);
    env.set("XDG_CONFIG_HOME", std::nullopt);
    const std::string desktop = userDesktopFolder();
    EXPECT_EQ(desktop.rfind("relative", 0), std::string::npos) << desktop;
    EXPECT_TRUE(desktop == "." || desktop.front() == '/') << desktop;
}
#endif

} // namespace
} // namespace spw

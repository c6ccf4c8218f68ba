#include "settings/Config.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdint>
#include <filesystem>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace spw {
namespace {

using test::ScratchFolder;

TEST(ProfileText, ReadsEntriesByTheProfileRules) {
    struct Case {
        const char* name;
        std::string text;
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"plain", "[SPEED]\nPlaySpeed:=3\n", "SPEED", "PlaySpeed:", "3"},
        {"case of names ignored", "[speed]\nPLAYSPEED:=3\n", "SPEED", "PlaySpeed:", "3"},
        {"blanks around names and value", "  [ SPEED ]  \n\tPlaySpeed:  =  4 \t\n", "SPEED",
         "PlaySpeed:", "4"},
        {"the colon belongs to the key", "[SPEED]\nPlaySpeed=5\n", "SPEED",
         "PlaySpeed:", std::nullopt},
        {"another section", "[GENERAL]\nPlaySpeed:=5\n", "SPEED", "PlaySpeed:", std::nullopt},
        {"entry above every header", "PlaySpeed:=5\n[SPEED]\n", "SPEED",
         "PlaySpeed:", std::nullopt},
        {"first of two entries", "[SPEED]\nPlaySpeed:=1\nPlaySpeed:=2\n", "SPEED",
         "PlaySpeed:", "1"},
        {"section given twice", "[SPEED]\nA=1\n[GAME]\nlines=2\n[SPEED]\nPlaySpeed:=7\n", "SPEED",
         "PlaySpeed:", "7"},
        {"CRLF lines", "[SPEED]\r\nPlaySpeed:=6\r\n", "SPEED", "PlaySpeed:", "6"},
        {"byte-order mark, no final newline", "\xEF\xBB\xBF[SPEED]\nPlaySpeed:=8", "SPEED",
         "PlaySpeed:", "8"},
        {"quotes around the value", "[SOUND]\nSoundFile:=\" my sound.wav \"\n", "SOUND",
         "SoundFile:", " my sound.wav "},
        {"empty value", "[SOUND]\nSoundFile:=\n", "SOUND", "SoundFile:", ""},
        {"'=' inside the value", "[SOUND]\nSoundFile:=a=b.wav\n", "SOUND", "SoundFile:", "a=b.wav"},
        {"text after the header", "[SPEED] ; pace\nPlaySpeed:=2\n", "SPEED", "PlaySpeed:", "2"},
        {"unclosed bracket is no header", "[SPEED]\n[GAME\nPlaySpeed:=2\n", "SPEED",
         "PlaySpeed:", "2"},
        {"comment line is no header", "[SPEED]\n;[GAME]\nPlaySpeed:=2\n", "SPEED",
         "PlaySpeed:", "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfileText(c.text).value(c.section, c.key), c.expected) << c.name;
}

TEST(ProfileText, IntegerReadTakesTheLeadingDigits) {
    const std::pair<const char*, int> cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"-7", -7},
        {"+5", 5},
        {"007", 7},
        {"- 5", 0},
        {"0x10", 0},
        {"3.9", 3},
        {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(profileInt(text, 42), expected) << text;
    EXPECT_EQ(profileInt("", 42), 42) << "an empty value reads as a missing one";
}

TEST(ProfileText, EditsOneEntryAndKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const Case cases[] = {
        {"replace among other lines",
         "; mine\n[SPEED]\nPlaySpeed:=3\nUnknown = x\n\n[OTHER]\nfoo = bar\n", "SPEED",
         "PlaySpeed:", "7", "; mine\n[SPEED]\nPlaySpeed:=7\nUnknown = x\n\n[OTHER]\nfoo = bar\n"},
        {"replace whatever its case and padding", "[speed]\n  playspeed: = 3  \n", "SPEED",
         "PlaySpeed:", "7", "[speed]\nPlaySpeed:=7\n"},
        {"replace the first of two", "[SPEED]\nPlaySpeed:=1\nPlaySpeed:=2\n", "SPEED",
         "PlaySpeed:", "7", "[SPEED]\nPlaySpeed:=7\nPlaySpeed:=2\n"},
        {"add after the section's last line", "[SPEED]\nA=1\n\n[GAME]\nB=2\n", "SPEED",
         "PlaySpeed:", "7", "[SPEED]\nA=1\nPlaySpeed:=7\n\n[GAME]\nB=2\n"},
        {"add to the first of two sections", "[SPEED]\nA=1\n[GAME]\n[SPEED]\nB=2\n", "SPEED",
         "PlaySpeed:", "7", "[SPEED]\nA=1\nPlaySpeed:=7\n[GAME]\n[SPEED]\nB=2\n"},
        {"add to a last line without newline", "[SPEED]\nA=1", "SPEED", "PlaySpeed:", "7",
         "[SPEED]\nA=1\nPlaySpeed:=7\n"},
        {"new section at the end", "[GAME]\nB=2\n", "SPEED", "PlaySpeed:", "7",
         "[GAME]\nB=2\n\n[SPEED]\nPlaySpeed:=7\n"},
        {"new section into nothing", "", "SPEED", "PlaySpeed:", "7", "[SPEED]\nPlaySpeed:=7\n"},
        {"CRLF file stays CRLF (add)", "[GAME]\r\nB=2\r\n", "SPEED", "PlaySpeed:", "7",
         "[GAME]\r\nB=2\r\n\r\n[SPEED]\r\nPlaySpeed:=7\r\n"},
        {"CRLF file stays CRLF (replace)", "[SPEED]\r\nPlaySpeed:=1\r\nX=y\r\n", "SPEED",
         "PlaySpeed:", "7", "[SPEED]\r\nPlaySpeed:=7\r\nX=y\r\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[SPEED]\n", "SPEED", "PlaySpeed:", "7",
         "\xEF\xBB\xBF[SPEED]\nPlaySpeed:=7\n"},
        {"padded value quoted", "", "SOUND", "SoundFile:", " a.wav",
         "[SOUND]\nSoundFile:=\" a.wav\"\n"},
    };
    for (const Case& c : cases) {
        ProfileText profile(c.before);
        EXPECT_TRUE(profile.setValue(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(profile.text(), c.after) << c.name;
        EXPECT_EQ(profile.value(c.section, c.key), c.value) << c.name;
    }
}

TEST(ProfileText, ValuesReadBackAsWritten) {
    const std::string values[] = {"",        "plain",     " lead",        "trail ", "\"quoted\"",
                                  "\"",      "a = b",     "[not a head]", ";x",     "\t",
                                  "ünïcödé", "C:\\s.wav", "x\"y\""};
    for (const std::string& value : values) {
        ProfileText profile("[SOUND]\nSoundFile:=old\n");
        ASSERT_TRUE(profile.setValue("SOUND", "SoundFile:", value)) << value;
        EXPECT_EQ(ProfileText(profile.text()).value("SOUND", "SoundFile:"), value) << value;
    }
}

TEST(ProfileText, RefusesEntriesThatWouldNotReadBack) {
    const std::string before = "[SOUND]\nSoundFile:=old\n";
    struct Case {
        std::string section, key, value;
    };
    const Case cases[] = {
        {"", "k", "v"},
        {" SOUND", "k", "v"},
        {"SO]UND", "k", "v"},
        {"SO\nUND", "k", "v"},
        {"SOUND", "", "v"},
        {"SOUND", "a=b", "v"},
        {"SOUND", "[k", "v"},
        {"SOUND", ";k", "v"},
        {"SOUND", "k ", "v"},
        {"SOUND", "k\r", "v"},
        {"SOUND", "SoundFile:", "a\nPlaySpeed:=1"},
        {"SOUND", "SoundFile:", "a\rb"},
        {"SOUND", "SoundFile:", std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        ProfileText profile(before);
        EXPECT_FALSE(profile.setValue(c.section, c.key, c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(profile.text(), before) << c.section << "/" << c.key;
    }
}

TEST(CConfig, ReadsDefaultsWhereFileSectionOrKeyIsMissing) {
    ScratchFolder folder;
    const CConfig missing(folder.file("Corvell.ini"));
    EXPECT_EQ(missing.getInt("SPEED", "PlaySpeed:", 10), 10);
    EXPECT_EQ(missing.getString("SOUND", "SoundFile:", "Corvell.wav"), "Corvell.wav");

    ScratchFolder::write(folder.file("Corvell.ini"),
                         "[SPEED]\nPlaySpeed:=4\n[SOUND]\nSoundFile:=\n");
    const CConfig present(folder.file("Corvell.ini"));
    EXPECT_EQ(present.getInt("SPEED", "PlaySpeed:", 10), 4);
    EXPECT_EQ(present.getInt("SPEED", "Other", -5), -5);
    EXPECT_EQ(present.getInt("NONE", "PlaySpeed:", 9), 9);
    EXPECT_EQ(present.getString("SOUND", "SoundFile:", "Corvell.wav"), "")
        << "a key present with an empty text is not missing";
}

TEST(CConfig, WritesCreateReplaceAndReadBack) {
    ScratchFolder folder;
    CConfig config(folder.file("Corvell.ini"));
    EXPECT_TRUE(config.writeInt("SPEED", "PlaySpeed:", 3));
    EXPECT_TRUE(config.writeString("SOUND", "SoundFile:", "/usr/share/a b.wav"));
    EXPECT_TRUE(config.writeInt("SPEED", "PlaySpeed:", -12));
    EXPECT_EQ(ScratchFolder::read(config.path()),
              "[SPEED]\nPlaySpeed:=-12\n\n[SOUND]\nSoundFile:=/usr/share/a b.wav\n");
    EXPECT_EQ(config.getInt("SPEED", "PlaySpeed:", 0), -12);
    EXPECT_EQ(folder.listing(), "Corvell.ini") << "no temporary file is left behind";
}

// Junk in the settings file reads as missing entries; a write adds its entry and keeps the junk.
TEST(CConfig, MalformedFilesReadDefaultsAndSurviveAWrite) {
    std::string binary;
    std::uint32_t s = 7;
    for (int i = 0; i < 70000; ++i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        binary += static_cast<char>(s & 0xFF);
    }
    const std::pair<const char*, std::string> files[] = {
        {"binary junk", binary},
        // Just under the settings file budget: larger files are never read or written.
        {"one very long line", std::string(1'000'000, 'x')},
        {"very long unclosed header", "[" + std::string(1'000'000, 'S') + "\nPlaySpeed:=3\n"},
        {"no sections", "PlaySpeed:=3\nSoundFile:=x.wav\r\n=\n==\n"},
        {"headers only", "[]\n[\n]\n[[SPEED]]\n"},
    };
    for (const auto& [name, text] : files) {
        ScratchFolder folder;
        ScratchFolder::write(folder.file("Corvell.ini"), text);
        CConfig config(folder.file("Corvell.ini"));
        EXPECT_EQ(config.getInt("SPEED", "PlaySpeed:", 10), 10) << name;
        EXPECT_EQ(config.getString("SOUND", "SoundFile:", "Corvell.wav"), "Corvell.wav") << name;

        ASSERT_TRUE(config.writeInt("SPEED", "PlaySpeed:", 5)) << name;
        EXPECT_EQ(config.getInt("SPEED", "PlaySpeed:", 10), 5) << name;
        const std::string after = ScratchFolder::read(config.path());
        EXPECT_EQ(after.substr(0, text.size()), text) << name;
    }
}

TEST(CConfig, NeverOverwritesAFileItCannotRead) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.file("Corvell.ini"));
    std::filesystem::create_directory(folder.file("Corvell.ini/inside"));
    CConfig config(folder.file("Corvell.ini"));
    EXPECT_EQ(config.getInt("SPEED", "PlaySpeed:", 10), 10);
    EXPECT_FALSE(config.writeInt("SPEED", "PlaySpeed:", 3));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("Corvell.ini/inside")));
}

#ifndef _WIN32 // the file-size limit is POSIX's; the Windows build has its own failed saves
// A save that runs out of room fails as a whole: the old file is untouched and no temporary file
// is left behind. The file-size limit makes the disk "full" even for root.
TEST(CConfig, FailedSaveLeavesTheOldFileWhole) {
    ScratchFolder folder;
    const std::string old = "[SPEED]\nPlaySpeed:=3\n" + std::string(8000, ';') + "\n";
    ScratchFolder::write(folder.file("Corvell.ini"), old);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    CConfig config(folder.file("Corvell.ini"));
    const bool written = config.writeInt("SPEED", "PlaySpeed:", 9);
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
    EXPECT_EQ(ScratchFolder::read(folder.file("Corvell.ini")), old);
    EXPECT_EQ(folder.listing(), "Corvell.ini");
}
#endif

#ifndef _WIN32 // Wine makes no symbolic links
TEST(CConfig, ASettingsFileThatIsALinkStaysALink) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.file("dotfiles"));
    ScratchFolder::write(folder.file("dotfiles/Corvell.ini"), "[SPEED]\nPlaySpeed:=3\n");
    std::filesystem::create_symlink("dotfiles/Corvell.ini", folder.file("Corvell.ini"));

    CConfig config(folder.file("Corvell.ini"));
    ASSERT_TRUE(config.writeInt("SPEED", "PlaySpeed:", 8));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("Corvell.ini")));
    EXPECT_EQ(ScratchFolder::read(folder.file("dotfiles/Corvell.ini")), "[SPEED]\nPlaySpeed:=8\n");
}

// A link to a file that is no settings file (a copy of a system file) is never written through:
// the save fails with the reason and the file stays as it was. A link to a settings file, or to an
// empty one, is written as usual.
TEST(CConfig, ALinkToAFileThatIsNoSettingsFileIsLeftAlone) {
    struct Case {
        const char* what;
        std::string text;
        bool written;
    };
    const Case cases[] = {
        {"a copy of /etc/passwd",
         "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n",
         false},
        {"a document with an equals sign", "Notes\n\nx=1 is the answer\n", false},
        {"binary",
         std::string("\x7f"
                     "ELF\0\0[SPEED]\n",
                     11),
         false},
        {"an empty file", "", true},
        {"blank lines", "\n  \n", true},
        {"a settings file", "; mine\n[GENERAL]\nAlwaysHint:=0\n", true},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        ScratchFolder::write(folder.file("elsewhere"), c.text);
        std::filesystem::create_symlink(folder.file("elsewhere"), folder.file("Corvell.ini"));
        CConfig config(folder.file("Corvell.ini"));
        EXPECT_EQ(config.writeInt("SPEED", "PlaySpeed:", 8), c.written) << c.what;
        if (c.written) {
            EXPECT_EQ(CConfig(folder.file("elsewhere")).getInt("SPEED", "PlaySpeed:", 0), 8);
        } else {
            EXPECT_EQ(ScratchFolder::read(folder.file("elsewhere")), c.text) << c.what;
            EXPECT_NE(config.lastError().find("does not look like a settings file"),
                      std::string::npos)
                << c.what << ": " << config.lastError();
        }
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file("Corvell.ini"))) << c.what;
    }
}
#endif

TEST(CConfig, WriteEntriesIsAllOrNothing) {
    ScratchFolder folder;
    const std::string old = "[SPEED]\nPlaySpeed:=3\n";
    ScratchFolder::write(folder.file("Corvell.ini"), old);
    CConfig config(folder.file("Corvell.ini"));
    const ProfileEntry entries[] = {{"SPEED", "PlaySpeed:", "5"},
                                    {"SOUND", "SoundFile:", "a\n[SPEED]"},
                                    {"GAME", "lines", "2"}};
    EXPECT_FALSE(config.writeEntries(entries));
    EXPECT_EQ(ScratchFolder::read(folder.file("Corvell.ini")), old);
}

} // namespace
} // namespace spw

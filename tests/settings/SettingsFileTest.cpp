// The settings file as a hostile or hand-edited file: not a regular file, over its budget, values
// that a save cannot write back, and how often a load opens it.

#include "settings/Settings.h"

#include "platform/Files.h"
#include "settings/Config.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace spw {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

const std::string Speed3 = "[SPEED]\nPlaySpeed:=3\n";

// The settings file padded with blank lines to exactly `size` bytes.
std::string paddedTo(std::uint64_t size) {
    return Speed3 + std::string(size - Speed3.size(), '\n');
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(SettingsFile, AFileThatCannotBeUsedGivesTheDefaultsSaysSoOnceAndStaysAsItIs) {
    ScratchFolder folder;
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(folder.file("fifo.ini").c_str(), 0600), 0);
#endif
    fs::create_directory(pathFromUtf8(folder.file("folder.ini")));
    ScratchFolder::write(folder.file("over.ini"), paddedTo(SettingsFileBudget + 1));
    ScratchFolder::write(folder.file("sparse.ini"), Speed3);
    fs::resize_file(pathFromUtf8(folder.file("sparse.ini")), test::HugeSparseFileSize);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
#ifdef _WIN32
        {"NUL", "is a device, not a regular file"},
#else
        {folder.file("fifo.ini"), "is a FIFO (named pipe), not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
#endif
        {folder.file("folder.ini"), "is a folder, not a file"},
        {folder.file("over.ini"), "the file is 1048577 bytes, larger than the limit of 1 MiB"},
        {folder.file("sparse.ini"), "larger than the limit of 1 MiB"},
    };
    for (const Case& c : cases) {
        CConfig config(c.path);
        const ProfileReading reading = config.readProfile();
        EXPECT_EQ(reading.state, ProfileReading::State::Unreadable) << c.path;
        EXPECT_EQ(reading.reason.rfind(c.path + ": ", 0), 0u) << reading.reason;
        EXPECT_NE(reading.reason.find(c.reason), std::string::npos) << reading.reason;

        testing::internal::CaptureStderr();
        loadSettings(config);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings(), defaultSettings()) << c.path;
        EXPECT_EQ(occurrences(said, c.reason), 1) << said;

        const auto sizeBefore = fs::is_regular_file(c.path) ? fs::file_size(c.path) : 0;
        EXPECT_FALSE(saveSettings(defaultSettings(), config)) << c.path;
        EXPECT_NE(config.lastError().find(c.reason), std::string::npos) << config.lastError();
        if (fs::is_regular_file(c.path)) {
            EXPECT_EQ(fs::file_size(c.path), sizeBefore);
        }
    }
#ifdef _WIN32
    EXPECT_EQ(folder.listing(), "folder.ini over.ini sparse.ini");
#else
    EXPECT_TRUE(fs::is_fifo(folder.file("fifo.ini")));
    EXPECT_EQ(folder.listing(), "fifo.ini folder.ini over.ini sparse.ini");
#endif
    settings() = defaultSettings();
}

TEST(SettingsFile, AFileOfExactlyTheBudgetIsReadAndSaved) {
    ScratchFolder folder;
    CConfig config(folder.file("Corvell.ini"));
    ScratchFolder::write(config.path(), paddedTo(SettingsFileBudget));
    EXPECT_EQ(readSettings(config).playSpeed, 3);
    EXPECT_TRUE(config.writeInt("SPEED", "PlaySpeed:", 4));
    EXPECT_EQ(ScratchFolder::read(config.path()).substr(0, 21), "[SPEED]\nPlaySpeed:=4\n");
}

// A line break or NUL inside a text value can only come from a hand edit. It is dropped when the
// file is loaded, so the options dialog's next save (which writes the value back) succeeds.
TEST(SettingsFile, ALineBreakOrNulInTheSoundFileIsCleanedSoTheNextSaveSucceeds) {
    const std::pair<std::string, std::string> cases[] = {
        {std::string("my\rsound.wav"), "mysound.wav"},
        {std::string("my\0sound.wav", 12), "mysound.wav"},
        {std::string("my\r\rsound\r.wav"), "mysound.wav"},
    };
    for (const auto& [stored, loaded] : cases) {
        ScratchFolder folder;
        CConfig config(folder.file("Corvell.ini"));
        ScratchFolder::write(config.path(),
                             "[SOUND]\nSoundFile:=" + stored + "\n[GAME]\nlines=2\n");
        loadSettings(config);
        EXPECT_EQ(settings().soundFile, loaded);
        EXPECT_TRUE(saveSettings(settings(), config)) << config.lastError();
        const std::string after = ScratchFolder::read(config.path());
        EXPECT_NE(after.find("SoundFile:=" + loaded + "\n"), std::string::npos) << after;
        EXPECT_NE(after.find("lines=2\n"), std::string::npos) << after;
    }
    settings() = defaultSettings();
}

#ifndef _WIN32 // inotify counts the opens
// How many times the file is opened while `work` runs.
template <class Work> int opensDuring(const std::string& path, Work work) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, path.c_str(), IN_OPEN) < 0)
        return -1;
    work();
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            opens += (event->mask & IN_OPEN) != 0;
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    return opens;
}

TEST(SettingsFile, ALoadReadsTheFileOnce) {
    ScratchFolder folder;
    CConfig config(folder.file("Corvell.ini"));
    ScratchFolder::write(config.path(),
                         "[SPEED]\nPlaySpeed:=3\n[SOUND]\nSoundFile:=a.wav\n[GAME]\nlines=2\n");
    EXPECT_EQ(opensDuring(config.path(), [&] { loadSettings(config); }), 1);
    EXPECT_EQ(settings().playSpeed, 3);
    EXPECT_EQ(settings().soundFile, "a.wav");
    EXPECT_EQ(settings().lines, 2);
    EXPECT_EQ(opensDuring(config.path(), [&] { describeSettings(config); }), 1);
    settings() = defaultSettings();
}
#endif

} // namespace
} // namespace spw

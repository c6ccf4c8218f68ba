// Opening files for reading and replacing them: hostile files refused without blocking, budgets,
// and a save that never writes through a planted link, keeps permissions and survives ulimit -f;
// the home folder and the program's folder.

#include "platform/Files.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace spw {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : " ") + name;
    return out;
}

mode_t permissions(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// A file of `size` bytes that takes no room on the disk.
void makeSparse(const std::string& path, std::uint64_t size, const std::string& start = "") {
    ScratchFolder::write(path, start);
    fs::resize_file(path, size);
}

TEST(InputFile, RefusesWhatIsNotARegularFileWithinItsBudgetSayingWhatItIs) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    fs::create_directory(folder.file("folder"));
    ScratchFolder::write(folder.file("under"), std::string(1000, 'a'));
    ScratchFolder::write(folder.file("over"), std::string(1001, 'a'));
    makeSparse(folder.file("sparse"), 1ull << 40);
    fs::create_symlink("under", folder.file("link"));
    // A listening socket: opening it fails outright (ENXIO), which must still say what it is.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder.file("socket");
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        std::string path;
        bool readable;
        std::string reason;
    };
    const Case cases[] = {
        {folder.file("fifo"), false, "is a FIFO (named pipe), not a regular file"},
        {folder.file("folder"), false, "is a folder, not a file"},
        {"/dev/zero", false, "is a device, not a regular file"},
        {socketPath, false, "is a socket, not a regular file"},
        {folder.file("missing"), false, "there is no such file"},
        {folder.file("over"), false, "the file is 1001 bytes, larger than the limit of 1000 bytes"},
        {folder.file("sparse"), false, "larger than the limit of 1000 bytes"},
        {folder.file("under"), true, ""},
        {folder.file("link"), true, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes{1, 2, 3};
        std::string error;
        EXPECT_EQ(readFileBytes(c.path, 1000, bytes, error), c.readable) << c.path;
        std::string checkError;
        EXPECT_EQ(checkReadableFile(c.path, 1000, checkError), c.readable) << c.path;
        if (c.readable) {
            EXPECT_EQ(bytes.size(), 1000u) << c.path;
            EXPECT_EQ(error, "");
        } else {
            EXPECT_TRUE(bytes.empty()) << c.path;
            EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << "the reason names the file: " << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            EXPECT_EQ(checkError, error);
        }
    }
    ::close(listener);
}

TEST(InputFile, ReadsInPiecesAndNeverPastItsBudget) {
    ScratchFolder folder;
    ScratchFolder::write(folder.file("f"), "0123456789");
    InputFile file;
    std::string error;
    ASSERT_TRUE(file.open(folder.file("f"), 10, error)) << error;
    EXPECT_EQ(file.size(), 10u);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(file.read(bytes, 4, error));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123");
    // The file grows after the open: what lies past the budget is refused, not read.
    ScratchFolder::write(folder.file("f"), "0123456789ABCDEF");
    EXPECT_FALSE(file.readAll(bytes, error));
    EXPECT_NE(error.find("grew larger than the limit of 10 bytes"), std::string::npos) << error;
    EXPECT_LE(bytes.size(), 10u);
}

TEST(WriteFileAtomically, NeverWritesThroughALinkPlantedAtATemporaryName) {
    ScratchFolder folder;
    const std::string target = folder.file("Corvell.ini");
    const std::string victim = folder.file("victim");
    ScratchFolder::write(target, "old");
    ScratchFolder::write(victim, "precious");
    // The name an earlier version used for its temporary file, predictable from the process id.
    const std::string planted = target + ".tmp" + std::to_string(::getpid());
    fs::create_symlink(victim, planted);

    std::string error;
    ASSERT_TRUE(writeFileAtomically(target, bytesOf("new"), error)) << error;
    EXPECT_EQ(ScratchFolder::read(target), "new");
    EXPECT_EQ(ScratchFolder::read(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(planted));
    // Nothing but the three names: the temporary file is gone.
    EXPECT_EQ(listing(folder.path()),
              "Corvell.ini Corvell.ini.tmp" + std::to_string(::getpid()) + " victim");
}

TEST(WriteFileAtomically, KeepsPermissionBitsAndFollowsALinkToItsFile) {
    ScratchFolder folder;
    for (const mode_t mode : {0600, 0640, 0755}) {
        const std::string file = folder.file("f" + std::to_string(mode));
        ScratchFolder::write(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(writeFileAtomically(file, bytesOf("new")));
        EXPECT_EQ(permissions(file), mode) << std::oct << mode;
        EXPECT_EQ(ScratchFolder::read(file), "new");
    }

    // A settings file kept elsewhere and linked to: the link stays, the file it names changes.
    fs::create_directory(folder.file("dotfiles"));
    ScratchFolder::write(folder.file("dotfiles/real.ini"), "old");
    ::chmod(folder.file("dotfiles/real.ini").c_str(), 0600);
    fs::create_symlink("dotfiles/real.ini", folder.file("link.ini"));
    ASSERT_TRUE(writeFileAtomically(folder.file("link.ini"), bytesOf("new")));
    EXPECT_TRUE(fs::is_symlink(folder.file("link.ini")));
    EXPECT_EQ(ScratchFolder::read(folder.file("dotfiles/real.ini")), "new");
    EXPECT_EQ(permissions(folder.file("dotfiles/real.ini")), 0600u);
    EXPECT_EQ(listing(folder.file("dotfiles")), "real.ini");
}

TEST(WriteFileAtomically, LeavesADanglingLinkOrAFifoAloneAndSaysWhy) {
    ScratchFolder folder;
    fs::create_symlink(folder.file("nowhere/real.ini"), folder.file("dangling.ini"));
    std::string error;
    EXPECT_FALSE(writeFileAtomically(folder.file("dangling.ini"), bytesOf("new"), error));
    EXPECT_NE(error.find("dangling.ini: is a symbolic link to a file that does not exist"),
              std::string::npos)
        << error;
    EXPECT_TRUE(fs::is_symlink(folder.file("dangling.ini")));
    EXPECT_FALSE(fs::exists(folder.file("nowhere")));
    EXPECT_EQ(listing(folder.path()), "dangling.ini");

    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(writeFileAtomically(folder.file("fifo"), bytesOf("new"), error));
    EXPECT_NE(error.find("is a FIFO"), std::string::npos) << error;
    EXPECT_EQ(listing(folder.path()), "dangling.ini fifo");
}

// A hard link to the file keeps the old contents after a save: replacing a file by renaming a new
// one over it is what keeps the old one whole when the write fails, and a rename cannot update the
// other names of the old file.
TEST(WriteFileAtomically, AHardLinkKeepsTheOldContents) {
    ScratchFolder folder;
    ScratchFolder::write(folder.file("f"), "old");
    fs::create_hard_link(folder.file("f"), folder.file("other"));
    ASSERT_TRUE(writeFileAtomically(folder.file("f"), bytesOf("new")));
    EXPECT_EQ(ScratchFolder::read(folder.file("f")), "new");
    EXPECT_EQ(ScratchFolder::read(folder.file("other")), "old");
}

// ulimit -f reached during a save: the process lives, the save says why, the old file is whole
// and no temporary file is left. Run in a child, which alone gets the limit.
TEST(WriteFileAtomically, AFileSizeLimitIsReportedNotFatal) {
    ScratchFolder folder;
    const std::string file = folder.file("rank.bmp");
    ScratchFolder::write(file, "old contents");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool written = writeFileAtomically(file, bytesOf(std::string(100000, 'x')), error);
        const bool named =
            error.find("the file-size limit (ulimit -f) was reached") != std::string::npos;
        ::_exit(!written && named ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail with the reason";
    EXPECT_EQ(ScratchFolder::read(file), "old contents");
    EXPECT_EQ(listing(folder.path()), "rank.bmp");
}

TEST(WriteFileAtomically, ANewFileAndAMissingFolder) {
    ScratchFolder folder;
    std::string error;
    ASSERT_TRUE(writeFileAtomically(folder.file("new"), bytesOf("data"), error)) << error;
    EXPECT_EQ(ScratchFolder::read(folder.file("new")), "data");
    EXPECT_FALSE(writeFileAtomically(folder.file("none/new"), bytesOf("data"), error));
    EXPECT_NE(error.find("none/new: cannot make a temporary file beside it"), std::string::npos)
        << error;
}

// A save killed with SIGKILL leaves its temporary file; the next save of the same file removes it,
// but never one that a save still running holds, nor a file that only looks similar.
TEST(WriteFileAtomically, RemovesTemporaryFilesThatAKilledSaveLeft) {
    ScratchFolder folder;
    const std::string target = folder.file("Corvell.ini");
    ScratchFolder::write(target, "old");
    ScratchFolder::write(folder.file(".Corvell.ini.AbandonedOne.tmp"), "half");
    ScratchFolder::write(folder.file(".Corvell.ini.StillWriting.tmp"), "half");
    ScratchFolder::write(folder.file(".Corvell.ini.short.tmp"), "not ours");
    ScratchFolder::write(folder.file(".rank.bmp.AbandonedTwo.tmp"), "another file's");
    const int held = ::open(folder.file(".Corvell.ini.StillWriting.tmp").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(writeFileAtomically(target, bytesOf("new")));
    EXPECT_EQ(ScratchFolder::read(target), "new");
    EXPECT_EQ(listing(folder.path()), ".Corvell.ini.StillWriting.tmp .Corvell.ini.short.tmp "
                                      ".rank.bmp.AbandonedTwo.tmp Corvell.ini");
    ::close(held);
}

// A real save stopped halfway keeps its temporary file through another save of the file (it is
// locked), and once the process is killed the next save removes it.
TEST(WriteFileAtomically, AKilledSavesTemporaryFileGoesWithTheNextSave) {
    ScratchFolder folder;
    const std::string target = folder.file("rank.bmp");
    ScratchFolder::write(target, "old");
    // A child saves a large file and is stopped as soon as its temporary file shows; on a busy
    // machine it may finish first, and then it is tried again.
    pid_t child = -1;
    std::string temporary;
    for (int attempt = 0; attempt < 5 && temporary.empty(); ++attempt) {
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::vector<std::uint8_t> big(std::size_t{128} << 20, 'x');
            writeFileAtomically(target, big);
            ::_exit(0);
        }
        for (int i = 0; i < 200000 && temporary.empty(); ++i)
            for (const auto& entry : fs::directory_iterator(folder.path()))
                if (entry.path().filename().string().rfind(".rank.bmp.", 0) == 0)
                    temporary = entry.path().string();
        ::kill(child, SIGSTOP);
        if (!temporary.empty() && !fs::exists(temporary))
            temporary.clear();
        if (temporary.empty()) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ScratchFolder::write(target, "old"); // and whatever it left goes
            for (const auto& entry : fs::directory_iterator(folder.path()))
                if (entry.path() != fs::path(target))
                    fs::remove(entry.path());
        }
    }
    ASSERT_FALSE(temporary.empty()) << "no save was caught halfway";

    ASSERT_TRUE(writeFileAtomically(target, bytesOf("second")));
    EXPECT_TRUE(fs::exists(temporary)) << "a running save's file was removed";
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);

    ASSERT_TRUE(writeFileAtomically(target, bytesOf("third")));
    EXPECT_EQ(ScratchFolder::read(target), "third");
    EXPECT_EQ(listing(folder.path()), "rank.bmp");
}

// What is not a regular file is refused before anything is opened, by the check a long job makes
// first and by the log's append alike; a FIFO never makes either wait.
TEST(WriteChecks, RefuseWhatIsNotARegularFileInAWritableFolder) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    fs::create_directory(folder.file("folder"));
    ScratchFolder::write(folder.file("file"), "old\n");
    fs::create_symlink(folder.file("fifo"), folder.file("link-to-fifo"));
    struct Case {
        std::string path;
        const char* reason; // empty: accepted
    };
    const Case cases[] = {
        {folder.file("file"), ""},
        {folder.file("new"), ""},
        {"/dev/null", "is a device"},
        {folder.file("fifo"), "is a FIFO"},
        {folder.file("link-to-fifo"), "is a FIFO"},
        {folder.file("folder"), "is a folder"},
        {folder.file("none/new"), "there is no such file"},
        {folder.file("file/new"), "a folder in the path is not a folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool accepted = *c.reason == 0;
        EXPECT_EQ(checkFileCanBeWritten(c.path, error), accepted) << c.path << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
        EXPECT_EQ(appendToFile(c.path, bytesOf("line\n"), error), accepted) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
    EXPECT_EQ(ScratchFolder::read(folder.file("file")), "old\nline\n");
    EXPECT_EQ(ScratchFolder::read(folder.file("new")), "line\n");
    EXPECT_EQ(listing(folder.path()), "fifo file folder link-to-fifo new");

    std::string error;
    EXPECT_TRUE(checkFolderCanBeWritten(folder.path(), error)) << error;
    EXPECT_FALSE(checkFolderCanBeWritten(folder.file("file"), error));
    EXPECT_NE(error.find("file: is not a folder"), std::string::npos) << error;
    EXPECT_FALSE(checkFolderCanBeWritten(folder.file("none"), error));
    EXPECT_NE(error.find("none: there is no such file"), std::string::npos) << error;
    // A folder nobody may write in, root included.
    EXPECT_FALSE(checkFolderCanBeWritten("/proc/self", error));
    EXPECT_NE(error.find("/proc/self: cannot write in the folder"), std::string::npos) << error;
    EXPECT_FALSE(checkFileCanBeWritten("/proc/self/settings.ini", error));
    EXPECT_NE(error.find("cannot write in the folder"), std::string::npos) << error;
    EXPECT_EQ(listing(folder.path()), "fifo file folder link-to-fifo new");
}

// Only an absolute HOME is taken; otherwise the account's own home folder (when that is absolute),
// so that nothing is ever placed relative to the working folder.
TEST(WellKnownFolders, HomeFolderIsAnAbsoluteHomeOrTheAccountsOwn) {
    const passwd* entry = ::getpwuid(::getuid());
    const std::string account =
        entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : std::string();
    struct Case {
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/someone", "/srv/someone"},
        {"/", "/"},
        {"relative/home", account},
        {".", account},
        {"", account},
        {nullptr, account},
    };
    for (const Case& c : cases) {
        const test::ScopedEnvironment env("HOME", c.home);
        EXPECT_EQ(homeFolder(), c.expected) << (c.home ? c.home : "unset");
    }
}

TEST(WellKnownFolders, ProgramFolderHoldsTheRunningExecutable) {
    const fs::path program = fs::canonical("/proc/self/exe");
    EXPECT_EQ(executablePath(), program.string());
    EXPECT_EQ(executableFolder(), program.parent_path().string());
}

} // namespace
} // namespace spw

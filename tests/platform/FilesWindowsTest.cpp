// The file module on Windows: what a budgeted read refuses and why (folders, device names, pipes,
// files another program holds), saves that leave the old file whole when Windows refuses them,
// UTF-8 paths with letters outside ASCII, and the well-known folders.

#include "platform/Files.h"

#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace spw {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A handle another program could hold on a file, sharing nothing: reads and replacements of the
// file must fail at once while it is open.
class LockedFile {
public:
    explicit LockedFile(const std::string& path)
        : m_handle(::CreateFileW(pathFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~LockedFile() {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    bool held() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

TEST(InputFileOnWindows, RefusesWhatIsNotARegularFileWithinItsBudgetSayingWhatItIs) {
    const ScratchFolder folder;
    ScratchFolder::write(folder.file("big.txt"), std::string(2048, 'x'));
    ScratchFolder::write(folder.file("held.txt"), "held");
    fs::create_directory(pathFromUtf8(folder.file("sub")));
    const LockedFile lock(folder.file("held.txt"));
    ASSERT_TRUE(lock.held());
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {folder.file("sub"), "is a folder, not a file"},
        {"NUL", "is a device, not a regular file"},
        {"con", "is a device, not a regular file"},
        {folder.file("nul.txt"), "is a device, not a regular file"},
        {folder.file("COM1 .log"), "is a device, not a regular file"},
        {"\\\\.\\pipe\\spinwright-test", "is a device or a pipe, not a regular file"},
        {folder.file("big.txt"), "the file is 2 KiB, larger than the limit of 1 KiB"},
        {folder.file("missing.txt"), "there is no such file"},
        {folder.file("held.txt"), "the file is in use by another program"},
        {"", "no file name to read"},
    };
    for (const Case& c : cases) {
        InputFile file;
        std::string error;
        EXPECT_FALSE(file.open(c.path, 1024, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
        EXPECT_EQ(error.rfind(c.path, 0), 0u) << "the reason names the file: " << error;
    }
}

TEST(InputFileOnWindows, ReadsBinaryBytesInPiecesAndNeverPastItsBudget) {
    const ScratchFolder folder;
    // Line ends and a Ctrl+Z come back as they are: no text mode anywhere.
    const std::string bytes = "one\r\ntwo\n\x1Athree";
    ScratchFolder::write(folder.file("lines.txt"), bytes);
    InputFile file;
    std::string error;
    ASSERT_TRUE(file.open(folder.file("lines.txt"), bytes.size(), error)) << error;
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(file.read(got, 5, error)) << error;
    ASSERT_TRUE(file.readAll(got, error)) << error;
    EXPECT_EQ(std::string(got.begin(), got.end()), bytes);

    // A file that grew past its budget after the open is refused, not cut short.
    ASSERT_TRUE(file.open(folder.file("lines.txt"), bytes.size(), error)) << error;
    ScratchFolder::write(folder.file("lines.txt"), bytes + "more");
    got.clear();
    EXPECT_FALSE(file.readAll(got, error));
    EXPECT_NE(error.find("grew larger than the limit"), std::string::npos) << error;
}

TEST(WriteFileAtomicallyOnWindows, ReplacesBesideTheTargetAndKeepsItsAttributes) {
    const ScratchFolder folder;
    const std::string path = folder.file("Corvell.ini");
    ASSERT_TRUE(writeFileAtomically(path, bytesOf("old\n")));
    ASSERT_TRUE(::SetFileAttributesW(pathFromUtf8(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, bytesOf("new\r\nline\n"), error)) << error;
    EXPECT_EQ(ScratchFolder::read(path), "new\r\nline\n");
    EXPECT_TRUE(::GetFileAttributesW(pathFromUtf8(path).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(folder.listing(), "Corvell.ini") << "no temporary file is left";
}

// A temporary file of the target that nobody holds was left by a killed save and goes with the
// next save; one another save holds open stays, and so do names of another shape.
TEST(WriteFileAtomicallyOnWindows, TheNextSaveRemovesTemporaryFilesAKilledSaveLeft) {
    const ScratchFolder folder;
    const std::string path = folder.file("Corvell.ini");
    ScratchFolder::write(path, "old");
    ScratchFolder::write(folder.file(".Corvell.ini.Abandoned001.tmp"), "half");
    ScratchFolder::write(folder.file(".Corvell.ini.HeldOpen0001.tmp"), "busy");
    ScratchFolder::write(folder.file(".Corvell.ini.short.tmp"), "not ours");
    ScratchFolder::write(folder.file(".other.ini.Abandoned001.tmp"), "not ours");
    HANDLE held = ::CreateFileW(pathFromUtf8(folder.file(".Corvell.ini.HeldOpen0001.tmp")).c_str(),
                                GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string error;
    EXPECT_TRUE(writeFileAtomically(path, bytesOf("new"), error)) << error;
    ::CloseHandle(held);
    EXPECT_EQ(ScratchFolder::read(path), "new");
    EXPECT_EQ(folder.listing(), ".Corvell.ini.HeldOpen0001.tmp .Corvell.ini.short.tmp "
                                ".other.ini.Abandoned001.tmp Corvell.ini");
}

// The checks before a long job answer as the save would, and make nothing.
TEST(WriteFileAtomicallyOnWindows, TheChecksBeforeALongJobAnswerAsTheSaveWould) {
    const ScratchFolder folder;
    fs::create_directory(pathFromUtf8(folder.file("sub")));
    ScratchFolder::write(folder.file("read-only.png"), "kept");
    ASSERT_TRUE(::SetFileAttributesW(pathFromUtf8(folder.file("read-only.png")).c_str(),
                                     FILE_ATTRIBUTE_READONLY));
    std::string error;
    EXPECT_TRUE(checkFileCanBeWritten(folder.file("new.png"), error)) << error;
    EXPECT_TRUE(checkFolderCanBeWritten(folder.path(), error)) << error;
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case files[] = {
        {folder.file("sub"), "is a folder, not a file"},
        {"NUL", "is a device, not a regular file"},
        {folder.file("read-only.png"), "the file is read-only"},
        {folder.file("missing\\new.png"), "cannot make a temporary file beside it"},
    };
    for (const Case& c : files) {
        EXPECT_FALSE(checkFileCanBeWritten(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
    EXPECT_FALSE(checkFolderCanBeWritten(folder.file("read-only.png"), error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
    EXPECT_FALSE(checkFolderCanBeWritten(folder.file("missing"), error));
    EXPECT_NE(error.find("there is no such file"), std::string::npos) << error;
    ::SetFileAttributesW(pathFromUtf8(folder.file("read-only.png")).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(folder.listing(), "read-only.png sub");
}

// Every refusal leaves the old file as it was and nothing beside it.
TEST(WriteFileAtomicallyOnWindows, RefusesReadOnlyLockedAndSpecialTargetsLeavingThemWhole) {
    const ScratchFolder folder;
    const std::string readOnly = folder.file("read-only.ini");
    const std::string held = folder.file("held.ini");
    ScratchFolder::write(readOnly, "kept");
    ScratchFolder::write(held, "kept");
    fs::create_directory(pathFromUtf8(folder.file("sub")));
    ASSERT_TRUE(::SetFileAttributesW(pathFromUtf8(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
    const LockedFile lock(held);
    ASSERT_TRUE(lock.held());
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {readOnly, "the file is read-only; it was left alone"},
        {held, "could not write the file (the file is in use by another program)"},
        {folder.file("sub"), "is a folder, not a file; it was left alone"},
        {folder.file("NUL"), "is a device, not a regular file; it was left alone"},
        {folder.file("missing\\Corvell.ini"), "cannot make a temporary file beside it"},
        {"", "no file name to write to"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(writeFileAtomically(c.path, bytesOf("new"), error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
    ::SetFileAttributesW(pathFromUtf8(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ScratchFolder::read(readOnly), "kept");
    EXPECT_EQ(folder.listing(), "held.ini read-only.ini sub");
}

TEST(FilesOnWindows, PathsWithLettersOutsideAsciiAreUtf8Throughout) {
    const ScratchFolder folder;
    // "Café Ωmega": a Latin letter with an accent and a Greek one, in the folder and in the name.
    const std::string cafe = folder.file("Caf\xC3\xA9 \xCE\xA9mega");
    std::string error;
    ASSERT_TRUE(makePrivateFolder(cafe, error)) << error;
    EXPECT_TRUE(isFolderWritable(cafe));
    const std::string path = pathToUtf8(pathFromUtf8(cafe) / pathFromUtf8("\xC3\xA9t\xC3\xA9.txt"));
    ASSERT_TRUE(writeFileAtomically(path, bytesOf("\xC3\xA9"), error)) << error;
    // The names on the disk are the letters themselves, not their UTF-8 bytes in a code page.
    EXPECT_TRUE(
        fs::exists(pathFromUtf8(folder.path()) / L"Caf\u00E9 \u03A9mega" / L"\u00E9t\u00E9.txt"));
    std::string text;
    ASSERT_TRUE(readTextFile(path, 16, text, error)) << error;
    EXPECT_EQ(text, "\xC3\xA9");
    ASSERT_TRUE(appendToFile(path, bytesOf("\n"), error)) << error;
    EXPECT_EQ(ScratchFolder::read(path), "\xC3\xA9\n");
    EXPECT_TRUE(removeFile(path));
    EXPECT_FALSE(fs::exists(pathFromUtf8(path)));
    EXPECT_TRUE(removeFile(path)) << "a file that is gone counts as removed";
}

TEST(WellKnownFoldersOnWindows, ProgramUserAndDesktopFolders) {
    const fs::path program = pathFromUtf8(executablePath());
    EXPECT_TRUE(program.is_absolute()) << executablePath();
    EXPECT_EQ(program.filename(), fs::path(L"test_platform.exe"));
    EXPECT_EQ(pathFromUtf8(executableFolder()), program.parent_path());

    const fs::path user = pathFromUtf8(userProgramDataFolder());
    EXPECT_TRUE(user.is_absolute()) << userProgramDataFolder();
    EXPECT_EQ(user.filename(), fs::path(L"Spinwright"));
    EXPECT_TRUE(pathFromUtf8(homeFolder()).is_absolute()) << homeFolder();
    EXPECT_TRUE(pathFromUtf8(userDesktopFolder()).is_absolute()) << userDesktopFolder();

    const ScratchFolder folder;
    EXPECT_TRUE(isFolderWritable(folder.path()));
    EXPECT_EQ(folder.listing(), "") << "the probe leaves nothing behind";
    ScratchFolder::write(folder.file("file"), "");
    EXPECT_FALSE(isFolderWritable(folder.file("file")));
    EXPECT_FALSE(isFolderWritable(folder.file("missing")));
}

} // namespace
} // namespace spw

#include "platform/Files.h"

#include "platform/FileHandles.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits.h>
#include <mutex>
#include <random>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace spw {

namespace {

std::string systemReason(int error) {
    switch (error) {
    case ENOENT:
        return "there is no such file";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOTDIR:
        return "a folder in the path is not a folder";
    case ELOOP:
        return "too many symbolic links in the path";
    case ENAMETOOLONG:
        return "the name is too long";
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "the disk quota is used up";
    case EFBIG:
        return "the file-size limit (ulimit -f) was reached";
    case EROFS:
        return "the file system is read-only";
    default:
        return std::strerror(error);
    }
}

// What a file that is not a regular file is, for a reason that says so.
const char* notRegularReason(mode_t mode) {
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a FIFO (named pipe), not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a regular file";
    if (S_ISSOCK(mode))
        return "is a socket, not a regular file";
    return "is not a regular file";
}

// Twelve characters for a temporary name that nobody can guess in advance.
std::string randomSuffix() {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[12] = {};
    if (::getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw)) {
        std::random_device device;
        for (unsigned char& c : raw)
            c = static_cast<unsigned char>(device());
    }
    std::string suffix;
    for (unsigned char c : raw)
        suffix += Letters[c % (sizeof Letters - 1)];
    return suffix;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes, int& failure) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file a write really replaces: the target itself, or where a symbolic link points.
struct ReplacedFile {
    std::string path;
    std::string folder; // with its trailing slash; empty for the current folder
    std::string name;
    bool exists = false;
    mode_t mode = 0; // when it exists
};

bool findReplacedFile(const std::string& path, ReplacedFile& target, std::string& error) {
    if (path.empty()) {
        error = "no file name to write to";
        return false;
    }
    target.path = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char resolved[PATH_MAX];
            if (::realpath(path.c_str(), resolved) == nullptr) {
                error = path + ": is a symbolic link to a file that does not exist (" +
                        systemReason(errno) + "); it was left alone";
                return false;
            }
            target.path = resolved;
            target.exists = ::stat(target.path.c_str(), &st) == 0;
        } else {
            target.exists = true;
        }
    } else if (errno != ENOENT) {
        error = path + ": " + systemReason(errno);
        return false;
    }
    if (target.exists && !S_ISREG(st.st_mode)) {
        error = path + ": " + notRegularReason(st.st_mode) + "; it was left alone";
        return false;
    }
    target.mode = st.st_mode;
    const std::filesystem::path split(target.path);
    target.folder = split.has_parent_path() ? (split.parent_path() / "").string() : std::string();
    target.name = split.filename().string();
    return true;
}

constexpr std::size_t SuffixLength = 12;
constexpr char TemporaryEnding[] = ".tmp";

// The temporary names of a target: "." + its name + "." + twelve letters or digits + ".tmp".
std::string temporaryPrefix(const ReplacedFile& target) {
    return "." + target.name + ".";
}

bool isTemporaryName(const std::string& entry, const std::string& prefix) {
    const std::size_t ending = sizeof TemporaryEnding - 1;
    if (entry.size() != prefix.size() + SuffixLength + ending || entry.rfind(prefix, 0) != 0 ||
        entry.compare(prefix.size() + SuffixLength, ending, TemporaryEnding) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + SuffixLength; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

// Whether the open file `fd` is still the one at `path` (nobody removed or replaced the name).
bool stillNamed(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A save holds a lock on its temporary file from its creation until it is renamed, so a temporary
// file of this target that nobody holds was left by a save that was killed (SIGKILL, a power cut)
// and is removed. Only the user's own regular files of exactly that name shape are touched.
void removeAbandonedTemporaries(const ReplacedFile& target) {
    const std::string folder = target.folder.empty() ? "." : target.folder;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return;
    const std::string prefix = temporaryPrefix(target);
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name, prefix))
            continue;
        const std::string path = target.folder + entry->d_name;
        const int fd =
            ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(listing);
}

// Opens a new temporary file in the target's folder, locked for the length of the save; -1 when
// none could be made.
int createTemporaryBeside(const std::string& path, const ReplacedFile& target,
                          std::string& temporary, std::string& error) {
    // O_EXCL with O_CREAT never follows a symbolic link someone planted at the name, and the
    // random name cannot be planted in advance anyway.
    const std::string prefix = target.folder + temporaryPrefix(target);
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = prefix;
        temporary += randomSuffix();
        temporary += TemporaryEnding;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
        // Another save's clean-up may have taken the new file for an abandoned one in the moment
        // before the lock: then it is gone, and another name is tried.
        if (fd >= 0 && (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !stillNamed(fd, temporary))) {
            ::close(fd);
            fd = -1;
            errno = EEXIST;
        }
    }
    if (fd < 0)
        error = path + ": cannot make a temporary file beside it (" + systemReason(errno) + ")";
    return fd;
}

// Writes the bytes into the temporary file, renames it over the target and closes it. On failure
// `failure` holds the reason's errno and the temporary file is still there.
bool fillAndRename(int fd, std::span<const std::uint8_t> bytes, const std::string& temporary,
                   const ReplacedFile& target, int& failure) {
    bool ok = writeAll(fd, bytes, failure);
    // The data must be on disk before the rename, or a power cut could leave an empty file where
    // the old one was.
    if (ok && ::fsync(fd) != 0) {
        failure = errno;
        ok = false;
    }
    // The new file keeps the old one's permission bits: a private settings file stays private.
    if (ok && target.exists && ::fchmod(fd, target.mode & 07777) != 0) {
        failure = errno;
        ok = false;
    }
    // Renamed while still open and locked, so that no other save's clean-up can take it for an
    // abandoned file. After fsync the close has nothing left to report.
    if (ok && std::rename(temporary.c_str(), target.path.c_str()) != 0) {
        failure = errno;
        ok = false;
    }
    ::close(fd);
    return ok;
}

// The rename itself reaches the disk with the folder.
void syncFolder(const std::string& folder) {
    const int folderFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

} // namespace

std::int64_t files::readFromHandle(std::intptr_t handle, std::uint8_t* into, std::size_t count,
                                   std::string& reason) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle), into, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            reason = systemReason(errno);
        return n;
    }
}

void files::closeHandle(std::intptr_t handle) {
    ::close(static_cast<int>(handle));
}

// --- reading ------------------------------------------------------------------------------------

bool InputFile::open(const std::string& path, std::uint64_t maxBytes, std::string& error) {
    close();
    m_path = path;
    m_size = m_readSoFar = 0;
    m_budget = maxBytes;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
    // O_NOCTTY: a terminal given by mistake must not become the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int failure = errno;
        struct stat st {};
        // A socket cannot be opened at all (ENXIO); say what it is rather than "no such device".
        if (failure == ENXIO && ::stat(path.c_str(), &st) == 0)
            error = path + ": " + notRegularReason(st.st_mode);
        else
            error = path + ": " + systemReason(failure);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = path + ": " + systemReason(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": " + notRegularReason(st.st_mode);
        ::close(fd);
        return false;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > maxBytes) {
        error = files::overBudget(path, size, maxBytes);
        ::close(fd);
        return false;
    }
    // A regular file never blocks; clear the flag so that reads behave as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_handle = fd;
    m_size = size;
    error.clear();
    return true;
}

// --- writing ------------------------------------------------------------------------------------

void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            ::sigaction(SIGXFSZ, &ignore, nullptr);
        }
    });
}

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& error) {
    ignoreFileSizeSignal();
    ReplacedFile target;
    if (!findReplacedFile(path, target, error))
        return false;
    removeAbandonedTemporaries(target);
    std::string temporary;
    const int fd = createTemporaryBeside(path, target, temporary, error);
    if (fd < 0)
        return false;
    int failure = 0;
    if (!fillAndRename(fd, bytes, temporary, target, failure)) {
        ::unlink(temporary.c_str());
        error = path + ": could not write the file (" + systemReason(failure) + ")";
        return false;
    }
    syncFolder(target.folder);
    error.clear();
    return true;
}

bool appendToFile(const std::string& path, std::span<const std::uint8_t> bytes,
                  std::string& error) {
    ignoreFileSizeSignal();
    // A device is not even opened: opening one can do things of its own (a terminal, a tape).
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        error = path + ": " + notRegularReason(before.st_mode);
        return false;
    }
    // O_NONBLOCK: opening a FIFO for writing would otherwise wait for a reader, for ever.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int failure = errno;
        struct stat st {};
        // A FIFO without a reader answers ENXIO; say what it is.
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            error = path + ": " + notRegularReason(st.st_mode);
        else
            error = path + ": " + systemReason(failure);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": " + notRegularReason(st.st_mode);
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int failure = 0;
    const bool ok = writeAll(fd, bytes, failure);
    ::close(fd);
    if (!ok) {
        error = path + ": could not write the file (" + systemReason(failure) + ")";
        return false;
    }
    error.clear();
    return true;
}

bool checkFileCanBeWritten(const std::string& path, std::string& error) {
    ReplacedFile target;
    if (!findReplacedFile(path, target, error))
        return false;
    std::string reason;
    if (!checkFolderCanBeWritten(target.folder.empty() ? "." : target.folder, reason)) {
        error = path + ": cannot make a temporary file beside it (" + reason + ")";
        return false;
    }
    error.clear();
    return true;
}

bool checkFolderCanBeWritten(const std::string& folder, std::string& error) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        error = folder + ": " + systemReason(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = folder + ": is not a folder";
        return false;
    }
    // Trying is the one sure test: permission bits say nothing of a read-only mount, of root, or
    // of a file system that refuses new files (/proc). A file without a name is tried first, so
    // that nothing is left when the process is killed meanwhile; where that fails (file systems
    // without such files answer in several ways) a named one is tried and removed at once.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    int failure = errno;
    if (fd < 0) {
        const std::string probe = (folder.back() == '/' ? folder : folder + "/") + ".spinwright-" +
                                  randomSuffix() + TemporaryEnding;
        fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::unlink(probe.c_str());
        // A refusal of the first try says more than the second one's "no such file" (/proc).
        else if (failure != EACCES && failure != EPERM && failure != EROFS)
            failure = errno;
    }
    if (fd < 0) {
        error = folder + ": cannot write in the folder (" + systemReason(failure) + ")";
        return false;
    }
    ::close(fd);
    error.clear();
    return true;
}

bool isMissing(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

bool removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::tm localCalendarParts(std::time_t when) {
    std::tm parts{};
    ::localtime_r(&when, &parts);
    return parts;
}

} // namespace spw

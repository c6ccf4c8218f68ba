#include "platform/Files.h"

#include "platform/FileHandles.h"
#include "platform/WindowsText.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <random>

namespace spw {

namespace fs = std::filesystem;

namespace {

// Handles travel through the shared code as integers; INVALID_HANDLE_VALUE is -1 there too.
HANDLE asHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::string systemReason(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "there is no such file";
    case ERROR_ACCESS_DENIED:
        return "permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "the file is in use by another program";
    case ERROR_FILENAME_EXCED_RANGE:
        return "the name is too long";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return "the name is not a valid file name";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "the disk is full";
    case ERROR_WRITE_PROTECT:
        return "the disk is write-protected";
    default:
        return windowsErrorText(error);
    }
}

// The names Windows keeps for devices in every folder ("NUL", "con.txt", "COM1 .log"): opening one
// opens the device, whatever folder the path names.
bool isReservedDeviceName(const fs::path& path) {
    std::wstring name = path.filename().native();
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && (name.back() == L' ' || name.back() == L':'))
        name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    static const wchar_t* const Devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : Devices)
        if (name == device)
            return true;
    return name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) &&
           ((name[3] >= L'0' && name[3] <= L'9') || name[3] == L'\u00B9' || name[3] == L'\u00B2' ||
            name[3] == L'\u00B3');
}

// A path into the device namespace (\\.\pipe\..., \\.\COM1, \\?\GLOBALROOT\...) names no file.
bool isDevicePath(const std::wstring& path) {
    const auto slash = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    return path.size() >= 4 && slash(path[0]) && slash(path[1]) &&
           (path[2] == L'.' || (path[2] == L'?' && path.size() >= 14 &&
                                _wcsnicmp(path.c_str() + 4, L"GLOBALROOT", 10) == 0)) &&
           slash(path[3]);
}

// Why a path is not a regular file, before anything is opened; empty when it may be one.
std::string notRegularReason(const std::wstring& wide) {
    if (isDevicePath(wide))
        return "is a device or a pipe, not a regular file";
    if (isReservedDeviceName(fs::path(wide)))
        return "is a device, not a regular file";
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return "is a reparse point (a link or a junction), not a regular file";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return "is a folder, not a file";
    return {};
}

// What an open handle is when it is not a file on a disk.
const char* handleTypeReason(DWORD type) {
    switch (type) {
    case FILE_TYPE_CHAR:
        return "is a device, not a regular file";
    case FILE_TYPE_PIPE:
        return "is a pipe, not a regular file";
    default:
        return "is not a regular file";
    }
}

// Twelve characters from the system's generator for a temporary name nobody can guess in advance.
std::wstring randomSuffix() {
    static constexpr wchar_t Letters[] =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[12] = {};
    if (!BCRYPT_SUCCESS(
            ::BCryptGenRandom(nullptr, raw, sizeof raw, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        std::random_device device;
        for (unsigned char& c : raw)
            c = static_cast<unsigned char>(device());
    }
    std::wstring suffix;
    for (unsigned char c : raw)
        suffix += Letters[c % (sizeof Letters / sizeof Letters[0] - 1)];
    return suffix;
}

bool writeAll(HANDLE file, const std::uint8_t* bytes, std::size_t size, DWORD& failure) {
    for (std::size_t done = 0; done < size;) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes + done, chunk, &written, nullptr)) {
            failure = ::GetLastError();
            return false;
        }
        if (written == 0) {
            failure = ERROR_DISK_FULL;
            return false;
        }
        done += written;
    }
    return true;
}

// The file a write really replaces: the target itself, or where a symbolic link points.
struct ReplacedFile {
    fs::path path;
    bool exists = false;
    DWORD attributes = 0; // when it exists
};

bool findReplacedFile(const std::string& path, ReplacedFile& target, std::string& error) {
    if (path.empty()) {
        error = "no file name to write to";
        return false;
    }
    const std::wstring wide = toUtf16(path);
    target.path = fs::path(wide);
    if (isDevicePath(wide) || isReservedDeviceName(target.path)) {
        error = path + ": is a device, not a regular file; it was left alone";
        return false;
    }
    DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD failure = ::GetLastError();
        // A missing folder is the temporary file's to report, as on every platform.
        if (failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND)
            return true;
        error = path + ": " + systemReason(failure);
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A link is replaced where it points; one that points nowhere is left alone.
        std::error_code failure;
        const fs::path resolved = fs::canonical(target.path, failure);
        attributes =
            failure ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(resolved.native().c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            error = path + ": is a link to a file that does not exist; it was left alone";
            return false;
        }
        target.path = resolved;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = path + ": is a folder, not a file; it was left alone";
        return false;
    }
    // Windows itself refuses to replace a read-only file; saying so beats "permission denied".
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        error = path + ": the file is read-only; it was left alone";
        return false;
    }
    target.exists = true;
    target.attributes = attributes;
    return true;
}

constexpr std::size_t SuffixLength = 12;

// The temporary names of a target: "." + its name + "." + twelve letters or digits + ".tmp".
std::wstring temporaryPrefix(const ReplacedFile& target) {
    return L"." + target.path.filename().native() + L".";
}

bool isTemporaryName(const std::wstring& entry, const std::wstring& prefix) {
    const std::wstring ending = L".tmp";
    if (entry.size() != prefix.size() + SuffixLength + ending.size() ||
        entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(prefix.size() + SuffixLength, ending.size(), ending) != 0)
        return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                       entry.begin() + static_cast<std::ptrdiff_t>(prefix.size() + SuffixLength),
                       [](wchar_t c) { return c < 128 && std::iswalnum(c); });
}

// A save holds its temporary file open, sharing nothing but its deletion, until it is moved over
// the target. A temporary file of this target that can be opened sharing nothing was therefore
// left by a save that was killed, and is removed: it is opened to be deleted when closed.
void removeAbandonedTemporaries(const ReplacedFile& target) {
    const fs::path folder = target.path.has_parent_path() ? target.path.parent_path() : L".";
    const std::wstring prefix = temporaryPrefix(target);
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((folder / (prefix + L"*.tmp")).native().c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            !isTemporaryName(found.cFileName, prefix))
            continue;
        HANDLE file = ::CreateFileW(
            (folder / found.cFileName).native().c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
            FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Makes a new temporary file beside the target; INVALID_HANDLE_VALUE when none could be made.
HANDLE createTemporaryBeside(const std::string& path, const ReplacedFile& target,
                             std::wstring& temporary, std::string& error) {
    // CREATE_NEW fails on any name that exists, a planted link included, and the random name
    // cannot be planted in advance anyway.
    const fs::path folder = target.path.parent_path();
    const std::wstring prefix = temporaryPrefix(target);
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD failure = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = (folder / (prefix + randomSuffix() + L".tmp")).native();
        // Shared for its deletion only: the move over the target needs that, and no other save
        // can take it for an abandoned one while it is open.
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        failure = ::GetLastError();
        if (file == INVALID_HANDLE_VALUE && failure != ERROR_FILE_EXISTS &&
            failure != ERROR_ALREADY_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE)
        error = path + ": cannot make a temporary file beside it (" + systemReason(failure) + ")";
    return file;
}

// Whether another handle holds the file without letting it be deleted or renamed over.
bool isHeldOpen(const fs::path& path) {
    HANDLE file = ::CreateFileW(path.native().c_str(), DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(file);
    return false;
}

// Writes and flushes the temporary file, moves it over the target while it is still open, and
// closes it. On failure `failure` holds the reason and the temporary file is still there.
bool fillAndReplace(HANDLE file, std::span<const std::uint8_t> bytes, const std::wstring& temporary,
                    const ReplacedFile& target, DWORD& failure) {
    bool ok = writeAll(file, bytes.data(), bytes.size(), failure);
    // The data must be on disk before the move, or a power cut could leave an empty file where
    // the old one was.
    if (ok && !::FlushFileBuffers(file)) {
        failure = ::GetLastError();
        ok = false;
    }
    // The new file keeps the old one's attributes (hidden, not indexed, ...).
    constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (ok && target.exists && (target.attributes & Kept)) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = target.attributes & Kept;
        if (!::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic)) {
            failure = ::GetLastError();
            ok = false;
        }
    }
    if (ok && !::MoveFileExW(temporary.c_str(), target.path.native().c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure = ::GetLastError();
        // A target another program holds open answers "access denied"; say what it is.
        if (failure == ERROR_ACCESS_DENIED && target.exists && isHeldOpen(target.path))
            failure = ERROR_SHARING_VIOLATION;
        ok = false;
    }
    ::CloseHandle(file);
    return ok;
}

} // namespace

std::int64_t files::readFromHandle(std::intptr_t handle, std::uint8_t* into, std::size_t count,
                                   std::string& reason) {
    DWORD got = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (!::ReadFile(asHandle(handle), into, chunk, &got, nullptr)) {
        reason = systemReason(::GetLastError());
        return -1;
    }
    return got;
}

void files::closeHandle(std::intptr_t handle) {
    ::CloseHandle(asHandle(handle));
}

// --- reading ------------------------------------------------------------------------------------

bool InputFile::open(const std::string& path, std::uint64_t maxBytes, std::string& error) {
    close();
    m_path = path;
    m_size = m_readSoFar = 0;
    m_budget = maxBytes;
    if (path.empty()) {
        error = "no file name to read";
        return false;
    }
    const std::wstring wide = toUtf16(path);
    // Devices, pipes, folders and links are refused by name and attributes before any open: opening
    // a serial port or a console has effects of its own, and a pipe's server may be waiting.
    if (const std::string reason = notRegularReason(wide); !reason.empty()) {
        error = path + ": " + reason;
        return false;
    }
    // Others may read, write and delete the file while it is read; a program that locked it
    // makes the open fail with a sharing violation instead of waiting.
    HANDLE file = ::CreateFileW(
        wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = path + ": " + systemReason(::GetLastError());
        return false;
    }
    // The name may have changed into something else between the look and the open.
    const DWORD type = ::GetFileType(file);
    BY_HANDLE_FILE_INFORMATION info{};
    if (type != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        error = path + ": " +
                (type != FILE_TYPE_DISK ? handleTypeReason(type) : "is not a regular file");
        ::CloseHandle(file);
        return false;
    }
    const std::uint64_t size =
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > maxBytes) {
        error = files::overBudget(path, size, maxBytes);
        ::CloseHandle(file);
        return false;
    }
    m_handle = reinterpret_cast<std::intptr_t>(file);
    m_size = size;
    error.clear();
    return true;
}

// --- writing ------------------------------------------------------------------------------------

void ignoreFileSizeSignal() {}

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& error) {
    ReplacedFile target;
    if (!findReplacedFile(path, target, error))
        return false;
    removeAbandonedTemporaries(target);
    std::wstring temporary;
    HANDLE file = createTemporaryBeside(path, target, temporary, error);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD failure = 0;
    if (!fillAndReplace(file, bytes, temporary, target, failure)) {
        ::DeleteFileW(temporary.c_str());
        error = path + ": could not write the file (" + systemReason(failure) + ")";
        return false;
    }
    error.clear();
    return true;
}

bool appendToFile(const std::string& path, std::span<const std::uint8_t> bytes,
                  std::string& error) {
    const std::wstring wide = toUtf16(path);
    if (path.empty()) {
        error = "no file name to write to";
        return false;
    }
    if (const std::string reason = notRegularReason(wide); !reason.empty()) {
        error = path + ": " + reason;
        return false;
    }
    HANDLE file = ::CreateFileW(wide.c_str(), FILE_APPEND_DATA,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = path + ": " + systemReason(::GetLastError());
        return false;
    }
    if (const DWORD type = ::GetFileType(file); type != FILE_TYPE_DISK) {
        error = path + ": " + handleTypeReason(type);
        ::CloseHandle(file);
        return false;
    }
    DWORD failure = 0;
    const bool ok = writeAll(file, bytes.data(), bytes.size(), failure);
    ::CloseHandle(file);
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
    const fs::path folder = target.path.has_parent_path() ? target.path.parent_path() : L".";
    std::string reason;
    if (!checkFolderCanBeWritten(toUtf8(folder.native()), reason)) {
        error = path + ": cannot make a temporary file beside it (" + reason + ")";
        return false;
    }
    error.clear();
    return true;
}

bool checkFolderCanBeWritten(const std::string& folder, std::string& error) {
    const std::wstring wide = toUtf16(folder);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = folder + ": " + systemReason(::GetLastError());
        return false;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = folder + ": is not a folder";
        return false;
    }
    // Trying is the one sure test: a folder's read-only attribute means nothing, its access list
    // does. The probe deletes itself when it is closed.
    const std::wstring probe =
        (fs::path(wide) / (L".spinwright-" + randomSuffix() + L".tmp")).native();
    HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = folder + ": cannot write in the folder (" + systemReason(::GetLastError()) + ")";
        return false;
    }
    ::CloseHandle(file);
    error.clear();
    return true;
}

bool isMissing(const std::string& path) {
    const std::wstring wide = toUtf16(path);
    if (wide.empty() || isDevicePath(wide) || isReservedDeviceName(fs::path(wide)))
        return wide.empty();
    if (::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD failure = ::GetLastError();
    return failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND;
}

bool removeFile(const std::string& path) {
    if (::DeleteFileW(toUtf16(path).c_str()))
        return true;
    const DWORD failure = ::GetLastError();
    return failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND;
}

std::tm localCalendarParts(std::time_t when) {
    std::tm parts{};
    ::localtime_s(&parts, &when);
    return parts;
}

} // namespace spw

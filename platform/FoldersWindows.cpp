#include "platform/Folders.h"

#include "platform/WindowsText.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <random>

namespace spw {

namespace fs = std::filesystem;

namespace {

// A known folder of the user's (FOLDERID_...), empty when the shell does not know it.
std::wstring knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path)
        folder = path;
    ::CoTaskMemFree(path);
    return folder;
}

} // namespace

fs::path pathFromUtf8(std::string_view text) {
    return fs::path(toUtf16(text));
}

std::string pathToUtf8(const fs::path& path) {
    return toUtf8(path.native());
}

std::string displayPath(const fs::path& path) {
    return toUtf8(path.generic_wstring());
}

std::string homeFolder() {
    return toUtf8(knownFolder(FOLDERID_Profile));
}

std::string executablePath() {
    // The module's name may be longer than MAX_PATH; the buffer grows until the name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return toUtf8(std::wstring_view(buffer.data(), length));
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string executableFolder() {
    const fs::path program(toUtf16(executablePath()));
    if (program.empty() || !program.is_absolute()) {
        std::error_code error;
        const fs::path working = fs::current_path(error);
        return error || working.empty() ? std::string(".") : toUtf8(working.native());
    }
    return toUtf8(program.parent_path().native());
}

std::string userProgramDataFolder() {
    const std::wstring appData = knownFolder(FOLDERID_RoamingAppData);
    if (appData.empty())
        return {};
    return toUtf8((fs::path(appData) / L"Spinwright").native());
}

std::string userDesktopFolder() {
    for (const KNOWNFOLDERID* id : {&FOLDERID_Desktop, &FOLDERID_Profile})
        if (const std::wstring folder = knownFolder(*id); !folder.empty())
            return toUtf8(folder);
    return ".";
}

bool isFolderWritable(const std::string& folder) {
    const std::wstring wide = toUtf16(folder);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // Windows answers "may I write here" only by trying: the read-only attribute of a folder means
    // nothing, its access list does. A file that deletes itself on close is made and dropped.
    std::random_device random;
    const std::wstring probe =
        (fs::path(wide) / (L"~spinwright-probe-" + std::to_wstring(random()) + L".tmp")).native();
    HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

bool makePrivateFolder(const std::string& folder, std::string& reason) {
    const std::wstring wide = toUtf16(folder);
    // The folder inherits the access list of its parent, which under the user's application data
    // is the user's alone.
    if (!::CreateDirectoryW(wide.c_str(), nullptr)) {
        const DWORD failure = ::GetLastError();
        if (failure != ERROR_ALREADY_EXISTS) {
            reason =
                failure == ERROR_ACCESS_DENIED ? "permission denied" : windowsErrorText(failure);
            return false;
        }
    }
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        reason = "it is not a folder";
        return false;
    }
    return true;
}

} // namespace spw

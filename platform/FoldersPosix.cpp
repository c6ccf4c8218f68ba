#include "platform/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace spw {

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The value of XDG_DESKTOP_DIR in a user-dirs.dirs file: a quoted "$HOME/..." or absolute path.
std::optional<std::string> desktopEntry(const std::filesystem::path& file,
                                        const std::string& home) {
    std::ifstream in(file);
    std::string line;
    std::optional<std::string> found;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DESKTOP_DIR=";
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() &&
               (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        if (value == "$HOME")
            found = home;
        else if (value.rfind("$HOME/", 0) == 0)
            found = home + value.substr(5);
        else if (!value.empty() && value.front() == '/')
            found = value;
        // The last valid entry wins, as when the file is sourced by a shell.
    }
    return found;
}
} // namespace

fs::path pathFromUtf8(std::string_view text) {
    return fs::path(text);
}

std::string pathToUtf8(const fs::path& path) {
    return path.string();
}

std::string displayPath(const fs::path& path) {
    return path.generic_string();
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string executablePath() {
    std::error_code error;
    const std::string program = fs::read_symlink("/proc/self/exe", error).string();
    return error ? std::string() : program;
}

std::string executableFolder() {
    const fs::path program = executablePath();
    if (program.empty() || !program.is_absolute()) {
        std::error_code error;
        const std::string working = fs::current_path(error).string();
        return error || working.empty() ? std::string(".") : working;
    }
    return program.parent_path().string();
}

std::string userProgramDataFolder() {
    fs::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        base = config;
    } else {
        const std::string home = homeFolder();
        if (home.empty())
            return {};
        base = fs::path(home) / ".config";
    }
    return (base / "spinwright").string();
}

std::string userDesktopFolder() {
    if (std::string dir = environment("XDG_DESKTOP_DIR"); !dir.empty())
        return dir;
    std::string home = homeFolder();
    // Without a home folder the log goes to the working folder.
    if (home.empty())
        return ".";
    std::filesystem::path config = environment("XDG_CONFIG_HOME");
    if (config.empty())
        config = std::filesystem::path(home) / ".config";
    if (auto entry = desktopEntry(config / "user-dirs.dirs", home))
        return *entry;
    std::error_code ec;
    const std::filesystem::path desktop = std::filesystem::path(home) / "Desktop";
    if (std::filesystem::is_directory(desktop, ec))
        return desktop.string();
    return home;
}

bool isFolderWritable(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return false;
    // Effective ids, as the file operations themselves use; a read-only mount answers no too.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool makePrivateFolder(const std::string& folder, std::string& reason) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = std::strerror(errno);
        return false;
    }
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        reason = "it is not a folder";
        return false;
    }
    return true;
}

} // namespace spw

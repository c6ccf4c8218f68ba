#include "platform/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace spw {

namespace fs = std::filesystem;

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

bool isFolderWritable(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return false;
    // Effective ids, as the file operations themselves use; a read-only mount answers no too.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool makePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    std::error_code error;
    return fs::is_directory(folder, error);
}

} // namespace spw

#include "vision/DebugLog.h"

#include "platform/Files.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace spw {

namespace {
struct DebugLogState {
    std::optional<std::string> DebugLogFolder;
    // Whether a line has gone to the current file in this process (the first one empties it).
    bool started = false;
};
DebugLogState g_debugLog;

constexpr std::size_t MaxLineLength = 65535;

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

std::string DebugLogFolder() {
    if (!g_debugLog.DebugLogFolder)
        g_debugLog.DebugLogFolder = userDesktopFolder();
    return *g_debugLog.DebugLogFolder;
}

void setDebugLogFolder(std::string folder) {
    g_debugLog.DebugLogFolder = std::move(folder);
    g_debugLog.started = false;
}

std::string debugLogPath() {
    return (std::filesystem::path(DebugLogFolder()) / "DebugLog.txt").string();
}

void WriteDebugLog(const char* format, ...) {
    const std::string path = debugLogPath();
    std::vector<char> line(MaxLineLength + 1);
    va_list args;
    va_start(args, format);
    std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    std::string text = line.data();
    text += '\n';
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());

    // The first line of a run replaces the log of the one before; later lines are appended. Both
    // go through the file layer, so a FIFO or a device of that name is refused, never waited on.
    // A line that cannot be written is lost, as the program's log has always lost it.
    std::string error;
    if (!g_debugLog.started) {
        g_debugLog.started = writeFileAtomically(path, bytes, error);
        return;
    }
    appendToFile(path, bytes, error);
}

} // namespace spw

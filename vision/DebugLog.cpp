#include "vision/DebugLog.h"

#include "platform/Files.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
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

} // namespace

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
    return pathToUtf8(pathFromUtf8(DebugLogFolder()) / "DebugLog.txt");
}

void WriteDebugLog(const char* format, ...) {
    const std::string path = debugLogPath();
    if (!g_debugLog.started) {
        g_debugLog.started = true;
        removeFile(path);
    }
    std::vector<char> line(MaxLineLength + 1);
    va_list args;
    va_start(args, format);
    std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);

    // Binary: the log's lines end in a plain newline on every platform.
    std::string text = line.data();
    text += '\n';
    appendToFile(path, text);
}

} // namespace spw

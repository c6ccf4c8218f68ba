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

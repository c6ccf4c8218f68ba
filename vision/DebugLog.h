#pragma once

#include "platform/Folders.h"

#include <string>

namespace spw {

// The folder that holds the debug-log file "DebugLog.txt". Unless it was set, it is the user's
// desktop folder (userDesktopFolder).
std::string DebugLogFolder();
// Points the debug log at another folder. The file there is emptied by the next line written, as
// the first line of a process empties the file it goes to.
void setDebugLogFolder(std::string folder);
// DebugLogFolder() joined with "DebugLog.txt".
std::string debugLogPath();

// Appends one formatted line (at most 65,535 characters; longer text is cut) and a newline to the
// debug-log file, opening and closing it each time. The first line of the process empties the
// file first. A file that cannot be opened loses the line and nothing else happens.
void WriteDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace spw

#pragma once

// Running spinwright-inspect (or another tool) as a user runs it.
// A test executable that includes this defines SPW_INSPECT_TOOL as the tool's path.

#include "platform/Image.h"

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace spw::test {

struct Outcome {
    int status = -1;
    std::string output; // standard output, then standard error
};

inline std::string shellQuoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command line and collects what it writes to stdout and stderr, with its exit status
// (-1 when it could not run or did not exit).
inline Outcome runCommandLine(const std::string& command) {
    Outcome outcome;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return outcome;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        outcome.output.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Runs `tool` with the words as its arguments, from `folder` (the current one when empty).
inline Outcome runTool(const std::string& tool, const std::vector<std::string>& words,
                       const std::string& folder = "") {
    std::string command = folder.empty() ? "" : "cd " + shellQuoted(folder) + " && ";
    command += shellQuoted(tool);
    for (const auto& w : words)
        command.append(" ").append(shellQuoted(w));
    return runCommandLine(command);
}

#ifdef SPW_INSPECT_TOOL
inline Outcome runInspect(const std::vector<std::string>& words, const std::string& folder = "") {
    return runTool(SPW_INSPECT_TOOL, words, folder);
}
// The arguments as one line, split by the shell (for tests that build the line as text).
inline Outcome runInspect(const std::string& arguments) {
    return runCommandLine(std::string(SPW_INSPECT_TOOL) + " " + arguments);
}
#endif

} // namespace spw::test

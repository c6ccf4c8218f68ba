#pragma once

// Running a program to its end with its standard output and standard error kept apart, for tests
// of what a command line prints where.

#include "tests/support/InspectTool.h"
#include "tests/support/ScratchFolder.h"

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace spw::test {

struct Streams {
    int status = -1; // the exit status; -1 when it could not run or did not exit
    std::string out;
    std::string err;
};

// Runs the words (the first is the program) through the shell with DISPLAY unset and outside any
// Wayland session, so that nothing the test checks can depend on a desktop.
inline Streams runWithoutDesktop(const std::vector<std::string>& words) {
    ScratchFolder scratch;
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE";
    for (const std::string& w : words)
        command.append(" ").append(shellQuoted(w));
    command += " 2>" + shellQuoted(scratch.file("stderr")) + " </dev/null";
    Streams streams;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return streams;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        streams.out.append(buffer, n);
    const int status = ::pclose(pipe);
    streams.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    streams.err = ScratchFolder::read(scratch.file("stderr"));
    return streams;
}

} // namespace spw::test

#pragma once

// What spinwright.exe's command line asks for, and its help text.

#include <string>
#include <vector>

namespace spw::win {

struct ProgramCommandLine {
    enum class Action { Run, Help, Version, Refuse } action = Action::Run;
    // The template pack given with --bitmaps; empty for the settings' pack, if any.
    std::string bitmapsFolder;
    // For Refuse: one line, without the program's name.
    std::string reason;
};

// The words of the command line, the program's own name first.
ProgramCommandLine parseProgramCommandLine(const std::vector<std::string>& words);

// The help's first part; the settings folder of this copy and the user's guide follow.
inline constexpr const char* ProgramHelp =
    "Usage: spinwright [--bitmaps DIR]\n"
    "\n"
    "Watches the slot-machine game in the browser window in front, shows the next move as a hint\n"
    "and plays it on request with mouse clicks.\n"
    "\n"
    "Options:\n"
    "  --bitmaps DIR  take the template pack in DIR in place of the compiled-in pictures\n"
    "                 (before the pack the settings name)\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Files:\n"
    "  The settings file Corvell.ini and the rank picture rank.bmp are kept in one folder. A copy\n"
    "  unpacked into a folder of its own that it may write keeps them beside itself; an installed\n"
    "  copy, or one whose folder it may not write, uses %APPDATA%\\Spinwright. This copy's "
    "folder:\n";

} // namespace spw::win

#pragma once

// The well-known folders of the program and its user, and the few folder operations the settings
// need. Each platform answers them in a file of its own (FoldersPosix.cpp, FoldersWindows.cpp).

#include <filesystem>
#include <string>
#include <string_view>

namespace spw {

// Paths are UTF-8 text everywhere in the program. These make a std::filesystem::path of one and
// back: on Windows a path's own text is UTF-16, and a path made straight from a std::string would
// read the bytes in the local code page instead.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string pathToUtf8(const std::filesystem::path& path);
// A path as the tools print it: UTF-8 with '/' between its parts on every platform, so that their
// answers read the same everywhere ("C:/packs/994.bmp" on Windows).
std::string displayPath(const std::filesystem::path& path);

// The user's home folder. POSIX: $HOME when it is an absolute path, else the home folder of the
// user's account entry when that is absolute. Windows: the user's profile folder. Empty when none
// is known: a relative or empty HOME is never used, so that no file lands somewhere relative to the
// working folder.
std::string homeFolder();

// The running program's full path (/proc/self/exe on Linux, the module's file name on Windows);
// empty when that cannot be read.
std::string executablePath();
// The folder of the running program, without a trailing separator (a root folder keeps its own);
// the working folder when the program's path cannot be read, "." when not even that can.
std::string executableFolder();

// The per-user folder for the program's own files when its folder cannot be written.
// POSIX: $XDG_CONFIG_HOME/spinwright, or ~/.config/spinwright when that variable is unset, empty or
// not an absolute path. Windows: Spinwright in the user's roaming application data. Empty when not
// even a home folder is known.
std::string userProgramDataFolder();

// The user's desktop folder, worked out now. POSIX: $XDG_DESKTOP_DIR, else the XDG_DESKTOP_DIR
// entry of ${XDG_CONFIG_HOME:-~/.config}/user-dirs.dirs, else ~/Desktop when that folder exists,
// else the home folder ("." without one). Windows: the shell's desktop folder, else the profile
// folder, else ".".
std::string userDesktopFolder();

// Whether files can be made in the folder right now: it exists and this process may write it (a
// read-only mount or a read-only folder answers no).
bool isFolderWritable(const std::string& folder);

// Makes one folder whose parent exists, private to the user where the platform has such a thing
// (0700). True when it exists afterwards as a folder, also when it was there already; false and the
// system's short reason ("permission denied") otherwise.
bool makePrivateFolder(const std::string& folder, std::string& reason);

} // namespace spw

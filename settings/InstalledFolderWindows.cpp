// Where an installed copy lives on Windows: wherever the user told the installer, so the folder
// is known by the marker file the installer puts beside the program.

#include "settings/Settings.h"

#include <filesystem>
#include <system_error>

namespace spw {

bool isInstalledProgramFolder(const std::string& folder) {
    if (folder.empty())
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(
        pathFromUtf8(folder) / pathFromUtf8(InstalledCopyMarkerName), error);
}

} // namespace spw

// Where an installed copy lives on Linux: the programs' folder of the install prefix.

#include "settings/Settings.h"

#include <filesystem>
#include <system_error>

namespace spw {

bool isInstalledProgramFolder(const std::string& folder) {
#ifdef SPW_INSTALL_BINDIR
    std::error_code error;
    return std::filesystem::equivalent(folder, SPW_INSTALL_BINDIR, error);
#else
    (void)folder;
    return false;
#endif
}

} // namespace spw

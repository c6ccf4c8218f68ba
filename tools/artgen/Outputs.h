#pragma once

// Every file artgen makes, as bytes: the template and program bitmaps, the demo game's sprites
// and the layout file the game page reads.

#include "platform/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spw::art {

struct OutputFile {
    std::string path; // relative to the repository root, '/' separated
    std::vector<std::uint8_t> bytes;
};

// In a fixed order; the same bytes on every run.
std::vector<OutputFile> makeOutputs();

// Folders whose every file artgen makes: a file there that it did not make is stale.
const std::vector<std::string>& ownedFolders();

} // namespace spw::art

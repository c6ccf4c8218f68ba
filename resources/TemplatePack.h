#pragma once

// A template pack: a folder of <id>.bmp files that replace the compiled-in pictures the program
// looks for in the game, for a game drawn differently from the one they were cut from. A pack is
// taken whole or not at all: every file must pass its check, or none of them is used.

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace spw {

// The size the program expects of a picture it looks for in the game (an anchor, a button, a
// target patch or the home icon), by id; nothing for any other id.
std::optional<Size> templateSize(int id);
// Every id a pack may hold, in ascending order.
std::vector<int> templateIds();

// The largest file a picture of that size can need: a 32-bit BMP with the largest header and a
// full palette. A larger file is refused before it is read.
std::uint64_t largestTemplateFile(Size size);

// What the check made of one entry of the pack's folder.
struct PackFile {
    std::string name;   // the entry's name in the folder
    int id = 0;         // the id it is named after; 0 when its name is not one
    bool taken = false; // it passed its check
    std::string reason; // why it did not
};

struct PackReport {
    std::string folder;
    // Why the folder itself could not be used (missing, not a folder, unreadable); empty otherwise.
    std::string folderError;
    std::vector<PackFile> files; // in ascending order of name
    // The pictures of the files that passed, by id.
    std::map<int, Image> pictures;

    // The folder could be read, holds at least one picture and every file passed.
    bool accepted() const;
    // The report as the program and spinwright-inspect print it: one line per file, then the
    // verdict on the pack as a whole.
    std::vector<std::string> lines() const;
};

// Checks every entry of `folder`. Only entries named <id>.bmp (the id in plain digits) are
// opened, each one by its own name inside the folder: a link, a sub-folder or any other name is
// refused, and no name leads outside it. Each file must be a readable BMP no larger than its
// picture can need, of an id the program looks for, of the size the program expects of that id.
PackReport checkTemplatePack(const std::string& folder);

// Checks the pack and, when it is accepted, makes its pictures the ones the resource store answers
// for their ids. When it is refused, no picture changes.
PackReport useTemplatePack(const std::string& folder);

} // namespace spw

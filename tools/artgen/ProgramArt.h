#pragma once

// The program's own pictures: the window's skin, its four buttons in every look, the display
// panel's marker and the icons.

#include "platform/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spw::art {

struct ProgramPicture {
    int id;
    std::string what;
    Image image;
};

// The skin's layout, in window pixels.
constexpr int SkinWidth = 227;
constexpr int SkinHeight = 328;
constexpr int CollapsedTop = 232; // the collapsed window shows the skin from this row down
constexpr int ButtonWidth = 99;
constexpr int ButtonHeight = 34;

const std::vector<ProgramPicture>& programPictures();

// The program's icon for the desktop's icon theme: the picture with its opacity (one byte a pixel,
// rows top-down), square, `size` pixels wide.
struct ProgramIcon {
    Image image;
    std::vector<std::uint8_t> alpha;
};
ProgramIcon programIcon(int size);
// The sizes the icon theme gets.
const std::vector<int>& programIconSizes();

} // namespace spw::art

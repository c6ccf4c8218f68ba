#pragma once

#include "platform/Image.h"

#include <cstdint>

namespace spw {

// The training mode's fingerprint of a glyph picture: a CRC-32 table walk (reflected polynomial
// 0xEDB88320) over the pixel bytes blue, green, red of every row from the top, with the register
// inverted after every byte and no final step. A palette picture, like an empty one, gives
// 0xFFFFFFFF: no bytes are taken from it.
std::uint32_t ImageChecksum(const Image& bitmap);

} // namespace spw

#pragma once

#include <cstddef>
#include <span>

namespace spw {

// One file compiled into the program from resources/bitmaps/<id>.bmp.
struct EmbeddedResource {
    int id;
    const unsigned char* bytes;
    std::size_t size;
};

std::span<const EmbeddedResource> embeddedResources();

} // namespace spw

#pragma once

#include "platform/Files.h"
#include "platform/Image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace spw {

// How large a picture read from a file may be: a file no larger than `maxFileBytes`, no more than
// `maxPixels` pixels, no wider or taller than the box it fills. The pixel sizes are checked from
// the header, before any memory is set aside for the pixels.
struct PictureBudget {
    std::uint64_t maxFileBytes = PictureFileBudget;
    std::uint64_t maxPixels = PicturePixelBudget;
    std::int64_t maxWidth = Image::MaxSide;
    std::int64_t maxHeight = Image::MaxSide;

    // False and a reason naming the limit when a picture of this size is over the budget.
    bool fits(std::int64_t width, std::int64_t height, std::string& error) const;
};

// Reads a BMP held in memory: 1-, 4- and 8-bit palette pictures become palette images, 16-, 24- and
// 32-bit pictures true-colour images; rows may be stored bottom-up or top-down. Anything
// malformed, truncated or larger than Image::MaxSide a side gives an empty image and a one-line
// reason in `error`; nothing is allocated before the sizes have been checked against the data.
Image decodeBmp(std::span<const std::uint8_t> bytes, std::string& error);
Image decodeBmp(std::span<const std::uint8_t> bytes, const PictureBudget& budget,
                std::string& error);

// Reads a BMP file, opened the safe way (see InputFile): a regular file within the budget, of which
// only the headers are read until the picture's size is known to fit. The reason names the file.
Image readBmpFile(const std::string& path, std::string& error);
Image readBmpFile(const std::string& path, const PictureBudget& budget, std::string& error);

// A standard BMP: "BM" file header, 40-byte information header, rows bottom-up padded to four
// bytes; 24 bits per pixel for a true-colour image, 8 bits with its palette for a palette image.
std::vector<std::uint8_t> encodeBmp(const Image& image);

// Writes the file through a temporary file that replaces the old one only once it is complete,
// so a failed write never leaves a broken picture behind. False when it could not be written.
bool writeBmpFile(const Image& image, const std::string& path);

} // namespace spw

#pragma once

// PNG pictures for the tools and the tests, through libpng's simplified interface. The program
// itself never reads or writes PNG; only tools/ and tests/ link this.

#include "platform/Image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace spw {

// The eight bytes every PNG file begins with, and the bytes up to the end of the image header
// chunk, which a PNG must begin with.
inline constexpr std::size_t PngSignatureSize = 8;
inline constexpr std::size_t PngHeaderSize = 33;

// Whether `bytes` begin with the PNG signature.
bool hasPngSignature(std::span<const std::uint8_t> bytes);

// The picture's width and height from the image header in the first PngHeaderSize bytes, without
// decoding anything; false when the bytes hold no image header.
bool readPngHeader(std::span<const std::uint8_t> bytes, std::uint32_t& width,
                   std::uint32_t& height);

// An 8-bit RGB PNG of the picture. The bytes depend only on the picture and the libpng and zlib
// builds. Throws std::runtime_error when libpng refuses (it does not for a non-empty picture).
std::vector<std::uint8_t> encodePng(const Image& image);
// An 8-bit RGBA PNG of the picture with its opacity, one byte a pixel, rows top-down. Throws
// std::runtime_error when the opacity does not fit the picture.
std::vector<std::uint8_t> encodePngWithAlpha(const Image& image,
                                             std::span<const std::uint8_t> alpha);

// The picture in `bytes` as a true-colour image. The header is read first and must agree with what
// readPngHeader sees; pixel memory is set aside only then. An empty image and a one-line reason
// ("not a readable PNG file (...)", "broken PNG data (...)") otherwise.
Image decodePng(std::span<const std::uint8_t> bytes, std::string& error);

// Writes the picture as a PNG file at `path` through writeFileAtomically: a device, a FIFO or a
// folder is refused and left alone, and an old file stays whole when the write fails. False and a
// reason naming the file otherwise.
bool writePngFile(const Image& image, const std::string& path, std::string& error);
bool writePngFile(const Image& image, const std::string& path);

// Reads a PNG file of at most PictureFileBudget bytes. An empty image and a reason naming the file
// otherwise.
Image readPngFile(const std::string& path, std::string& error);
Image readPngFile(const std::string& path);

// The format a file name asks for, by its extension in any case: ".png" or ".bmp".
enum class PictureFormat { Unknown, Png, Bmp };
PictureFormat pictureFormatOf(const std::string& path);

// Writes the picture in the format its name says (a BMP as the program's own bitmaps are, or a
// PNG), the same safe way as writePngFile. A name that says neither is refused: nothing is written
// under a name that would promise another format than the bytes.
bool writePictureFile(const Image& image, const std::string& path, std::string& error);

} // namespace spw

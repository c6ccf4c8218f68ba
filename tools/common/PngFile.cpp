#include "tools/common/PngFile.h"

#include "platform/BmpFile.h"
#include "platform/Files.h"

#include <png.h>

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace spw {

namespace {

constexpr std::uint8_t PngSignature[PngSignatureSize] = {0x89, 'P',  'N',  'G',
                                                         '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian32(const std::uint8_t* at) {
    return (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
           (static_cast<std::uint32_t>(at[2]) << 8) | static_cast<std::uint32_t>(at[3]);
}

// The picture's pixels as red, green, blue bytes, row by row.
std::vector<unsigned char> rgbBytes(const Image& source) {
    const Image image = source.toTrueColour();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(image.width()) * image.height() * 3);
    std::size_t at = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Pixel p = image.pixel(x, y);
            rgb[at++] = static_cast<unsigned char>(pixelRed(p));
            rgb[at++] = static_cast<unsigned char>(pixelGreen(p));
            rgb[at++] = static_cast<unsigned char>(pixelBlue(p));
        }
    return rgb;
}

png_image rgbPngImage(const Image& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGB;
    return png;
}

} // namespace

bool hasPngSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= PngSignatureSize &&
           std::memcmp(bytes.data(), PngSignature, PngSignatureSize) == 0;
}

bool readPngHeader(std::span<const std::uint8_t> bytes, std::uint32_t& width,
                   std::uint32_t& height) {
    if (bytes.size() < PngHeaderSize || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    width = bigEndian32(bytes.data() + 16);
    height = bigEndian32(bytes.data() + 20);
    return true;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    const std::vector<unsigned char> rgb = rgbBytes(image);
    png_image png = rgbPngImage(image);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot encode a PNG: ") + png.message);
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot encode a PNG: ") + png.message);
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> encodePngWithAlpha(const Image& source,
                                             std::span<const std::uint8_t> alpha) {
    const Image image = source.toTrueColour();
    const std::size_t count = static_cast<std::size_t>(image.width()) * image.height();
    if (alpha.size() != count)
        throw std::runtime_error("cannot encode a PNG: the opacity does not fit the picture");
    std::vector<unsigned char> rgba(count * 4);
    std::size_t at = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Pixel p = image.pixel(x, y);
            rgba[at * 4] = static_cast<unsigned char>(pixelRed(p));
            rgba[at * 4 + 1] = static_cast<unsigned char>(pixelGreen(p));
            rgba[at * 4 + 2] = static_cast<unsigned char>(pixelBlue(p));
            rgba[at * 4 + 3] = alpha[at];
            ++at;
        }
    png_image png = rgbPngImage(image);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot encode a PNG: ") + png.message);
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot encode a PNG: ") + png.message);
    bytes.resize(size);
    return bytes;
}

Image decodePng(std::span<const std::uint8_t> bytes, std::string& error) {
    std::uint32_t width = 0, height = 0;
    if (!readPngHeader(bytes, width, height)) {
        error = "not a readable PNG file (no image header)";
        return {};
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("not a readable PNG file (") + png.message + ")";
        return {};
    }
    if (png.width != width || png.height != height) {
        png_image_free(&png);
        error = "not a readable PNG file (inconsistent image header)";
        return {};
    }
    // Read straight into the image's own memory: blue, green, red, and alpha in the unused byte.
    png.format = PNG_FORMAT_BGRA;
    Image image = width <= Image::MaxSide && height <= Image::MaxSide
                      ? Image::trueColour(static_cast<int>(width), static_cast<int>(height))
                      : Image();
    if (image.empty()) {
        png_image_free(&png);
        error = "not a readable PNG file (the picture is empty or larger than 16384 pixels a side)";
        return {};
    }
    if (!png_image_finish_read(&png, nullptr, image.pixels(), 0, nullptr)) {
        error = std::string("broken PNG data (") + png.message + ")";
        png_image_free(&png);
        return {};
    }
    // The alpha byte is the stored pixel's unused byte: cleared, as every other source leaves it.
    for (int y = 0; y < image.height(); ++y)
        for (Pixel& p : std::span<Pixel>(image.row(y), static_cast<std::size_t>(image.width())))
            p &= PixelRgbMask;
    return image;
}

bool writePngFile(const Image& image, const std::string& path, std::string& error) {
    if (image.empty()) {
        error = path + ": nothing to write (the picture is empty)";
        return false;
    }
    // Encoded in memory and handed to the one writer: libpng's own file output opens the path in
    // place, blocks on a FIFO and removes whatever it opened when a write fails (a device, a full
    // disk), where the writer refuses what is not a regular file and keeps the old file whole.
    return writeFileAtomically(path, encodePng(image), error);
}

bool writePngFile(const Image& image, const std::string& path) {
    std::string error;
    return writePngFile(image, path, error);
}

Image readPngFile(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readFileBytes(path, PictureFileBudget, bytes, error))
        return {};
    Image image = decodePng(bytes, error);
    if (image.empty())
        error = path + ": " + error;
    return image;
}

Image readPngFile(const std::string& path) {
    std::string error;
    return readPngFile(path, error);
}

PictureFormat pictureFormatOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return PictureFormat::Unknown;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "png")
        return PictureFormat::Png;
    if (extension == "bmp")
        return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

bool writePictureFile(const Image& image, const std::string& path, std::string& error) {
    switch (pictureFormatOf(path)) {
    case PictureFormat::Png:
        return writePngFile(image, path, error);
    case PictureFormat::Bmp:
        if (image.empty()) {
            error = path + ": nothing to write (the picture is empty)";
            return false;
        }
        return writeFileAtomically(path, encodeBmp(image), error);
    case PictureFormat::Unknown:
        break;
    }
    error = path + ": the name ends in neither .png nor .bmp, so it says no picture format";
    return false;
}

} // namespace spw

#include "tools/inspect/Command.h"

#include "platform/Files.h"
#include "platform/BmpFile.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace spw::inspect {

namespace {

constexpr unsigned char PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian32(const std::uint8_t* at) {
    return (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
           (static_cast<std::uint32_t>(at[2]) << 8) | static_cast<std::uint32_t>(at[3]);
}

// The picture's size comes from the first chunk, which a PNG must begin with, and is checked
// against the budget before the rest of the file is read or any pixel memory is set aside.
Image loadPng(InputFile& file, std::vector<std::uint8_t>& bytes) {
    const std::string& path = file.path();
    std::string error;
    if (!file.read(bytes, 33 - bytes.size(), error))
        throw InputError(error);
    if (bytes.size() < 33 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        throw InputError(path + ": not a readable PNG file (no image header)");
    const PictureBudget budget;
    const std::uint32_t width = bigEndian32(bytes.data() + 16);
    const std::uint32_t height = bigEndian32(bytes.data() + 20);
    if (width == 0 || height == 0 || width > Image::MaxSide || height > Image::MaxSide)
        throw InputError(path + ": the picture is empty or larger than 16384 pixels a side");
    if (!budget.fits(width, height, error))
        throw InputError(path + ": " + error);
    if (!file.readAll(bytes, error))
        throw InputError(error);

    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        throw InputError(path + ": not a readable PNG file (" + png.message + ")");
    if (png.width != width || png.height != height) {
        png_image_free(&png);
        throw InputError(path + ": not a readable PNG file (inconsistent image header)");
    }
    // Read straight into the image's own memory: blue, green, red, and alpha in the unused byte.
    png.format = PNG_FORMAT_BGRA;
    Image image = Image::trueColour(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.pixels(), 0, nullptr)) {
        const std::string reason = png.message;
        png_image_free(&png);
        throw InputError(path + ": broken PNG data (" + reason + ")");
    }
    return image;
}
} // namespace

Image loadImage(const std::string& path) {
    InputFile file;
    std::string error;
    if (!file.open(path, PictureFileBudget, error))
        throw InputError(error);
    std::vector<std::uint8_t> bytes;
    if (!file.read(bytes, sizeof PngSignature, error))
        throw InputError(error);
    if (bytes.size() == sizeof PngSignature && std::memcmp(bytes.data(), PngSignature, 8) == 0)
        return loadPng(file, bytes);
    file.close();
    Image image = readBmpFile(path, PictureBudget{}, error);
    if (image.empty())
        throw InputError(error);
    return image;
}

Rect clipToPicture(const Rect& rect, const Image& image) {
    const auto text = [](const Rect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom);
    };
    if (rect.right < rect.left || rect.bottom < rect.top)
        throw UsageError("the rectangle " + text(rect) + " is empty");
    const Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0),
                       std::min(rect.right, image.width() - 1),
                       std::min(rect.bottom, image.height() - 1)};
    if (clipped.right < clipped.left || clipped.bottom < clipped.top)
        throw InputError("the rectangle " + text(rect) + " lies outside the " +
                         std::to_string(image.width()) + "x" + std::to_string(image.height()) +
                         " picture");
    return clipped;
}

int toleranceOption(const Args& args, int fallback) {
    const int tolerance = args.intOption("tolerance", fallback);
    if (tolerance < 0 || tolerance > 255)
        throw UsageError("--tolerance is a channel difference from 0 to 255");
    return tolerance;
}

void savePng(const Image& source, const std::string& path) {
    if (source.empty())
        throw InputError(path + ": nothing to write (the picture is empty)");
    const Image image = source.toTrueColour();
    std::vector<unsigned char> bgr(static_cast<std::size_t>(image.width()) * image.height() * 3);
    std::size_t at = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Pixel p = image.pixel(x, y);
            bgr[at++] = static_cast<unsigned char>(pixelBlue(p));
            bgr[at++] = static_cast<unsigned char>(pixelGreen(p));
            bgr[at++] = static_cast<unsigned char>(pixelRed(p));
        }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_BGR;
    if (!png_image_write_to_file(&png, path.c_str(), 0, bgr.data(), 0, nullptr))
        throw InputError(path + ": cannot write the PNG file (" + png.message + ")");
}

} // namespace spw::inspect

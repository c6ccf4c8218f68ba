#include "tools/inspect/Command.h"

#include "vision/BmpFile.h"

#include <png.h>

#include <cstring>
#include <fstream>

namespace spw::inspect {

namespace {
Image loadPng(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        throw InputError(path + ": not a readable PNG file (" + png.message + ")");
    if (png.width == 0 || png.height == 0 || png.width > Image::MaxSide ||
        png.height > Image::MaxSide) {
        png_image_free(&png);
        throw InputError(path + ": the picture is empty or larger than 16384 pixels a side");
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
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError(path + ": cannot open the file");
    unsigned char signature[8] = {};
    in.read(reinterpret_cast<char*>(signature), sizeof signature);
    in.close();
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(signature, pngSignature, 8) == 0)
        return loadPng(path);
    std::string error;
    Image image = readBmpFile(path, error);
    if (image.empty())
        throw InputError(error);
    return image;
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

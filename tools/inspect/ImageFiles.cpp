#include "tools/inspect/Command.h"

#include "platform/BmpFile.h"
#include "platform/Files.h"

#include "tools/common/PngFile.h"

#include <algorithm>

namespace spw::inspect {

namespace {

// The picture's size comes from the image header, which a PNG must begin with, and is checked
// against the budget before the rest of the file is read or any pixel memory is set aside.
Image loadPng(InputFile& file, std::vector<std::uint8_t>& bytes) {
    const std::string& path = file.path();
    std::string error;
    if (!file.read(bytes, PngHeaderSize - bytes.size(), error))
        throw InputError(error);
    std::uint32_t width = 0, height = 0;
    if (!readPngHeader(bytes, width, height))
        throw InputError(path + ": not a readable PNG file (no image header)");
    const PictureBudget budget;
    if (width == 0 || height == 0 || width > Image::MaxSide || height > Image::MaxSide)
        throw InputError(path + ": the picture is empty or larger than 16384 pixels a side");
    if (!budget.fits(width, height, error))
        throw InputError(path + ": " + error);
    if (!file.readAll(bytes, error))
        throw InputError(error);
    Image image = decodePng(bytes, error);
    if (image.empty())
        throw InputError(path + ": " + error);
    return image;
}
} // namespace

Image loadImage(const std::string& path) {
    InputFile file;
    std::string error;
    if (!file.open(path, PictureFileBudget, error))
        throw InputError(error);
    std::vector<std::uint8_t> bytes;
    if (!file.read(bytes, PngSignatureSize, error))
        throw InputError(error);
    if (hasPngSignature(bytes))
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

void checkPictureOutput(const std::string& path) {
    if (path.empty())
        throw UsageError("the picture to write needs a file name");
    if (pictureFormatOf(path) == PictureFormat::Unknown)
        throw UsageError(path + ": the name ends in neither .png nor .bmp, so it says no picture "
                                "format");
    std::string error;
    if (!checkFileCanBeWritten(path, error))
        throw InputError(error);
}

void savePicture(const Image& image, const std::string& path) {
    std::string error;
    if (!writePictureFile(image, path, error))
        throw InputError(error);
}

} // namespace spw::inspect

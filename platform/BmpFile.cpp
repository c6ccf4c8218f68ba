#include "platform/BmpFile.h"

#include <algorithm>
#include <limits>

namespace spw {

namespace {

std::uint32_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::int32_t s32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(u32(b, at));
}

Image fail(std::string& error, const char* reason) {
    error = reason;
    return {};
}

// A channel described by a bit mask (16- and 32-bit pictures), scaled to 0..255.
struct MaskChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
    explicit MaskChannel(std::uint32_t m) : mask(m) {
        if (m == 0)
            return;
        while (((m >> shift) & 1u) == 0)
            ++shift;
        max = m >> shift;
    }
    int value(std::uint32_t raw) const {
        if (max == 0)
            return 0;
        return static_cast<int>((((raw & mask) >> shift) * 255u + max / 2) / max);
    }
};

// The header fields the decoder needs, checked for sense; nothing about the pixel data itself.
struct BmpLayout {
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    std::uint32_t headerSize = 0, bpp = 0, compression = 0, coloursUsed = 0, dataOffset = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    std::uint64_t stride = 0, dataSize = 0;
};

bool failed(std::string& error, const char* reason) {
    error = reason;
    return false;
}

// The file header and the picture header: signature, header size, size, planes, depth and
// compression, with the checks that need nothing else.
bool readHeaders(std::span<const std::uint8_t> b, BmpLayout& l, std::string& error) {
    if (b.size() < 14 + 12)
        return failed(error, "too short to be a BMP file");
    if (b[0] != 'B' || b[1] != 'M')
        return failed(error, "not a BMP file (no BM signature)");
    l.dataOffset = u32(b, 10);
    l.headerSize = u32(b, 14);
    if (l.headerSize != 12 && (l.headerSize < 40 || l.headerSize > 124))
        return failed(error, "unknown BMP header size");
    if (14 + static_cast<std::uint64_t>(l.headerSize) > b.size())
        return failed(error, "truncated BMP header");

    std::uint32_t planes = 0;
    if (l.headerSize == 12) {
        l.width = u16(b, 18);
        l.height = static_cast<std::int16_t>(u16(b, 20));
        planes = u16(b, 22);
        l.bpp = u16(b, 24);
    } else {
        l.width = s32(b, 18);
        l.height = s32(b, 22);
        planes = u16(b, 26);
        l.bpp = u16(b, 28);
        l.compression = u32(b, 30);
        l.coloursUsed = u32(b, 46);
    }
    l.topDown = l.height < 0;
    if (l.topDown)
        l.height = -l.height;
    if (planes != 1)
        return failed(error, "BMP plane count is not 1");
    return true;
}

bool checkSizeAndDepth(const BmpLayout& l, const PictureBudget& budget, std::string& error) {
    if (l.width <= 0 || l.height <= 0)
        return failed(error, "BMP has a zero or negative size");
    if (l.width > Image::MaxSide || l.height > Image::MaxSide)
        return failed(error, "BMP is larger than 16384 pixels a side");
    if (!budget.fits(l.width, l.height, error))
        return false;
    if (l.bpp != 1 && l.bpp != 4 && l.bpp != 8 && l.bpp != 16 && l.bpp != 24 && l.bpp != 32)
        return failed(error, "unsupported BMP bit depth");
    return true;
}

// Compression: plain rows, or bit fields for 16 and 32 bits. Run-length and embedded JPEG/PNG
// data are not supported. Sets the channel masks of 16- and 32-bit pictures.
bool readChannelMasks(std::span<const std::uint8_t> b, BmpLayout& l, std::string& error) {
    if (l.compression == 3 || l.compression == 6) {
        if (l.bpp != 16 && l.bpp != 32)
            return failed(error, "BMP bit fields need 16 or 32 bits per pixel");
        // The masks follow a 40-byte header, or sit inside a larger one at the same place.
        if (14 + 40 + 12 > b.size())
            return failed(error, "truncated BMP bit fields");
        l.masks[0] = u32(b, 54);
        l.masks[1] = u32(b, 58);
        l.masks[2] = u32(b, 62);
    } else if (l.compression != 0) {
        return failed(error, "compressed BMP files are not supported");
    } else if (l.bpp == 16) {
        l.masks[0] = 0x7C00;
        l.masks[1] = 0x03E0;
        l.masks[2] = 0x001F;
    } else if (l.bpp == 32) {
        l.masks[0] = 0xFF0000;
        l.masks[1] = 0x00FF00;
        l.masks[2] = 0x0000FF;
    }
    return true;
}

// False and a reason when the header is malformed or declares more than `budget` allows. Reads
// nothing past the headers (and the bit-field masks), so the start of a file is enough.
bool readLayout(std::span<const std::uint8_t> b, const PictureBudget& budget, BmpLayout& l,
                std::string& error) {
    if (!readHeaders(b, l, error) || !checkSizeAndDepth(l, budget, error) ||
        !readChannelMasks(b, l, error))
        return false;
    l.stride = ((static_cast<std::uint64_t>(l.width) * l.bpp + 31) / 32) * 4;
    l.dataSize = l.stride * static_cast<std::uint64_t>(l.height);
    return true;
}

// Where row y of the picture (top row 0) is stored in the file.
const std::uint8_t* rowData(std::span<const std::uint8_t> b, const BmpLayout& l, int y) {
    const std::uint64_t stored =
        l.topDown ? static_cast<std::uint64_t>(y) : static_cast<std::uint64_t>(l.height - 1 - y);
    return b.data() + l.dataOffset + stored * l.stride;
}

// The colour table of a picture of 8 bits or fewer, padded with black to 2^bpp entries: indices
// beyond a short palette read as black, as they would on screen. False and a reason when the table
// is too long for the depth or does not fit before the pixel data.
bool readPalette(std::span<const std::uint8_t> b, const BmpLayout& l, std::vector<Pixel>& palette,
                 std::string& error) {
    const std::size_t entrySize = l.headerSize == 12 ? 3 : 4;
    const std::size_t entries = l.coloursUsed != 0 ? l.coloursUsed : (std::size_t{1} << l.bpp);
    if (entries > (std::size_t{1} << l.bpp)) {
        error = "BMP palette has more entries than its bit depth allows";
        return false;
    }
    const std::size_t paletteAt = 14 + l.headerSize + (l.compression == 3 ? 12 : 0);
    if (paletteAt + entries * entrySize > l.dataOffset ||
        paletteAt + entries * entrySize > b.size()) {
        error = "truncated BMP palette";
        return false;
    }
    palette.clear();
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t at = paletteAt + i * entrySize;
        palette.push_back(makePixel(b[at + 2], b[at + 1], b[at]));
    }
    palette.resize(std::size_t{1} << l.bpp, 0);
    return true;
}

// The rows of a picture of 1, 4 or 8 bits per pixel as colour-table indices.
void decodeIndexedRows(std::span<const std::uint8_t> b, const BmpLayout& l, Image& image) {
    const int bpp = static_cast<int>(l.bpp);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* in = rowData(b, l, y);
        std::uint8_t* out = image.indexRow(y);
        for (int x = 0; x < image.width(); ++x) {
            if (bpp == 8) {
                out[x] = in[x];
            } else {
                const int perByte = 8 / bpp;
                const int shift = 8 - bpp * (x % perByte + 1);
                out[x] =
                    static_cast<std::uint8_t>((in[x / perByte] >> shift) & ((1u << l.bpp) - 1));
            }
        }
    }
}

// One stored pixel of a 16- or 32-bit picture as the raw value its masks apply to.
std::uint32_t rawPixel(const std::uint8_t* in, int x, std::uint32_t bpp) {
    const auto column = static_cast<std::size_t>(x);
    if (bpp == 16)
        return static_cast<std::uint32_t>(in[2 * column] | (in[2 * column + 1] << 8));
    return static_cast<std::uint32_t>(in[4 * column]) |
           (static_cast<std::uint32_t>(in[4 * column + 1]) << 8) |
           (static_cast<std::uint32_t>(in[4 * column + 2]) << 16) |
           (static_cast<std::uint32_t>(in[4 * column + 3]) << 24);
}

// The rows of a picture of 16, 24 or 32 bits per pixel.
void decodeTrueColourRows(std::span<const std::uint8_t> b, const BmpLayout& l, Image& image) {
    const MaskChannel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* in = rowData(b, l, y);
        Pixel* out = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            if (l.bpp == 24) {
                const std::uint8_t* bgr = in + 3 * static_cast<std::size_t>(x);
                out[x] = makePixel(bgr[2], bgr[1], bgr[0]);
            } else {
                const std::uint32_t raw = rawPixel(in, x, l.bpp);
                out[x] = makePixel(red.value(raw), green.value(raw), blue.value(raw));
            }
        }
    }
}

} // namespace

bool PictureBudget::fits(std::int64_t width, std::int64_t height, std::string& error) const {
    if (width > maxWidth || height > maxHeight) {
        error = "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                ", larger than the " + std::to_string(maxWidth) + "x" + std::to_string(maxHeight) +
                " it may be";
        return false;
    }
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > maxPixels) {
        error = "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                ", more than the limit of " + std::to_string(maxPixels >> 20) + " Mpixel";
        return false;
    }
    return true;
}

Image decodeBmp(std::span<const std::uint8_t> b, std::string& error) {
    return decodeBmp(b, PictureBudget{}, error);
}

Image decodeBmp(std::span<const std::uint8_t> b, const PictureBudget& budget, std::string& error) {
    BmpLayout l;
    if (!readLayout(b, budget, l, error))
        return {};
    if (l.dataOffset > b.size() || l.dataSize > b.size() - l.dataOffset)
        return fail(error, "truncated BMP pixel data");

    const int w = static_cast<int>(l.width), h = static_cast<int>(l.height);
    Image image;
    if (l.bpp <= 8) {
        std::vector<Pixel> palette;
        if (!readPalette(b, l, palette, error))
            return {};
        image = Image::palette(w, h, std::move(palette));
        decodeIndexedRows(b, l, image);
    } else {
        image = Image::trueColour(w, h);
        decodeTrueColourRows(b, l, image);
    }
    error.clear();
    return image;
}

Image readBmpFile(const std::string& path, std::string& error) {
    return readBmpFile(path, PictureBudget{}, error);
}

Image readBmpFile(const std::string& path, const PictureBudget& budget, std::string& error) {
    InputFile file;
    if (!file.open(path, budget.maxFileBytes, error))
        return {};
    // The headers first, so that a picture over the budget is refused before its pixels are read
    // or any memory is set aside for them.
    std::vector<std::uint8_t> bytes;
    constexpr std::uint64_t Headers = 14 + 124 + 12;
    if (!file.read(bytes, Headers, error))
        return {};
    BmpLayout layout;
    std::string reason;
    if (!readLayout(bytes, budget, layout, reason)) {
        error = path + ": " + reason;
        return {};
    }
    // Only what the picture needs is read: whatever follows it in the file is ignored.
    const std::uint64_t needed = std::max<std::uint64_t>(
        layout.dataOffset + layout.dataSize, std::min<std::uint64_t>(Headers, bytes.size()));
    if (needed > file.size()) {
        error = path + ": truncated BMP pixel data";
        return {};
    }
    if (!file.read(bytes, needed - bytes.size(), error))
        return {};
    Image image = decodeBmp(bytes, budget, reason);
    if (image.empty())
        error = path + ": " + reason;
    else
        error.clear();
    return image;
}

namespace {
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The file header and a 40-byte information header for bottom-up rows without compression.
void putHeaders(std::vector<std::uint8_t>& out, int w, int h, std::uint32_t bpp,
                std::uint32_t paletteEntries, std::uint32_t offset, std::uint32_t dataSize) {
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + dataSize);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(h));
    put16(out, 1);
    put16(out, bpp);
    put32(out, 0);
    put32(out, dataSize);
    put32(out, 2835); // 72 dots per inch
    put32(out, 2835);
    put32(out, paletteEntries);
    put32(out, 0);
}

// The rows bottom first, each padded to `stride` bytes: colour-table indices or blue, green, red.
void putRows(std::vector<std::uint8_t>& out, const Image& image, std::uint32_t stride) {
    const int w = image.width();
    for (int y = image.height() - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        if (image.isPalette()) {
            const std::uint8_t* row = image.indexRow(y);
            out.insert(out.end(), row, row + w);
        } else {
            const Pixel* row = image.row(y);
            for (int x = 0; x < w; ++x) {
                out.push_back(static_cast<std::uint8_t>(pixelBlue(row[x])));
                out.push_back(static_cast<std::uint8_t>(pixelGreen(row[x])));
                out.push_back(static_cast<std::uint8_t>(pixelRed(row[x])));
            }
        }
        out.resize(start + stride, 0);
    }
}
} // namespace

std::vector<std::uint8_t> encodeBmp(const Image& image) {
    const bool palette = image.isPalette();
    const int w = image.width(), h = image.height();
    const std::uint32_t bpp = palette ? 8 : 24;
    const std::uint32_t stride = ((static_cast<std::uint32_t>(w) * bpp + 31) / 32) * 4;
    const std::uint32_t paletteEntries =
        palette ? static_cast<std::uint32_t>(image.paletteEntries().size()) : 0;
    const std::uint32_t offset = 14 + 40 + paletteEntries * 4;
    const std::uint32_t dataSize = stride * static_cast<std::uint32_t>(h);

    std::vector<std::uint8_t> out;
    out.reserve(offset + dataSize);
    putHeaders(out, w, h, bpp, paletteEntries, offset, dataSize);
    if (palette) {
        for (Pixel p : image.paletteEntries()) {
            out.push_back(static_cast<std::uint8_t>(pixelBlue(p)));
            out.push_back(static_cast<std::uint8_t>(pixelGreen(p)));
            out.push_back(static_cast<std::uint8_t>(pixelRed(p)));
            out.push_back(0);
        }
    }
    putRows(out, image, stride);
    return out;
}

bool writeBmpFile(const Image& image, const std::string& path) {
    if (image.empty())
        return false;
    return writeFileAtomically(path, encodeBmp(image));
}

} // namespace spw

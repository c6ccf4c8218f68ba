#include "vision/BmpFile.h"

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

// False and a reason when the header is malformed or declares more than `budget` allows. Reads
// nothing past the headers (and the bit-field masks), so the start of a file is enough.
bool readLayout(std::span<const std::uint8_t> b, const PictureBudget& budget, BmpLayout& l,
                std::string& error) {
    const auto failed = [&](const char* reason) {
        error = reason;
        return false;
    };
    if (b.size() < 14 + 12)
        return failed("too short to be a BMP file");
    if (b[0] != 'B' || b[1] != 'M')
        return failed("not a BMP file (no BM signature)");
    l.dataOffset = u32(b, 10);
    l.headerSize = u32(b, 14);
    if (l.headerSize != 12 && (l.headerSize < 40 || l.headerSize > 124))
        return failed("unknown BMP header size");
    if (14 + static_cast<std::uint64_t>(l.headerSize) > b.size())
        return failed("truncated BMP header");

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
        return failed("BMP plane count is not 1");
    if (l.width <= 0 || l.height <= 0)
        return failed("BMP has a zero or negative size");
    if (l.width > Image::MaxSide || l.height > Image::MaxSide)
        return failed("BMP is larger than 16384 pixels a side");
    if (!budget.fits(l.width, l.height, error))
        return false;
    if (l.bpp != 1 && l.bpp != 4 && l.bpp != 8 && l.bpp != 16 && l.bpp != 24 && l.bpp != 32)
        return failed("unsupported BMP bit depth");

    // Compression: plain rows, or bit fields for 16 and 32 bits. Run-length and embedded
    // JPEG/PNG data are not supported.
    if (l.compression == 3 || l.compression == 6) {
        if (l.bpp != 16 && l.bpp != 32)
            return failed("BMP bit fields need 16 or 32 bits per pixel");
        // The masks follow a 40-byte header, or sit inside a larger one at the same place.
        if (14 + 40 + 12 > b.size())
            return failed("truncated BMP bit fields");
        l.masks[0] = u32(b, 54);
        l.masks[1] = u32(b, 58);
        l.masks[2] = u32(b, 62);
    } else if (l.compression != 0) {
        return failed("compressed BMP files are not supported");
    } else if (l.bpp == 16) {
        l.masks[0] = 0x7C00;
        l.masks[1] = 0x03E0;
        l.masks[2] = 0x001F;
    } else if (l.bpp == 32) {
        l.masks[0] = 0xFF0000;
        l.masks[1] = 0x00FF00;
        l.masks[2] = 0x0000FF;
    }
    l.stride = ((static_cast<std::uint64_t>(l.width) * l.bpp + 31) / 32) * 4;
    l.dataSize = l.stride * static_cast<std::uint64_t>(l.height);
    return true;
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
    const std::int64_t width = l.width, height = l.height;
    const std::uint32_t headerSize = l.headerSize, bpp = l.bpp, compression = l.compression;
    const std::uint32_t coloursUsed = l.coloursUsed, dataOffset = l.dataOffset;
    const std::uint32_t* masks = l.masks;
    const bool topDown = l.topDown;
    const std::uint64_t stride = l.stride, dataSize = l.dataSize;
    if (dataOffset > b.size() || dataSize > b.size() - dataOffset)
        return fail(error, "truncated BMP pixel data");

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const auto rowData = [&](int y) {
        const std::uint64_t stored =
            topDown ? static_cast<std::uint64_t>(y) : static_cast<std::uint64_t>(h - 1 - y);
        return b.data() + dataOffset + stored * stride;
    };

    if (bpp <= 8) {
        const std::size_t entrySize = headerSize == 12 ? 3 : 4;
        std::size_t entries = coloursUsed != 0 ? coloursUsed : (std::size_t{1} << bpp);
        if (entries > (std::size_t{1} << bpp))
            return fail(error, "BMP palette has more entries than its bit depth allows");
        const std::size_t paletteAt = 14 + headerSize + (compression == 3 ? 12 : 0);
        if (paletteAt + entries * entrySize > dataOffset ||
            paletteAt + entries * entrySize > b.size())
            return fail(error, "truncated BMP palette");
        std::vector<Pixel> palette;
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = paletteAt + i * entrySize;
            palette.push_back(makePixel(b[at + 2], b[at + 1], b[at]));
        }
        // Indices beyond a short palette read as black, as they would on screen.
        palette.resize(std::size_t{1} << bpp, 0);
        Image image = Image::palette(w, h, std::move(palette));
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* in = rowData(y);
            std::uint8_t* out = image.indexRow(y);
            for (int x = 0; x < w; ++x) {
                if (bpp == 8) {
                    out[x] = in[x];
                } else {
                    const int perByte = 8 / static_cast<int>(bpp);
                    const int shift = 8 - static_cast<int>(bpp) * (x % perByte + 1);
                    out[x] =
                        static_cast<std::uint8_t>((in[x / perByte] >> shift) & ((1u << bpp) - 1));
                }
            }
        }
        error.clear();
        return image;
    }

    Image image = Image::trueColour(w, h);
    const MaskChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = rowData(y);
        Pixel* out = image.row(y);
        for (int x = 0; x < w; ++x) {
            if (bpp == 24) {
                out[x] = makePixel(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
            } else {
                const std::uint32_t raw =
                    bpp == 16 ? static_cast<std::uint32_t>(in[2 * x] | (in[2 * x + 1] << 8))
                              : static_cast<std::uint32_t>(in[4 * x]) |
                                    (static_cast<std::uint32_t>(in[4 * x + 1]) << 8) |
                                    (static_cast<std::uint32_t>(in[4 * x + 2]) << 16) |
                                    (static_cast<std::uint32_t>(in[4 * x + 3]) << 24);
                out[x] = makePixel(red.value(raw), green.value(raw), blue.value(raw));
            }
        }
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

std::vector<std::uint8_t> encodeBmp(const Image& image) {
    const bool palette = image.isPalette();
    const int w = image.width(), h = image.height();
    const std::uint32_t bpp = palette ? 8 : 24;
    const std::uint32_t stride = ((static_cast<std::uint32_t>(w) * bpp + 31) / 32) * 4;
    const std::uint32_t paletteBytes =
        palette ? static_cast<std::uint32_t>(image.paletteEntries().size()) * 4 : 0;
    const std::uint32_t offset = 14 + 40 + paletteBytes;
    const std::uint32_t dataSize = stride * static_cast<std::uint32_t>(h);

    std::vector<std::uint8_t> out;
    out.reserve(offset + dataSize);
    const auto put16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    put32(offset + dataSize);
    put32(0);
    put32(offset);
    put32(40);
    put32(static_cast<std::uint32_t>(w));
    put32(static_cast<std::uint32_t>(h));
    put16(1);
    put16(bpp);
    put32(0);
    put32(dataSize);
    put32(2835); // 72 dots per inch
    put32(2835);
    put32(palette ? static_cast<std::uint32_t>(image.paletteEntries().size()) : 0);
    put32(0);
    if (palette) {
        for (Pixel p : image.paletteEntries()) {
            out.push_back(static_cast<std::uint8_t>(pixelBlue(p)));
            out.push_back(static_cast<std::uint8_t>(pixelGreen(p)));
            out.push_back(static_cast<std::uint8_t>(pixelRed(p)));
            out.push_back(0);
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        if (palette) {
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
    return out;
}

bool writeBmpFile(const Image& image, const std::string& path) {
    if (image.empty())
        return false;
    return writeFileAtomically(path, encodeBmp(image));
}

} // namespace spw

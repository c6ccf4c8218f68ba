#include "vision/ImageChecksum.h"

#include <array>

namespace spw {

namespace {
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> CrcTable = makeCrcTable();

inline std::uint32_t step(std::uint32_t c, std::uint32_t byte) {
    return ~(CrcTable[(c ^ byte) & 0xFFu] ^ (c >> 8));
}
} // namespace

std::uint32_t ImageChecksum(const Image& bitmap) {
    std::uint32_t c = 0xFFFFFFFFu;
    if (bitmap.isPalette())
        return c;
    for (int y = 0; y < bitmap.height(); ++y) {
        const Pixel* row = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            c = step(c, static_cast<std::uint32_t>(pixelBlue(row[x])));
            c = step(c, static_cast<std::uint32_t>(pixelGreen(row[x])));
            c = step(c, static_cast<std::uint32_t>(pixelRed(row[x])));
        }
    }
    return c;
}

} // namespace spw

#include "winapp/dialogs/BitmapIcon.h"

#include "resources/ResourceStore.h"

#include <cstdint>
#include <vector>

namespace spw {

namespace {

constexpr Pixel White = 0x00FFFFFFu;

struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
    }
};
using BitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

} // namespace

IconHandle iconFromBitmap(int bitmapId) {
    const Image* source = ResourceStore::bitmap(bitmapId);
    if (source == nullptr || source->empty())
        return {};
    const int width = source->width();
    const int height = source->height();

    // The colour picture as a top-down 32-bit section with its alpha set, so that the icon is drawn
    // with the white left out wherever alpha is honoured; the mask says the same for everyone else.
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = width;
    header.bV5Height = -height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000u;
    header.bV5GreenMask = 0x0000FF00u;
    header.bV5BlueMask = 0x000000FFu;
    header.bV5AlphaMask = 0xFF000000u;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    BitmapHandle colour(CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header),
                                         DIB_RGB_COLORS, &bits, nullptr, 0));
    ReleaseDC(nullptr, screen);
    if (!colour || bits == nullptr)
        return {};

    // Monochrome rows are padded to 16 bits; a set bit is transparent.
    const int maskStride = ((width + 15) / 16) * 2;
    std::vector<std::uint8_t> maskBits(static_cast<std::size_t>(maskStride) * height, 0);
    auto* out = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel pixel = source->pixel(x, y); // 0x00BBGGRR
            const std::uint32_t red = pixel & 0xFFu;
            const std::uint32_t green = (pixel >> 8) & 0xFFu;
            const std::uint32_t blue = (pixel >> 16) & 0xFFu;
            const bool clear = pixel == White;
            out[static_cast<std::size_t>(y) * width + x] =
                clear ? 0u : (0xFF000000u | (red << 16) | (green << 8) | blue);
            if (clear)
                maskBits[static_cast<std::size_t>(y) * maskStride + x / 8] |=
                    static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    }
    BitmapHandle mask(CreateBitmap(width, height, 1, 1, maskBits.data()));
    if (!mask)
        return {};

    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour.get();
    info.hbmMask = mask.get();
    // The icon holds copies of both bitmaps; ours are deleted on the way out.
    return IconHandle(CreateIconIndirect(&info));
}

} // namespace spw

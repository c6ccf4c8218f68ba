#include "platform/win32/WinScreenGrabber.h"

#include <algorithm>
#include <cstring>

namespace spw::win32 {

bool ScreenGrabber::prepare(int width, int height) {
    if (m_section != nullptr && m_width == width && m_height == height)
        return true;
    release();
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return false;
    m_memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows, as an Image keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (m_memory == nullptr || m_section == nullptr || m_bits == nullptr) {
        release();
        return false;
    }
    m_previous = SelectObject(m_memory, m_section);
    m_width = width;
    m_height = height;
    return true;
}

void ScreenGrabber::release() {
    if (m_memory != nullptr && m_previous != nullptr)
        SelectObject(m_memory, m_previous);
    if (m_section != nullptr)
        DeleteObject(m_section);
    if (m_memory != nullptr)
        DeleteDC(m_memory);
    m_memory = nullptr;
    m_section = nullptr;
    m_previous = nullptr;
    m_bits = nullptr;
    m_width = m_height = 0;
}

bool ScreenGrabber::grab(const Rect& r, Image& out) {
    const std::optional<Size> size = grabSize(r);
    if (!size) {
        out = Image();
        return false;
    }
    const int width = size->width, height = size->height;
    if (out.isPalette() || out.width() != width || out.height() != height)
        out = Image::trueColour(width, height);
    const Rect screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    // The part on the screen, right and bottom exclusive; everything else reads black.
    const Rect shown = Rect{r.left, r.top, r.right + 1, r.bottom + 1}.clippedTo(screen);
    std::fill(out.pixels(), out.pixels() + static_cast<std::ptrdiff_t>(width) * height, Pixel{0});
    if (shown.isEmpty())
        return true;
    if (!prepare(shown.width(), shown.height()))
        return false;
    HDC source = GetDC(nullptr);
    if (source == nullptr)
        return false;
    // CAPTUREBLT takes in layered windows too, as the user sees them.
    const BOOL copied = BitBlt(m_memory, 0, 0, shown.width(), shown.height(), source, shown.left,
                               shown.top, SRCCOPY | CAPTUREBLT);
    ReleaseDC(nullptr, source);
    if (!copied)
        return false;
    GdiFlush();
    // A 32-bit DIB holds blue, green, red, unused: the bytes of a Pixel.
    const auto* bits = static_cast<const Pixel*>(m_bits);
    const int dx = shown.left - r.left, dy = shown.top - r.top;
    for (int y = 0; y < shown.height(); ++y) {
        const Pixel* from = bits + static_cast<std::ptrdiff_t>(y) * shown.width();
        Pixel* to = out.row(dy + y) + dx;
        for (int x = 0; x < shown.width(); ++x)
            to[x] = from[x] & PixelRgbMask;
    }
    return true;
}

} // namespace spw::win32

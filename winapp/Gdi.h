#pragma once

// The window's pictures on GDI: the program's images as DIB sections, and owners for the GDI
// objects the window makes.

#include "platform/Image.h"

#include <windows.h>

#include <memory>
#include <type_traits>

namespace spw::win {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const {
        if (object != nullptr)
            DeleteObject(object);
    }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

// A true-colour picture held as a DIB section (32 bits a pixel, rows top-down), so that GDI
// copies it to the window as it is.
class Dib {
public:
    Dib() = default;
    // The picture of `image`; an empty image (or one GDI cannot hold) gives an empty picture.
    explicit Dib(const Image& image);
    // A picture of that size, black.
    Dib(int width, int height);
    ~Dib();
    Dib(Dib&& other) noexcept;
    Dib& operator=(Dib&& other) noexcept;
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    bool empty() const { return m_bitmap == nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    HBITMAP handle() const { return m_bitmap; }
    // The pixels in the Image's own layout (blue in the low byte); row y starts at y * width.
    Pixel* pixels() const { return m_pixels; }

    // Copies the part at (sourceX, sourceY) of size (width, height) to (x, y) of `dc`, as it is.
    // Parts outside the picture are left as the target has them.
    void draw(HDC dc, int x, int y, int sourceX, int sourceY, int width, int height) const;
    void draw(HDC dc, int x, int y) const { draw(dc, x, y, 0, 0, m_width, m_height); }

private:
    void release();

    HBITMAP m_bitmap = nullptr;
    Pixel* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// The bitmap resource with that id as a picture; empty when there is none.
Dib resourcePicture(int id);

} // namespace spw::win

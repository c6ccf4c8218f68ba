#pragma once

#include "platform/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace spw {

// Memory that a true-colour image's pixels can live in instead of the heap: the X11 layer grabs the
// screen straight into a segment it shares with the X server this way. A store backs one image at
// a time; copies of that image are made in ordinary memory.
class PixelStore {
public:
    virtual ~PixelStore() = default;
    virtual Pixel* memory() = 0;
    // In pixels.
    virtual std::size_t capacity() const = 0;

private:
    template <class T> friend class PixelAllocator;
    bool m_lent = false;
};

// Hands out a store's memory when it is large enough and free, heap memory otherwise. Copies of a
// container start on the heap; moves take the store along.
template <class T> class PixelAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;

    PixelAllocator() = default;
    explicit PixelAllocator(std::shared_ptr<PixelStore> store) : m_store(std::move(store)) {}
    template <class U> PixelAllocator(const PixelAllocator<U>& other) : m_store(other.m_store) {}
    PixelAllocator select_on_container_copy_construction() const { return {}; }

    T* allocate(std::size_t n) {
        if (m_store && !m_store->m_lent && n * sizeof(T) <= m_store->capacity() * sizeof(Pixel)) {
            m_store->m_lent = true;
            return reinterpret_cast<T*>(m_store->memory());
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        if (m_store && m_store->m_lent && p == reinterpret_cast<T*>(m_store->memory())) {
            m_store->m_lent = false;
            return;
        }
        std::allocator<T>().deallocate(p, n);
    }
    PixelStore* store() const { return m_store.get(); }

    // A new pixel is left as it is: Image fills its pixels itself, in one pass the compiler can
    // turn into a block fill, where a constructor call per element would be a slow loop.
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U> friend bool operator==(const PixelAllocator& a, const PixelAllocator<U>& b) {
        return a.m_store == b.m_store;
    }

private:
    template <class U> friend class PixelAllocator;
    std::shared_ptr<PixelStore> m_store;
};

// The one in-memory picture of the program: a grab, a crop, a template, a two-colour glyph image.
// It is either true colour (one 32-bit Pixel per pixel, rows top-down, no padding) or an 8-bit
// palette picture (one index per pixel and up to 256 palette Pixels). An empty image (0 x 0)
// stands for a picture that could not be had; searches find nothing in it.
class Image {
public:
    // The largest side the program accepts from any file or grab.
    static constexpr int MaxSide = 16384;

    Image() = default;

    // Both factories give an empty image when a side is not in 1..MaxSide.
    static Image trueColour(int width, int height, Pixel fill = 0);
    static Image palette(int width, int height, std::vector<Pixel> entries, std::uint8_t fill = 0);
    // A true-colour image whose pixels live in the store (on the heap when the store is too small
    // or already backs another image).
    static Image trueColourIn(std::shared_ptr<PixelStore> store, int width, int height,
                              Pixel fill = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Size size() const { return {m_width, m_height}; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    bool isPalette() const { return m_palettised; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // The pixel's colour with the unused byte cleared, for either kind of image.
    Pixel pixel(int x, int y) const {
        return m_palettised ? m_palette[m_indices[index(x, y)]] & PixelRgbMask
                            : m_pixels[index(x, y)] & PixelRgbMask;
    }
    // On a palette image this stores the nearest palette entry.
    void setPixel(int x, int y, Pixel value);

    // True-colour rows. Not for palette images.
    const Pixel* row(int y) const { return m_pixels.data() + index(0, y); }
    Pixel* row(int y) { return m_pixels.data() + index(0, y); }
    const Pixel* pixels() const { return m_pixels.data(); }
    Pixel* pixels() { return m_pixels.data(); }

    // Palette rows and entries. Not for true-colour images.
    const std::uint8_t* indexRow(int y) const { return m_indices.data() + index(0, y); }
    std::uint8_t* indexRow(int y) { return m_indices.data() + index(0, y); }
    const std::vector<Pixel>& paletteEntries() const { return m_palette; }
    // The store this image's pixels live in, or null for heap memory.
    PixelStore* pixelStore() const {
        return !m_pixels.empty() && m_pixels.get_allocator().store() != nullptr &&
                       m_pixels.data() == m_pixels.get_allocator().store()->memory()
                   ? m_pixels.get_allocator().store()
                   : nullptr;
    }

    // A true-colour copy (palette images are looked up; true-colour images are copied as they are).
    Image toTrueColour() const;

    // Pixels of the rectangle (inclusive right and bottom) copied into a new image of the same
    // kind. Pixels outside this image read as black (palette: index 0).
    Image crop(const Rect& inclusive) const;

    friend bool operator==(const Image& a, const Image& b);

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    bool m_palettised = false;
    std::vector<Pixel, PixelAllocator<Pixel>> m_pixels;
    std::vector<std::uint8_t> m_indices;
    std::vector<Pixel> m_palette;
};

// The palette entry nearest to a colour (smallest sum of squared channel differences; the first
// entry wins a tie).
std::uint8_t nearestPaletteIndex(const std::vector<Pixel>& entries, Pixel value);

// The size of a grab of a rectangle (right and bottom inclusive), or nothing when it is empty or
// larger than an image may be.
std::optional<Size> grabSize(const Rect& inclusive);

} // namespace spw

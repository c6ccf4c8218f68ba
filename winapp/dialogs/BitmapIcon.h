#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace spw {

struct IconDeleter {
    void operator()(HICON icon) const {
        if (icon != nullptr)
            DestroyIcon(icon);
    }
};
using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// An icon made from one of the program's bitmaps (ResourceStore), its pure white pixels left
// transparent as everywhere the program draws its own pictures over a background. Null when the
// bitmap is missing.
IconHandle iconFromBitmap(int bitmapId);

} // namespace spw

#pragma once

#include "platform/Image.h"

namespace spw {

// The program's bitmaps by numeric id: those compiled in from resources/bitmaps/<id>.bmp, and any
// that a test registers. Pictures are decoded on first use and kept for the life of the process.
// User-interface thread only.
namespace ResourceStore {

// The bitmap with that id, or nullptr when there is none (or its data is not a readable BMP).
const Image* bitmap(int id);

// Makes `image` the bitmap answered for `id`, in place of a compiled-in one.
void registerBitmap(int id, Image image);
// Forgets every registered bitmap; compiled-in ones come back.
void clearRegistered();

} // namespace ResourceStore
} // namespace spw

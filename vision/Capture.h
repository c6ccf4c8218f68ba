#pragma once

#include "platform/Desktop.h"
#include "platform/Image.h"

#include <string>

namespace spw {

// --- process-wide state of the program's eyes ------------------------------------------------
// The per-channel difference at which two pixels still count as equal in the template and colour
// searches. Callers set it just before their searches and put it back to 0 (ScopedMatchTolerance
// does both).
int matchTolerance();
void setMatchTolerance(int tolerance);

class ScopedMatchTolerance {
public:
    explicit ScopedMatchTolerance(int tolerance) { setMatchTolerance(tolerance); }
    ~ScopedMatchTolerance() { setMatchTolerance(0); }
    ScopedMatchTolerance(const ScopedMatchTolerance&) = delete;
    ScopedMatchTolerance& operator=(const ScopedMatchTolerance&) = delete;
};

// The one grab of the game window that every capture of a window crops. Pixel (0, 0) is the
// top-left corner of the window's outer rectangle at the time of the grab. Empty until the first
// refresh.
const Image& windowSnapshot();
void clearWindowSnapshot();
// Puts a picture in place of the grab (for tools that read picture files as the game window).
void setWindowSnapshot(Image snapshot);

// The colour MarkRect draws with: pure green.
constexpr Colour MarkPen = makeColour(0, 255, 0);

// --- capture ---------------------------------------------------------------------------------
// The template bitmap compiled in (or registered) under the id; empty when there is none.
Image LoadTemplateBitmap(int id);
Size GetBitmapSize(const Image& bitmap);

// Grabs the window's outer rectangle, right and bottom taken as inclusive, so the snapshot is one
// pixel wider and taller than the window. A window that is gone gives a 1 x 1 black snapshot.
void RefreshWindowSnapshot(WindowId window);
// Grabs a rectangle of the screen (right and bottom inclusive). The picture comes back even when
// the grab failed (black); the answer says whether it succeeded.
bool CaptureScreenArea(const Rect& inclusive, Image& out);
// A copy of the rectangle (right and bottom inclusive); what lies outside the source reads black.
Image CropBitmap(const Image& source, const Rect& inclusive);
// For the desktop window, a fresh grab of the screen rectangle; for any other window, a crop of
// the snapshot, the rectangle in window coordinates.
Image CaptureArea(WindowId window, const Rect& inclusive);

// Writes a standard BMP file (safely: see writeBmpFile). False when it could not be written.
bool SaveBitmapFile(const Image& bitmap, const std::string& path);

} // namespace spw

#include "vision/Capture.h"

#include "platform/BmpFile.h"
#include "resources/ResourceStore.h"

namespace spw {

namespace {
struct CaptureState {
    int MatchTolerance = 0;
    Image WindowSnapshot;
};
CaptureState g_capture;
} // namespace

int matchTolerance() {
    return g_capture.MatchTolerance;
}
void setMatchTolerance(int tolerance) {
    g_capture.MatchTolerance = tolerance;
}
const Image& windowSnapshot() {
    return g_capture.WindowSnapshot;
}
void clearWindowSnapshot() {
    g_capture.WindowSnapshot = Image();
}
void setWindowSnapshot(Image snapshot) {
    g_capture.WindowSnapshot = std::move(snapshot);
}

Image LoadTemplateBitmap(int id) {
    const Image* bitmap = ResourceStore::bitmap(id);
    return bitmap ? *bitmap : Image();
}

Size GetBitmapSize(const Image& bitmap) {
    return bitmap.size();
}

void RefreshWindowSnapshot(WindowId window) {
    const Rect r = desktop().windowRect(window);
    // The grab goes into the kept snapshot: its memory (on X11 its shared-memory segment) serves
    // again, which halves the grab of a large window against a new picture every time.
    CaptureScreenArea(r, g_capture.WindowSnapshot);
}

bool CaptureScreenArea(const Rect& inclusive, Image& out) {
    return desktop().grabScreen(inclusive, out);
}

Image CropBitmap(const Image& source, const Rect& inclusive) {
    return source.crop(inclusive);
}

Image CaptureArea(WindowId window, const Rect& inclusive) {
    if (window == desktop().desktopWindow()) {
        Image out;
        CaptureScreenArea(inclusive, out);
        return out;
    }
    return CropBitmap(g_capture.WindowSnapshot, inclusive);
}

bool SaveBitmapFile(const Image& bitmap, const std::string& path) {
    return writeBmpFile(bitmap, path);
}

} // namespace spw

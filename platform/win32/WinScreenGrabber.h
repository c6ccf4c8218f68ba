#pragma once

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <windows.h>

namespace spw::win32 {

// Grabs from the screen (a BitBlt from the screen's device context into a DIB section, which
// reads what is shown whoever draws it). The DIB section is kept for the next grab of the same
// size. PrintWindow is never used: it answers black for another process's window under Wine, and
// on Windows for browsers that compose on the GPU.
class ScreenGrabber {
public:
    ScreenGrabber() = default;
    ~ScreenGrabber() { release(); }
    ScreenGrabber(const ScreenGrabber&) = delete;
    ScreenGrabber& operator=(const ScreenGrabber&) = delete;

    // The rectangle (right and bottom inclusive) into a true-colour image; the parts off the
    // screen (the virtual screen, every monitor) read black. False, with a black image of the
    // rectangle's size, when the grab failed.
    bool grab(const Rect& inclusive, Image& out);

private:
    bool prepare(int width, int height);
    void release();

    HDC m_memory = nullptr;
    HBITMAP m_section = nullptr;
    HGDIOBJ m_previous = nullptr;
    void* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

} // namespace spw::win32

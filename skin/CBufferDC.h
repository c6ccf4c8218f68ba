#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

namespace spw {

// Painting through an off-screen picture: made at the start of a paint event, it hands out a
// painter on a picture of the widget's size, and when it goes out of scope it copies that picture
// to the widget in one piece. Whatever is drawn in between never shows half-done.
class CBufferDC {
public:
    explicit CBufferDC(QWidget& window);
    // For a paint that reaches only part of the window: the picture covers that part, and
    // drawing outside it is left out, since none of it would reach the screen.
    CBufferDC(QWidget& window, const QRegion& repainted);
    ~CBufferDC();
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    // Every drawing call made through this painter goes to the off-screen picture.
    QPainter& painter() { return m_memory; }

private:
    QWidget& m_window;
    // The part of the window the off-screen picture covers.
    QRect m_area;
    QImage m_buffer;
    QPainter m_memory;
};

} // namespace spw

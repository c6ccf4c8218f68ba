#include "skin/CBufferDC.h"

namespace spw {

CBufferDC::CBufferDC(QWidget& window) : CBufferDC(window, QRegion(window.rect())) {}

CBufferDC::CBufferDC(QWidget& window, const QRegion& repainted)
    : m_window(window), m_area((repainted & window.rect()).boundingRect()),
      m_buffer(m_area.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32) {
    m_buffer.fill(Qt::black);
    m_memory.begin(&m_buffer);
    // Drawn in the window's coordinates: the buffer holds the part of the window from the area's
    // corner on.
    m_memory.translate(-m_area.topLeft());
    m_memory.setClipRegion(repainted);
}

CBufferDC::~CBufferDC() {
    m_memory.end();
    QPainter screen(&m_window);
    screen.drawImage(m_area.topLeft(), m_buffer, QRect(QPoint(0, 0), m_area.size()));
}

} // namespace spw

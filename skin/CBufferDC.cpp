#include "skin/CBufferDC.h"

namespace spw {

CBufferDC::CBufferDC(QWidget& window)
    : m_window(window), m_client(window.rect()),
      m_buffer(window.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32) {
    m_buffer.fill(Qt::black);
    m_memory.begin(&m_buffer);
}

CBufferDC::CBufferDC(QWidget& window, const QRegion& repainted) : CBufferDC(window) {
    m_memory.setClipRegion(repainted);
}

CBufferDC::~CBufferDC() {
    m_memory.end();
    QPainter screen(&m_window);
    screen.drawImage(m_client.topLeft(), m_buffer, QRect(QPoint(0, 0), m_client.size()));
}

} // namespace spw

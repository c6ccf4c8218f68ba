#include "skin/CTransBmp.h"

namespace spw {

namespace {
constexpr QRgb White = 0x00FFFFFFu;
bool isWhite(QRgb pixel) {
    return (pixel & 0x00FFFFFFu) == White;
}
} // namespace

QImage CTransBmp::makeMask() const {
    if (m_image.isNull())
        return {};
    const QImage source = m_image.convertToFormat(QImage::Format_RGB32);
    QImage mask(source.size(), QImage::Format_MonoLSB);
    mask.setColorCount(2);
    mask.setColor(0, qRgb(0, 0, 0));
    mask.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < source.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            mask.setPixel(x, y, isWhite(row[x]) ? 1 : 0);
    }
    return mask;
}

QImage CTransBmp::cutOut() const {
    const QImage mask = makeMask();
    QImage out = m_image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (mask.pixelIndex(x, y) == 1)
                row[x] = 0;
    }
    return out;
}

void CTransBmp::drawTransparent(QPainter& painter, int x, int y) const {
    if (m_image.isNull())
        return;
    painter.drawImage(QPoint(x, y), cutOut());
}

void CTransBmp::drawTransparentStretched(QPainter& painter, int x, int y, int width,
                                         int height) const {
    if (m_image.isNull() || width <= 0 || height <= 0)
        return;
    // Scaling the premultiplied cut-out blends the picture's edge into what lies beneath, as
    // scaling picture and mask together would.
    const QImage scaled =
        cutOut()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(QPoint(x, y), scaled);
}

} // namespace spw

#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>

namespace spw {

// A picture drawn with its white pixels left out, so markers and game pictures with white
// backgrounds sit on the display panel without a box around them. Only pure white (255, 255, 255)
// is transparent; a picture that holds nothing draws nothing.
class CTransBmp {
public:
    CTransBmp() = default;
    explicit CTransBmp(QImage image) : m_image(std::move(image)) {}

    const QImage& image() const { return m_image; }
    bool empty() const { return m_image.isNull(); }
    QSize size() const { return m_image.size(); }

    // One bit per pixel of the picture: 1 where it is white (the destination shows through), 0
    // elsewhere. Null for an empty picture.
    QImage makeMask() const;

    // At natural size with the top-left corner at (x, y).
    void drawTransparent(QPainter& painter, int x, int y) const;
    // Scaled to width x height, with smooth filtering of picture and mask alike.
    void drawTransparentStretched(QPainter& painter, int x, int y, int width, int height) const;

private:
    // The picture with the mask's pixels made fully transparent.
    QImage cutOut() const;

    QImage m_image;
};

} // namespace spw

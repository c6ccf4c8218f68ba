#include "skin/CBitmapBtn.h"

#include "skin/QtImage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace spw {

CBitmapBtn::CBitmapBtn(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // The pictures cover the whole button; nothing beneath needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CBitmapBtn::~CBitmapBtn() = default;

void CBitmapBtn::setBitmaps(int normalId, int hoverId, int pressedId, int disabledId) {
    m_ids = {normalId, hoverId, pressedId, disabledId};
    for (std::size_t i = 0; i < m_bitmaps.size(); ++i)
        m_bitmaps[i] = bitmapPixmap(m_ids[i]);
    m_hover = 0;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    update();
}

CBitmapBtn::Look CBitmapBtn::currentLook() const {
    if (isDown())
        return Look::Pressed;
    if (m_hover == 1)
        return Look::Hover;
    if (!isEnabled())
        return Look::Disabled;
    return Look::Normal;
}

void CBitmapBtn::paintEvent(QPaintEvent*) {
    const QPixmap& picture = m_bitmaps[static_cast<std::size_t>(currentLook())];
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}

void CBitmapBtn::setHover(int hover) {
    if (m_hover == hover)
        return;
    m_hover = hover;
    update();
}

void CBitmapBtn::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // Hover shows only on a button that can be clicked, and only while the program is the active
    // application, as a button under a pointer that belongs to another program's drag should not
    // light up. A button disabled while hovered keeps its hover look until the pointer leaves.
    if (isEnabled() && QApplication::activeWindow() != nullptr && parentWidget() != nullptr)
        setHover(1);
}

void CBitmapBtn::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHover(0);
}

void CBitmapBtn::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    // While the button is held, Qt keeps sending moves here even with the pointer outside; the
    // look follows the pointer all the same.
    if (!rect().contains(event->position().toPoint()))
        setHover(0);
    else if (isEnabled() && !(event->buttons() & Qt::LeftButton) &&
             QApplication::activeWindow() != nullptr)
        setHover(1);
}

void CBitmapBtn::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    setHover(0);
}

} // namespace spw

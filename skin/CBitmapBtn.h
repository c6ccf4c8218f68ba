#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <array>

namespace spw {

// A push button drawn entirely from pictures: one each for its normal, hover, pressed and disabled
// looks, copied unscaled from its top-left corner. Pressed wins over hover, hover over disabled.
// The pointer turns into a hand over it, and it never takes the keyboard focus.
class CBitmapBtn : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { Normal, Hover, Pressed, Disabled };

    explicit CBitmapBtn(QWidget* parent = nullptr);
    ~CBitmapBtn() override;

    // Loads the four bitmap resources (a missing one leaves that look empty), clears the hover flag
    // and lets go of the mouse.
    void setBitmaps(int normalId, int hoverId, int pressedId, int disabledId);

    // 1 while the pointer is over the button.
    int hoverFlag() const { return m_hover; }
    // The look the next paint shows.
    Look currentLook() const;
    // The resource id behind a look, 0 before setBitmaps.
    int bitmapId(Look look) const { return m_ids[static_cast<std::size_t>(look)]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setHover(int hover);

    int m_hover = 0;
    std::array<QPixmap, 4> m_bitmaps;
    std::array<int, 4> m_ids{};
};

} // namespace spw

#include "skin/CBitmapBtn.h"
#include "skin/QtImage.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace spw {
namespace {

using Look = CBitmapBtn::Look;

class BitmapButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent.resize(200, 100);
        button.setGeometry(0, 0, 99, 34);
        button.setBitmaps(150, 151, 152, 164);
        parent.show();
        parent.activateWindow();
        QApplication::setActiveWindow(&parent);
    }
    void enter() {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &event);
    }
    QImage shown() { return button.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget parent;
    CBitmapBtn button{&parent};
};

TEST_F(BitmapButtonTest, PressedBeatsHoverAndHoverBeatsDisabled) {
    struct Case {
        bool down, hover, enabled;
        Look look;
        int picture;
    };
    const Case cases[] = {
        {false, false, true, Look::Normal, 150}, {false, true, true, Look::Hover, 151},
        {true, true, true, Look::Pressed, 152},  {false, false, false, Look::Disabled, 164},
        {false, true, false, Look::Hover, 151},  {true, false, true, Look::Pressed, 152},
    };
    for (const Case& c : cases) {
        button.setBitmaps(150, 151, 152, 164);
        button.setEnabled(true);
        if (c.hover)
            enter();
        ASSERT_EQ(button.hoverFlag(), c.hover ? 1 : 0);
        button.setEnabled(c.enabled);
        button.setDown(c.down);
        EXPECT_EQ(button.currentLook(), c.look);
        EXPECT_EQ(shown(), bitmapImage(c.picture)) << c.picture;
        button.setDown(false);
    }
}

TEST_F(BitmapButtonTest, LeavingOrNewPicturesClearTheHover) {
    enter();
    EXPECT_EQ(button.hoverFlag(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.hoverFlag(), 0);
    enter();
    button.setBitmaps(153, 154, 155, 159);
    EXPECT_EQ(button.hoverFlag(), 0);
    EXPECT_EQ(button.bitmapId(Look::Hover), 154);
}

TEST_F(BitmapButtonTest, ADisabledButtonDoesNotLightUpUnderThePointer) {
    button.setEnabled(false);
    enter();
    EXPECT_EQ(button.hoverFlag(), 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&button, &move);
    EXPECT_EQ(button.hoverFlag(), 0);
    EXPECT_EQ(shown(), bitmapImage(164));
}

TEST_F(BitmapButtonTest, AMissingPictureDrawsNothingAndTheButtonStillWorks) {
    button.setBitmaps(150, 99999, 152, 164);
    enter();
    const QImage before = shown();
    EXPECT_NE(before, bitmapImage(150)); // the hover look is empty: nothing of 150 is drawn
    bool clicked = false;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { clicked = true; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
}

} // namespace
} // namespace spw

#include "skin/TandemDisplay.h"
#include "platform/sim/SimDesktop.h"
#include "settings/Settings.h"
#include "skin/CTransBmp.h"
#include "skin/QtImage.h"
#include "tests/app/FakeGame.h"
#include "tests/app/PaintCounter.h"

#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace spw::test {
namespace {

constexpr QRgb Red = 0xFFFF0000u;

bool reddish(QRgb pixel) {
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

class TandemDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings() = defaultSettings();
        panel.setGeometry(0, 0, 212, 179);
    }
    QImage paint() { return panel.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Whether the arrow shows with its corner at (x, y): its centre pixel is the marker's red.
    bool arrowAt(const QImage& shown, int x, int y) const {
        return shown.pixel(x + 11, y + 11) == marker.pixel(11, 11) &&
               reddish(shown.pixel(x + 11, y + 11));
    }

    FakeGame pictures;
    TandemDisplay panel{pictures};
    QImage marker = bitmapImage(158);
};

TEST_F(TandemDisplayTest, MarkerPositionsForSpotAnswers) {
    struct Case {
        ActionList codes;
        Point marker0;
    };
    const Case cases[] = {
        {{16}, {60, 60}},    {{0}, {60, 60}}, {{13}, {60, 61}}, {{5}, {60, 80}},
        {{5, 16}, {60, 80}}, {{}, {-1, -1}},  {{24}, {-1, -1}}, {{-3}, {-1, -1}},
    };
    for (const Case& c : cases) {
        panel.showActions(c.codes);
        EXPECT_EQ(panel.markerPoints()[0], c.marker0) << (c.codes.empty() ? -1 : c.codes[0]);
        EXPECT_EQ(panel.markerPoints()[1], (Point{-1, -1}));
    }
}

TEST_F(TandemDisplayTest, ChosenPointsLandOnTheThumbnail) {
    struct Case {
        Rect region;
        ChosenPoints chosen;
        Point marker0, marker1;
    };
    const Case cases[] = {
        // 420 x 320 is halved to 210 x 160.
        {{100, 50, 519, 369}, {{310, 210}, {-1, -1}}, {106, 86}, {-1, -1}},
        // 100 x 50 is shown as it is.
        {{10, 20, 109, 69}, {{10, 20}, {109, 69}}, {1, 6}, {100, 55}},
        // Only the wide side is squeezed.
        {{0, 0, 839, 99}, {{420, 50}, {-1, -1}}, {106, 56}, {-1, -1}},
        {{0, 0, 99, 99}, {{-1, -1}, {50, 50}}, {-1, -1}, {51, 56}},
        // No recorded area: nothing to point into.
        {{0, 0, -1, -1}, {{5, 5}, {-1, -1}}, {-1, -1}, {-1, -1}},
    };
    for (const Case& c : cases) {
        pictures.region = c.region;
        pictures.chosen = c.chosen;
        panel.showActions({ACTION_CHOSEN_POINTS});
        EXPECT_EQ(panel.markerPoints()[0], c.marker0);
        EXPECT_EQ(panel.markerPoints()[1], c.marker1);
    }
}

TEST_F(TandemDisplayTest, TheArrowIsDrawnTwelvePixelsUpAndLeftOfItsPoint) {
    ASSERT_FALSE(marker.isNull());
    panel.setActionString(offering({}));
    for (const auto& [code, corner] : {std::pair{16, QPoint(48, 48)}, {5, QPoint(48, 68)}}) {
        panel.showActions({code});
        EXPECT_TRUE(arrowAt(paint(), corner.x(), corner.y())) << code;
    }
}

TEST_F(TandemDisplayTest, WithAlwaysHintMarkersBlinkAndGoOnTheSeventhPaint) {
    panel.setActionString(offering({}));
    panel.showActions({5});
    std::string shown;
    for (int paintNumber = 1; paintNumber <= 9; ++paintNumber)
        shown += arrowAt(paint(), 48, 68) ? 'A' : '-';
    EXPECT_EQ(shown, "A-A-A-A--");
    EXPECT_EQ(panel.markerPoints()[0], (Point{-1, -1}));

    // The same hint again keeps the blink going where it was (nine paints left it in its dark
    // phase); a new one starts it shown.
    panel.showActions({5});
    shown.clear();
    for (int paintNumber = 1; paintNumber <= 3; ++paintNumber)
        shown += arrowAt(paint(), 48, 68) ? 'A' : '-';
    EXPECT_EQ(shown, "-A-");
    panel.showActions({16});
    EXPECT_TRUE(arrowAt(paint(), 48, 48));
}

TEST_F(TandemDisplayTest, WithoutAlwaysHintAMarkerShowsOnOnePaint) {
    settings().alwaysHint = false;
    panel.setActionString(offering({}));
    panel.showActions({5});
    EXPECT_TRUE(arrowAt(paint(), 48, 68));
    EXPECT_FALSE(arrowAt(paint(), 48, 68));
    EXPECT_EQ(panel.markerPoints()[0], (Point{-1, -1}));
}

TEST_F(TandemDisplayTest, AnEmptyActionStringShowsOnlyTheBackground) {
    panel.showActions({5});
    const QImage shown = paint();
    const QImage skin = bitmapImage(156);
    ASSERT_FALSE(skin.isNull());
    EXPECT_EQ(shown, skin.copy(8, 11, 212, 179).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(panel.paintCount(), 0);
    EXPECT_EQ(panel.markerPoints()[0], (Point{60, 80})); // kept for when there is a string
}

TEST_F(TandemDisplayTest, OnlyTheFirstOfferedSpotsPictureIsShown) {
    pictures.snapshots[3] = Image::trueColour(20, 10, makePixel(0, 200, 0));
    pictures.snapshots[7] = Image::trueColour(30, 10, makePixel(0, 0, 200));
    pictures.area = Image::trueColour(50, 50, makePixel(200, 200, 0));
    pictures.region = {0, 0, 49, 49};
    panel.setActionString(offering({3, 7}));
    const QImage shown = paint();
    EXPECT_EQ(shown.pixel(65, 85), qRgb(0, 200, 0));
    EXPECT_NE(shown.pixel(85, 85), qRgb(0, 0, 200));   // spot 7's wider picture is not drawn
    EXPECT_NE(shown.pixel(10, 10), qRgb(200, 200, 0)); // nor the thumbnail
}

TEST_F(TandemDisplayTest, WithoutAnOfferedSpotTheThumbnailIsShownScaledIntoItsLimits) {
    struct Case {
        Size area;
        QSize shown;
    };
    const Case cases[] = {{{100, 50}, {100, 50}}, {{420, 320}, {210, 160}}, {{400, 60}, {210, 60}}};
    for (const Case& c : cases) {
        pictures.area = Image::trueColour(c.area.width, c.area.height, makePixel(200, 200, 0));
        pictures.region = {300, 200, 300 + c.area.width - 1, 200 + c.area.height - 1};
        panel.setActionString(offering({20}));
        const QImage shown = paint();
        const QRect inside(QPoint(1, 6), c.shown);
        EXPECT_EQ(shown.pixel(inside.topLeft()), qRgb(200, 200, 0)) << c.area.width;
        EXPECT_EQ(shown.pixel(inside.bottomRight() - QPoint(1, 1)), qRgb(200, 200, 0));
        EXPECT_NE(shown.pixel(inside.bottomRight() + QPoint(1, 1)), qRgb(200, 200, 0));
    }
}

// The panel as a window of its own, so that what reaches its screen can be read back.
class PanelOnScreenTest : public TandemDisplayTest {
protected:
    void SetUp() override {
        TandemDisplayTest::SetUp();
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        settle();
    }
    int settle() { return counter.settle(); }
    QImage onScreen() {
        return panel.screen()
            ->grabWindow(panel.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    PaintCounter counter{panel};
};

TEST_F(PanelOnScreenTest, AStandingPictureIsNotRepaintedAndEveryChangeReachesTheScreen) {
    const Pixel green = makePixel(0, 200, 0);
    pictures.snapshots[0] = Image::trueColour(40, 20, green);
    panel.setActionString(offering({0}));
    EXPECT_EQ(settle(), 1);
    EXPECT_EQ(onScreen().pixel(65, 65), qRgb(0, 200, 0));

    // The same string, and the spot's picture taken anew with the same pixels: nothing to paint.
    pictures.snapshots[0] = Image::trueColour(40, 20, green);
    panel.setActionString(offering({0}));
    panel.showActions({});
    EXPECT_EQ(settle(), 0);

    // The picture's pixels changed under the same string: the whole panel.
    pictures.snapshots[0] = Image::trueColour(40, 20, makePixel(0, 0, 200));
    panel.setActionString(offering({0}));
    EXPECT_EQ(settle(), 1);
    EXPECT_EQ(counter.covered, QRegion(panel.rect()));
    EXPECT_EQ(onScreen().pixel(65, 65), qRgb(0, 0, 200));

    // A standing hint blinks: each tick repaints the arrow's square only, which shows it every
    // other time.
    std::string blink;
    for (int tick = 0; tick < 4; ++tick) {
        panel.setActionString(offering({0}));
        panel.showActions({0});
        EXPECT_EQ(settle(), 1);
        EXPECT_EQ(counter.covered.boundingRect(), QRect(48, 48, 23, 23));
        blink += arrowAt(onScreen(), 48, 48) ? 'A' : '-';
    }
    EXPECT_EQ(blink, "A-A-");
    // The hint is gone: its arrow is painted away, after that nothing.
    panel.showActions({0});
    EXPECT_EQ(settle(), 1);
    ASSERT_TRUE(arrowAt(onScreen(), 48, 48));
    panel.showActions({});
    EXPECT_EQ(settle(), 1);
    EXPECT_FALSE(arrowAt(onScreen(), 48, 48));
    EXPECT_EQ(onScreen().pixel(65, 65), qRgb(0, 0, 200));
    panel.setActionString(offering({0}));
    EXPECT_EQ(settle(), 0);

    // Without "always hint" an arrow shows for one paint; the next tick takes it away.
    settings().alwaysHint = false;
    panel.showActions({0});
    EXPECT_EQ(settle(), 1);
    EXPECT_TRUE(arrowAt(onScreen(), 48, 48));
    panel.setActionString(offering({0}));
    EXPECT_EQ(settle(), 1);
    EXPECT_FALSE(arrowAt(onScreen(), 48, 48));
    panel.setActionString(offering({0}));
    EXPECT_EQ(settle(), 0);

    // Another screen: the thumbnail in place of the spot's picture, then the bare background.
    pictures.area = Image::trueColour(50, 50, makePixel(200, 200, 0));
    pictures.region = {0, 0, 49, 49};
    panel.setActionString(offering({20}));
    EXPECT_EQ(settle(), 1);
    EXPECT_EQ(onScreen().pixel(10, 10), qRgb(200, 200, 0));
    EXPECT_NE(onScreen().pixel(65, 65), qRgb(0, 0, 200));
    pictures.area = Image::trueColour(50, 50, makePixel(200, 200, 0));
    panel.setActionString(offering({20}));
    EXPECT_EQ(settle(), 0);
    panel.setActionString("");
    EXPECT_EQ(settle(), 1);
    EXPECT_EQ(onScreen(), paint());
}

// A paint that reaches only part of the panel (another window's repaint, say) leaves the rest of
// the screen as it was; the next change repaints that rest too.
TEST_F(PanelOnScreenTest, APartialPaintLeavesNoOldPictureBehind) {
    pictures.snapshots[0] = Image::trueColour(40, 20, makePixel(0, 200, 0));
    panel.setActionString(offering({0}));
    settle();
    pictures.snapshots[0] = Image::trueColour(40, 20, makePixel(0, 0, 200));
    panel.repaint(QRect(0, 0, 10, 10));
    EXPECT_EQ(onScreen().pixel(65, 65), qRgb(0, 200, 0)); // not reached yet
    panel.setActionString(offering({0}));
    EXPECT_EQ(settle(), 1);
    EXPECT_EQ(onScreen().pixel(65, 65), qRgb(0, 0, 200));
}

TEST(CTransBmpTest, OnlyPureWhiteLetsTheDestinationThrough) {
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    picture.setPixel(1, 0, qRgb(254, 255, 255));
    picture.setPixel(2, 0, qRgb(10, 20, 30));
    const CTransBmp bitmap(picture);
    const QImage mask = bitmap.makeMask();
    EXPECT_EQ(mask.pixelIndex(0, 0), 1);
    EXPECT_EQ(mask.pixelIndex(1, 0), 0);
    EXPECT_EQ(mask.pixelIndex(2, 0), 0);

    QImage target(5, 3, QImage::Format_RGB32);
    target.fill(Red);
    {
        QPainter painter(&target);
        bitmap.drawTransparent(painter, 1, 1);
        CTransBmp().drawTransparent(painter, 0, 0); // an empty picture draws nothing
    }
    EXPECT_EQ(target.pixel(1, 1), Red);
    EXPECT_EQ(target.pixel(2, 1), qRgb(254, 255, 255));
    EXPECT_EQ(target.pixel(3, 1), qRgb(10, 20, 30));
    EXPECT_EQ(target.pixel(0, 0), Red);
}

} // namespace
} // namespace spw::test

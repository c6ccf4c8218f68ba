// The diagnosis of a picture in which the game is or is not found: on Chromium's own screenshots of
// the demo game, as they are, drawn at other device scales, and changed the ways a user's desktop
// changes them (colours shifted, the window cut at an edge, another page).

#include "locate/Diagnosis.h"
#include "tools/common/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace spw {
namespace {

Image fixture(const std::string& path) {
    std::string error;
    Image image = readPngFile(std::string(SPW_FIXTURES) + "/" + path, error);
    EXPECT_FALSE(image.empty()) << path << ": " << error;
    return image;
}

std::string report(const Diagnosis& d) {
    std::string text = d.verdict + "\n";
    for (int screen : DiagnosisScreens)
        text += ScreenVerdict(d, screen) + "\n";
    return text;
}

TEST(DiagnosisTest, FindsEachScreenWhereTheLocationFindsIt) {
    struct Case {
        const char* file;
        int screen;
        int anchorId;
        Point centre;
    };
    // The centres are the origins `spinwright-inspect locate` answers for these screenshots.
    const Case cases[] = {
        {"screens/screen1-welcome.png", 1, 994, {244, 237}},
        {"screens/screen7-refill.png", 7, 157, {154, 115}},
        {"screens/screen8-playagain.png", 8, 998, {154, 115}},
        {"screens/screen4-chests.png", 4, 209, {94, 227}},
    };
    for (const Case& c : cases) {
        const Diagnosis d = DiagnoseGamePicture(fixture(c.file));
        EXPECT_EQ(d.screen, c.screen) << c.file << "\n" << report(d);
        EXPECT_EQ(d.cause, NotFoundCause::None) << c.file;
        const auto anchor =
            std::find_if(d.anchors.begin(), d.anchors.end(),
                         [&](const AnchorCandidate& a) { return a.bitmapId == c.anchorId; });
        ASSERT_NE(anchor, d.anchors.end());
        EXPECT_TRUE(anchor->found) << c.file;
        EXPECT_EQ(anchor->pixelsOver, 0) << c.file;
        EXPECT_EQ(anchor->box.left + anchor->box.width() / 2, c.centre.x) << c.file;
        EXPECT_EQ(anchor->box.top + anchor->box.height() / 2, c.centre.y) << c.file;
        EXPECT_NE(d.verdict.find("screen " + std::to_string(c.screen)), std::string::npos);
    }
}

TEST(DiagnosisTest, EveryAnchorIsReportedInTheOrderOfTheLocation) {
    const Diagnosis d = DiagnoseGamePicture(fixture("screens/screen1-welcome.png"));
    const int order[] = {998, 997, 996, 994, 220, 217, 209, 184, 182, 157, 210, 171, 205, 173, 174};
    ASSERT_EQ(d.anchors.size(), std::size(order));
    for (std::size_t i = 0; i < d.anchors.size(); ++i) {
        const AnchorCandidate& a = d.anchors[i];
        EXPECT_EQ(a.bitmapId, order[i]);
        // Not there: the closest place has pixels over and a difference beyond the tolerance.
        if (a.bitmapId != 994) {
            EXPECT_FALSE(a.found) << a.bitmapId;
            EXPECT_GT(a.pixelsOver, 0) << a.bitmapId;
            EXPECT_GT(a.largestDifference, a.tolerance) << a.bitmapId;
        }
        EXPECT_EQ(a.pixels, a.box.width() * a.box.height());
    }
    EXPECT_NE(ScreenVerdict(d, 2).find("not here"), std::string::npos) << ScreenVerdict(d, 2);
}

// Chromium's screenshots with --force-device-scale-factor (tests/fixtures/scaled/capture).
TEST(DiagnosisTest, NamesTheScaleThePageIsDrawnAt) {
    struct Case {
        const char* file;
        int percent;
    };
    const Case cases[] = {
        {"scaled/screen1-scale110.png", 110},
        {"scaled/screen7-scale125.png", 125},
        // The door's striped awning, grabbed live with the program's window over a corner.
        {"scaled/screen9-unlit-scale125-live.png", 125},
        {"scaled/screen9-scale150.png", 150},
        {"scaled/screen2-scale200.png", 200},
    };
    for (const Case& c : cases) {
        const Diagnosis d = DiagnoseGamePicture(fixture(c.file));
        EXPECT_EQ(d.screen, 0) << c.file;
        ASSERT_EQ(d.cause, NotFoundCause::Scale) << c.file << "\n" << report(d);
        EXPECT_LE(std::abs(d.scalePercent - c.percent) * 100, 5 * c.percent) << c.file;
        EXPECT_EQ(d.verdict, "the page seems drawn at " + std::to_string(d.scalePercent) +
                                 " %: set the browser zoom and the display scaling to 100 %");
    }
}

Image shifted(const Image& picture, int red, int green, int blue) {
    Image out = picture.toTrueColour();
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const Pixel p = out.pixel(x, y);
            out.setPixel(x, y,
                         makePixel(std::clamp(pixelRed(p) + red, 0, 255),
                                   std::clamp(pixelGreen(p) + green, 0, 255),
                                   std::clamp(pixelBlue(p) + blue, 0, 255)));
        }
    return out;
}

TEST(DiagnosisTest, NamesAColourShift) {
    struct Case {
        const char* file;
        std::array<int, 3> shift;
        const char* verdict;
    };
    const Case cases[] = {
        {"screens/screen1-welcome.png",
         {-30, 0, 12},
         "the colours are shifted by \u221230 red, +12 blue: a colour profile or night light?"},
        // A night light: warmer, much less blue.
        {"screens/screen7-refill.png",
         {8, -4, -40},
         "the colours are shifted by +8 red, \u22124 green, \u221240 blue: a colour profile or "
         "night light?"},
    };
    for (const Case& c : cases) {
        const Diagnosis d =
            DiagnoseGamePicture(shifted(fixture(c.file), c.shift[0], c.shift[1], c.shift[2]));
        EXPECT_EQ(d.screen, 0) << c.file;
        ASSERT_EQ(d.cause, NotFoundCause::Colour) << c.file << "\n" << report(d);
        EXPECT_EQ(d.shift, c.shift) << c.file;
        EXPECT_EQ(d.verdict, c.verdict);
    }
}

Image blackened(const Image& picture, const Rect& inclusive) {
    Image out = picture.toTrueColour();
    for (int y = std::max(inclusive.top, 0); y <= std::min(inclusive.bottom, out.height() - 1); ++y)
        for (int x = std::max(inclusive.left, 0); x <= std::min(inclusive.right, out.width() - 1);
             ++x)
            out.setPixel(x, y, 0);
    return out;
}

TEST(DiagnosisTest, NamesAGameCutByTheWindowOrTheScreen) {
    const Image machine = fixture("screens/screen7-refill.png");  // anchor 157 centred at 154, 115
    const Image welcome = fixture("screens/screen1-welcome.png"); // anchor 994 centred at 244, 237
    struct Case {
        const char* what;
        Image picture;
    };
    const Case cases[] = {
        // The window's left edge runs through the anchor.
        {"cut on the left", machine.crop({153, 0, machine.width() - 1, machine.height() - 1})},
        // The window's bottom edge runs through it.
        {"cut at the bottom", welcome.crop({0, 0, welcome.width() - 1, 240})},
        // The screen ends there: the grab is black beyond it.
        {"off the screen on the left", blackened(machine, {0, 0, 151, machine.height() - 1})},
        {"off the screen at the top", blackened(welcome, {0, 0, welcome.width() - 1, 234})},
    };
    for (const Case& c : cases) {
        const Diagnosis d = DiagnoseGamePicture(c.picture);
        EXPECT_EQ(d.screen, 0) << c.what;
        EXPECT_EQ(d.cause, NotFoundCause::Cut) << c.what << "\n" << report(d);
        EXPECT_EQ(d.verdict, "part of the game is outside the window or off the screen") << c.what;
    }
}

// A game drawn a little differently from the anchors (another theme, another version of the page):
// some of the anchor's pixels changed, none of the causes above.
TEST(DiagnosisTest, SaysTheGameLooksDifferentWhenAFewPixelsDiffer) {
    Image welcome = fixture("screens/screen1-welcome.png").toTrueColour();
    // Anchor 994 (23 x 23) centred at 244, 237: every 16th pixel of it brightened by 60.
    for (int i = 0; i < 23 * 23; i += 16) {
        const int x = 233 + i % 23, y = 226 + i / 23;
        const Pixel p = welcome.pixel(x, y);
        welcome.setPixel(x, y,
                         makePixel(std::min(pixelRed(p) + 60, 255),
                                   std::min(pixelGreen(p) + 60, 255),
                                   std::min(pixelBlue(p) + 60, 255)));
    }
    const Diagnosis d = DiagnoseGamePicture(welcome);
    EXPECT_EQ(d.screen, 0);
    ASSERT_EQ(d.cause, NotFoundCause::Different) << report(d);
    const AnchorCandidate& anchor = d.anchors[3];
    ASSERT_EQ(anchor.bitmapId, 994);
    EXPECT_EQ(anchor.box.left, 233);
    EXPECT_EQ(anchor.box.top, 226);
    EXPECT_GT(anchor.pixelsOver, 0);
    EXPECT_LE(anchor.pixelsOver, 34);
    EXPECT_EQ(d.verdict, "the game seems drawn differently: anchor 994 comes closest, with " +
                             std::to_string(anchor.pixelsOver) +
                             " of 529 pixels over its tolerance");
}

TEST(DiagnosisTest, SaysTheGameIsNotThereInAnotherPicture) {
    struct Case {
        const char* what;
        Image picture;
    };
    const Case cases[] = {
        // Chromium showing a plain text page (tests/fixtures/scaled/capture).
        {"another page", fixture("scaled/unrelated-page.png")},
        {"a blank window", Image::trueColour(800, 600, makePixel(255, 255, 255))},
        {"a black window", Image::trueColour(640, 480, 0)},
        {"a window smaller than any anchor", Image::trueColour(5, 5, makePixel(20, 40, 200))},
        {"no picture at all", Image()},
    };
    for (const Case& c : cases) {
        const Diagnosis d = DiagnoseGamePicture(c.picture);
        EXPECT_EQ(d.screen, 0) << c.what;
        EXPECT_EQ(d.cause, NotFoundCause::NotThere) << c.what << "\n" << report(d);
        EXPECT_EQ(d.verdict, "the game is not in this window") << c.what;
    }
}

// An anchor that cannot be looked for says why: larger than the picture, or no bitmap at all.
TEST(DiagnosisTest, AnAnchorThatCannotBeLookedForSaysWhy) {
    const Diagnosis small = DiagnoseGamePicture(Image::trueColour(10, 10, 0));
    const auto line = [](const Diagnosis& d, int id) {
        for (const AnchorCandidate& a : d.anchors)
            if (a.bitmapId == id)
                return AnchorLine(a);
        return std::string("no anchor ") + std::to_string(id);
    };
    EXPECT_EQ(line(small, 994),
              "anchor 994 (23 x 23): larger than the picture, so it cannot be in it");
    EXPECT_EQ(ScreenVerdict(small, 1), "screen 1: the picture is smaller than its anchor");

    // An id whose bitmap is missing from a pack or unreadable.
    AnchorCandidate missing;
    missing.bitmapId = 123456;
    EXPECT_EQ(AnchorLine(missing), "anchor 123456: no such bitmap");
}

} // namespace
} // namespace spw

// The one-pass reading against the reading by way of pictures (the cut-out copy, the two-colour
// picture and the glyph walk over it): both must give the same text on every input. The inputs
// are the committed screenshots of the demo game, artgen's drawings of the game's counters and
// random pictures, at every tolerance.

#include "platform/sim/SimDesktop.h"
#include "tests/support/Glyphs.h"
#include "tests/support/ScratchFolder.h"
#include "tools/artgen/GameLayout.h"
#include "tools/common/PngFile.h"
#include "vision/Capture.h"
#include "vision/DebugLog.h"
#include "vision/TextRecog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace spw {
namespace {

// The game's readers: font, ink and background, and the rectangle relative to the game origin.
struct Reader {
    std::int32_t font;
    Colour ink;
    Colour background;
    Rect area;
};
const Reader Readers[] = {
    {2005, 0xFFCB00, 0x000000, {110, 513, 173, 541}},
    {2004, 0xFFCB00, 0x000000, {208, 514, 248, 539}},
    {2001, 0x232324, 0xFFFFFF, {99, 190, 237, 217}},
};
constexpr WindowId GameWindow = 0x4711;

struct Reading {
    Rect rect;
    Colour ink = 0, background = 0;
    int tolerance = 25, gap = 1;
    bool trimRows = true, collectUnknown = false;
};

class OnePassReading : public ::testing::Test {
protected:
    void SetUp() override { setDesktop(&sim); }
    void TearDown() override {
        setMatchTolerance(0);
        clearWindowSnapshot();
        setDesktop(nullptr);
    }
    // Both readings of the snapshot; counts the readings that found a digit.
    void expectSame(TextRecog& recog, const Reading& r) {
        const std::string fused = recog.ReadText(r.rect, r.ink, r.background, r.collectUnknown,
                                                 r.tolerance, r.gap, r.trimRows);
        const std::string copied = recog.ReadTextFromCopy(
            r.rect, r.ink, r.background, r.collectUnknown, r.tolerance, r.gap, r.trimRows);
        ASSERT_EQ(fused, copied) << "font " << recog.fontId() << " rect " << r.rect.left << ","
                                 << r.rect.top << "-" << r.rect.right << "," << r.rect.bottom
                                 << " ink " << r.ink << " background " << r.background
                                 << " tolerance " << r.tolerance << " gap " << r.gap << " trim "
                                 << r.trimRows << " search tolerance " << matchTolerance();
        digitsRead += fused.find_first_of("0123456789") != std::string::npos;
    }
    SimDesktop sim;
    int digitsRead = 0;
};

TEST_F(OnePassReading, ScreenshotsAtTheReadersColoursAndManyTolerances) {
    TextRecog recog;
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SPW_SCREENSHOTS)) {
        if (entry.path().extension() != ".png")
            continue;
        const Image picture = readPngFile(entry.path().string());
        ASSERT_FALSE(picture.empty()) << entry.path();
        ++pictures;
        setWindowSnapshot(picture);
        for (const Reader& reader : Readers) {
            recog.Init(GameWindow, reader.font);
            const int w = reader.area.width(), h = reader.area.height();
            // A grid of the reader's rectangles over the whole picture, the last ones reaching
            // past its right and bottom edges, the first past its top-left corner.
            for (int y = -h / 2; y < picture.height(); y += 23)
                for (int x = -w / 2; x < picture.width(); x += 37)
                    for (const int tolerance : {0, 25, 90, 200}) {
                        SCOPED_TRACE(entry.path().filename().string());
                        expectSame(recog, {{x, y, x + w, y + h},
                                           reader.ink,
                                           reader.background,
                                           tolerance,
                                           1,
                                           true,
                                           false});
                        if (HasFatalFailure())
                            return;
                    }
        }
    }
    EXPECT_GE(pictures, 10);
    EXPECT_GT(digitsRead, 100); // the grid crosses the game's numbers, not only empty places
}

TEST_F(OnePassReading, ArtgenCountersAtEveryToleranceGapAndSearchTolerance) {
    const art::Screen& machine = art::screen(7);
    const char* fields[] = {"coins", "bet", "tokens"};
    TextRecog recog;
    for (const std::string value : {"0", "7", "100", "2500", "98765432", "-31"}) {
        art::SceneState state = machine.typical;
        for (const char* field : fields)
            state.texts[field] = value;
        setWindowSnapshot(art::render(machine, state));
        for (int i = 0; i < 3; ++i) {
            const Reader& reader = Readers[i];
            recog.Init(GameWindow, reader.font);
            const Rect rect = reader.area.translated(machine.origin);
            for (int tolerance = -1; tolerance <= 256; ++tolerance)
                expectSame(recog, {rect, reader.ink, reader.background, tolerance, 1, true});
            for (const int searchTolerance : {-1, 0, 40, 255})
                for (const int gap : {-3, 0, 1, 2, 5})
                    for (const bool trim : {true, false}) {
                        setMatchTolerance(searchTolerance);
                        expectSame(recog, {rect, reader.ink, reader.background, 25, gap, trim});
                        // Ink in the background colour, and a background within the search's
                        // tolerance of the ink.
                        expectSame(recog, {rect, reader.ink, reader.ink, 25, gap, trim});
                        expectSame(recog, {rect, reader.ink, reader.ink ^ 0x101010, 25, gap, trim});
                    }
            setMatchTolerance(0);
            if (HasFatalFailure())
                return;
        }
    }
    EXPECT_GT(digitsRead, 500);
}

TEST_F(OnePassReading, RandomPicturesAndRectangles) {
    std::mt19937 rnd(17);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rnd); };
    const Pixel ink = makePixel(200, 120, 40);
    TextRecog recog;
    for (int round = 0; round < 300; ++round) {
        // Pixels near the ink by a random amount, on noise, in pictures of odd widths so that
        // rectangles start and end at every offset of the four-pixel steps and 64-bit words.
        const int w = uniform(1, 150), h = uniform(1, 24);
        Image picture = Image::trueColour(w, h);
        const int spread = uniform(0, 3) == 0 ? 255 : uniform(0, 60);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto near = [&](int c) {
                    return std::clamp(c + uniform(-spread, spread), 0, 255);
                };
                const Pixel p = uniform(0, 2) == 0 ? makePixel(near(200), near(120), near(40))
                                                   : static_cast<Pixel>(rnd()) & PixelRgbMask;
                // Now and then the unused byte is set, which no test may look at.
                picture.row(y)[x] = p | (uniform(0, 9) == 0 ? 0xFF000000u : 0u);
            }
        setWindowSnapshot(picture);
        recog.Init(GameWindow, Readers[static_cast<std::size_t>(round % 3)].font);
        setMatchTolerance(round % 7 == 0 ? uniform(-1, 255) : 0);
        const Colour background = round % 5 == 0 ? 0 : colourFromPixel(uniform(0, 1) ? 0 : ink);
        for (int tolerance = -1; tolerance <= 256; tolerance += uniform(1, 9)) {
            const int left = uniform(-10, w), top = uniform(-5, h);
            Reading r{{left, top, left + uniform(-1, 140), top + uniform(-1, 30)},
                      colourFromPixel(ink),
                      background,
                      tolerance,
                      uniform(-2, 3),
                      uniform(0, 1) == 1,
                      false};
            expectSame(recog, r);
            if (HasFatalFailure())
                return;
        }
    }
    // Black outside the picture reads as ink for a black ink.
    setWindowSnapshot(Image::trueColour(4, 4, makePixel(255, 255, 255)));
    recog.Init(GameWindow, Readers[0].font);
    for (int tolerance = -1; tolerance <= 256; tolerance += 5)
        expectSame(recog, {{-70, -3, 70, 12}, 0x000000, 0xFFFFFF, tolerance, 1, true});
}

// Only perfect matches read, so one pixel out of place in a glyph's runs reads as '.'. A narrow and
// a wide glyph (wider than a word of bits) at every offset from the rectangle's left edge.
TEST_F(OnePassReading, GlyphsReadExactlyAtEveryOffsetAcrossTheBitWords) {
    const test::GlyphRows narrow = {"##.#", "#..#", ".###", "#.#."};
    test::GlyphRows wide(3);
    for (int c = 0; c < 70; ++c) {
        wide[0] += c % 3 == 0 ? '#' : '.';
        wide[1] += '#';
        wide[2] += c % 4 == 1 || c % 7 == 0 ? '#' : '.';
    }
    const auto bordered = [](test::GlyphRows rows) {
        for (std::string& row : rows)
            row = "." + row + ".";
        return rows;
    };
    const std::vector<std::int32_t> table =
        test::glyphTable(9, 100,
                         {test::glyphRecord(bordered(narrow), test::glyphCode('n')),
                          test::glyphRecord(bordered(wide), test::glyphCode('w'))});
    const Pixel ink = makePixel(36, 35, 35), paper = makePixel(255, 255, 255);
    TextRecog recog(table);
    recog.Init(GameWindow, 9);
    for (const auto& [glyph, expected] :
         {std::pair{&narrow, "n"}, std::pair{static_cast<const test::GlyphRows*>(&wide), "w"}})
        for (int offset = 0; offset < 140; ++offset) {
            Image window = Image::trueColour(240, 6, paper);
            const Image picture = test::drawGlyph(*glyph, ink, paper);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    window.setPixel(3 + 1 + offset + x, y, picture.pixel(x, y));
            setWindowSnapshot(window);
            const Reading r{
                {3, 0, 239, 4}, colourFromPixel(ink), colourFromPixel(paper), 25, 1, true, false};
            SCOPED_TRACE(offset);
            EXPECT_EQ(recog.ReadText(r.rect, r.ink, r.background, false, 25, 1, true), expected);
            expectSame(recog, r);
        }
}

TEST_F(OnePassReading, TrainingCollectsTheSameGlyphs) {
    test::ScratchFolder folder;
    std::filesystem::create_directories(folder.path() + "/unknown");
    setProgramPath(folder.path() + "/Release/spinwright");
    setDebugLogFolder(folder.path());
    const art::Screen& machine = art::screen(7);
    art::SceneState state = machine.typical;
    state.texts["coins"] = "1234567";
    setWindowSnapshot(art::render(machine, state));
    TextRecog recog;
    // A font that reads none of these glyphs perfectly: each new one is collected.
    recog.Init(GameWindow, Readers[2].font);
    const Rect rect = Readers[0].area.translated(machine.origin);
    const int before = collectedGlyphCount();
    const std::string text = recog.ReadText(rect, Readers[0].ink, 0, true, 25, 1, true);
    const int collected = collectedGlyphCount() - before;
    EXPECT_GT(collected, 0);
    EXPECT_EQ(text, std::string(text.size(), '.'));
    // The reading by way of pictures collects the very same glyph pictures, so none is new.
    EXPECT_EQ(recog.ReadTextFromCopy(rect, Readers[0].ink, 0, true, 25, 1, true), text);
    EXPECT_EQ(collectedGlyphCount() - before, collected);
    setProgramPath("");
    setDebugLogFolder("");
}

} // namespace
} // namespace spw

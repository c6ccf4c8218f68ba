// Reading a six-digit number from the game window: our recogniser against Tesseract (its LSTM line
// reader on one thread, digits only, given the same rectangle cut to black on white and stretched
// to twice its width, which is what reads these small glyphs best). The label shows what each one
// read. The last lines printed are the medians and the ratio.

#include "bench/BenchSupport.h"
#include "bench/TesseractPeer.h"
#include "platform/sim/SimDesktop.h"
#include "tests/support/Glyphs.h"
#include "vision/Capture.h"
#include "vision/ColourSearch.h"
#include "vision/TextRecog.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace spw {
namespace {

using test::GlyphRows;

// The game's coin digits are the 5 x 9 digits with their rows doubled: 18 rows, 7 columns with the
// empty ones.
GlyphRows coinDigit(int digit) {
    GlyphRows rows;
    for (const auto& row : bench::DigitRows[digit]) {
        rows.push_back("." + row + ".");
        rows.push_back("." + row + ".");
    }
    return rows;
}

// Three records per digit, as the coin font has: the glyph without its last row, without its first
// row, and whole. The whole ones come last, so an exact match is found late.
std::vector<std::int32_t> coinTable() {
    std::vector<std::vector<std::int32_t>> records;
    for (int variant = 0; variant < 3; ++variant)
        for (int d = 0; d < 10; ++d) {
            GlyphRows rows = coinDigit(d);
            if (variant == 0)
                rows.pop_back();
            else if (variant == 1)
                rows.erase(rows.begin());
            records.push_back(test::glyphRecord(rows, test::glyphCode(static_cast<char>('0' + d))));
        }
    return test::glyphTable(2005, 50, records);
}

constexpr Pixel Ink = makePixel(0, 203, 255);
constexpr Pixel Black = makePixel(0, 0, 0);
const Colour InkColour = colourFromPixel(Ink);
const Colour BlackColour = colourFromPixel(Black);

struct Scene {
    Image window;
    Rect rect;
    std::string expected;
};

// The number in the coin font at (600, 300) of a 1280 x 720 window, glyphs sharing their empty
// columns. With `offByOne`, one pixel of every glyph differs from all records, so no record scores
// 100 and more records are walked.
Scene coinScene(const std::string& number, bool offByOne) {
    Scene s;
    s.window = Image::trueColour(1280, 720, Black);
    int x = 600;
    for (const char c : number) {
        GlyphRows rows = coinDigit(c - '0');
        if (offByOne)
            rows.back()[1] = rows.back()[1] == '#' ? '.' : '#';
        const Image glyph = test::drawGlyph(rows, Ink, Black);
        for (int y = 0; y < glyph.height(); ++y)
            for (int gx = 0; gx < glyph.width(); ++gx)
                if (glyph.pixel(gx, y) == Ink)
                    s.window.setPixel(x + gx, 300 + y, Ink);
        x += glyph.width() - 1;
    }
    s.rect = {596, 297, x + 4, 300 + 18 + 2};
    s.expected = number;
    return s;
}

const std::vector<std::int32_t>& table() {
    static const std::vector<std::int32_t> t = coinTable();
    return t;
}

void setScene(const Scene& scene) {
    setWindowSnapshot(scene.window);
}

void readText(benchmark::State& state, const Scene* scene) {
    setScene(*scene);
    TextRecog recog(table());
    std::string text;
    for (auto _ : state) {
        recog.Init(0x4711, 2005);
        text = recog.ReadText(scene->rect, InkColour, BlackColour, false, 25, 1, true);
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel("read \"" + text + "\"");
}

// What any reader of this rectangle pays before it looks at a glyph: the crop and the two-colour
// picture.
void cropAndTwoColour(benchmark::State& state, const Scene* scene) {
    setScene(*scene);
    for (auto _ : state) {
        Image two;
        benchmark::DoNotOptimize(
            MakeTwoColorBitmap(CaptureArea(0x4711, scene->rect), InkColour, BlackColour, two, 25));
        benchmark::DoNotOptimize(two);
    }
}

void tesseractRead(benchmark::State& state, const Scene* scene) {
    setScene(*scene);
    tesseract::TessBaseAPI api;
    if (!bench::startDigitReader(api, state))
        return;
    std::string text;
    for (auto _ : state) {
        const Image area = CaptureArea(0x4711, scene->rect);
        int w = 0, h = 0;
        const std::vector<unsigned char> grey = bench::inkOnWhite(area, Ink, 25, w, h);
        api.SetImage(grey.data(), w, h, 1, w);
        const std::unique_ptr<char[]> utf8(api.GetUTF8Text());
        text = utf8 ? utf8.get() : "";
    }
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n'; }),
               text.end());
    state.SetLabel("read \"" + text + "\"");
}

// Prints the medians of the repeated runs and the ratio of Tesseract's time to ours.
class RatioReporter : public bench::MedianReporter {
    void printSummary() override {
        std::printf("\nMedians in this run (microseconds, processor time):\n");
        const std::map<std::string, Times> all = allTimes();
        for (const char* scene : {"six digits", "six digits, each one pixel off"}) {
            const auto ours = all.find(std::string("ours/") + scene);
            const auto peer = all.find(std::string("tesseract/") + scene);
            const auto floor = all.find(std::string("crop and two-colour/") + scene);
            if (ours == all.end())
                continue;
            std::printf("  %-32s ReadText %7.2f", scene, ours->second.cpu);
            if (floor != all.end())
                std::printf("   crop and two-colour %6.2f", floor->second.cpu);
            if (peer != all.end() && ours->second.cpu > 0)
                std::printf("   Tesseract %9.1f   Tesseract / ours %7.0fx", peer->second.cpu,
                            peer->second.cpu / ours->second.cpu);
            std::printf("\n");
        }
    }
};

} // namespace
} // namespace spw

int main(int argc, char** argv) {
    using namespace spw;
    bench::keepTesseractOnOneThread();
    SimDesktop sim;
    setDesktop(&sim);
    static const Scene exact = coinScene("904127", false);
    static const Scene offByOne = coinScene("904127", true);
    for (const auto& [name, scene] : {std::pair{"six digits", &exact},
                                      std::pair{"six digits, each one pixel off", &offByOne}}) {
        for (auto* b :
             {benchmark::RegisterBenchmark((std::string("ours/") + name).c_str(), readText, scene),
              benchmark::RegisterBenchmark((std::string("crop and two-colour/") + name).c_str(),
                                           cropAndTwoColour, scene),
              benchmark::RegisterBenchmark((std::string("tesseract/") + name).c_str(),
                                           tesseractRead, scene)})
            b->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
    }
    RatioReporter reporter;
    const int status = bench::runBenchmarks(argc, argv, &reporter);
    setDesktop(nullptr);
    return status;
}

// Reading the game's numbers: the program's readers against Tesseract on the same crops, time and
// accuracy. The crops are the readers' own rectangles (coins, bet, tokens) on pictures of the demo
// game's machine screen drawn by artgen at many values. Tesseract reads each crop as one line of
// digits (page segmentation mode 7, digits only, its LSTM reader on one thread: scripts/bench sets
// OMP_THREAD_LIMIT=1), given the crop cut to black ink on white and stretched to twice its width,
// which is what reads these small glyphs best. Each benchmark reads every crop once per iteration;
// the time per crop, the crops read exactly and their share are its counters.

#include "bench/BenchSupport.h"
#include "bench/TesseractPeer.h"
#include "game/GameScreen.h"
#include "game/PlayStateMachine.h"
#include "platform/sim/SimDesktop.h"
#include "tools/artgen/GameLayout.h"
#include "vision/Capture.h"
#include "vision/TextRecog.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace spw {
namespace {

// The readers' fonts, colours and rectangles (relative to the game origin), as GameScreen's
// readers use them. The set-up checks every crop against the readers themselves, so a reader that
// moves makes this benchmark fail rather than measure the wrong place.
struct Reader {
    const char* field;
    std::int32_t font;
    Rect area;
    Colour ink;
    Colour background;
};
const Reader Readers[] = {
    {"coins", 2005, {110, 513, 173, 541}, 0xFFCB00, 0x000000},
    {"bet", 2004, BetArea, 0xFFCB00, 0x000000},
    {"tokens", 2001, {99, 190, 237, 217}, 0x232324, 0xFFFFFF},
};
constexpr int ReadTolerance = 25;
constexpr int ReadGap = 1;

struct Crop {
    const Reader* reader;
    std::int64_t expected;
    Image picture; // the reader's rectangle alone
    Rect inMosaic; // where it lies in g_mosaic
};

std::vector<Crop> g_crops;
// Every crop, one below the other, so that the readers read them all from one snapshot.
Image g_mosaic;

// Values every reader shows in the game: all twelve bets; coins and tokens of one to eight digits.
std::vector<std::pair<const Reader*, std::int64_t>> values() {
    std::vector<std::pair<const Reader*, std::int64_t>> out;
    for (const int bet : {100, 200, 300, 400, 500, 800, 1100, 1400, 1700, 2000, 2500, 3000})
        out.emplace_back(&Readers[1], bet);
    std::mt19937 rnd(11);
    for (const Reader* reader : {&Readers[0], &Readers[2]})
        for (int digits = 1; digits <= 8; ++digits)
            for (int i = 0; i < 3; ++i) {
                std::int64_t lo = 1;
                for (int d = 1; d < digits; ++d)
                    lo *= 10;
                const std::int64_t v =
                    digits == 1 ? std::uniform_int_distribution<std::int64_t>(0, 9)(rnd)
                                : std::uniform_int_distribution<std::int64_t>(lo, lo * 10 - 1)(rnd);
                out.emplace_back(reader, v);
            }
    return out;
}

std::int64_t readOurs(TextRecog& recog, const Crop& crop, const Rect& rect, bool fromCopy = false) {
    recog.Init(0x4711, crop.reader->font);
    const auto read = fromCopy ? &TextRecog::ReadTextFromCopy : &TextRecog::ReadText;
    return TextRecog::ToNumber((recog.*read)(rect, crop.reader->ink, crop.reader->background, false,
                                             ReadTolerance, ReadGap, true));
}

// Draws the game at each value, finds the game as the program does, reads each number with the
// program's own readers and keeps the crops. False (with a reason) when a crop differs from what
// the readers see.
bool makeCrops(std::string& why) {
    const art::Screen& machine = art::screen(7);
    SimDesktop sim({1920, 1080});
    setDesktop(&sim);
    setRankImageFile("");
    SimDesktop::WindowDescription shown;
    shown.title = "Demo Slots - Chromium";
    shown.className = "Chrome_WidgetWin_1";
    shown.rect = {0, 0, art::PageWidth, art::PageHeight};
    shown.picture = art::render(machine, machine.typical);
    const WindowId window = sim.addWindow(shown);
    sim.setForeground(window);
    bool ok = true;
    {
        GameScreen screen;
        if (!screen.Locate() || screen.origin() != machine.origin) {
            why = "the program does not find the machine screen";
            ok = false;
        }
        TextRecog mine;
        for (const auto& [reader, value] : values()) {
            if (!ok)
                break;
            art::SceneState state = machine.typical;
            state.texts[reader->field] = std::to_string(value);
            const art::TextField& field = machine.field(reader->field);
            if (field.at.x + art::textColumns(*field.font, std::to_string(value)) > field.box.right)
                continue; // wider than the game's counter
            Image page = art::render(machine, state);
            const Rect rect = reader->area.translated(screen.origin());
            Crop crop{reader, value, page.crop(rect), {}};
            setWindowSnapshot(std::move(page));
            const std::int64_t theirs = reader == &Readers[0]   ? screen.ReadCoins()
                                        : reader == &Readers[1] ? screen.ReadBet(rect)
                                                                : screen.ReadTokens();
            setWindowSnapshot(crop.picture);
            if (readOurs(mine, crop, {0, 0, rect.width(), rect.height()}) != theirs) {
                why = std::string("the crop of ") + reader->field + " " + std::to_string(value) +
                      " reads differently from the program's reader";
                ok = false;
            }
            g_crops.push_back(std::move(crop));
        }
    }
    int width = 0, height = 0;
    for (const Crop& c : g_crops) {
        width = std::max(width, c.picture.width());
        height += c.picture.height();
    }
    g_mosaic = Image::trueColour(width, height, 0);
    int y = 0;
    for (Crop& c : g_crops) {
        for (int r = 0; r < c.picture.height(); ++r)
            for (int x = 0; x < c.picture.width(); ++x)
                g_mosaic.setPixel(x, y + r, c.picture.pixel(x, r));
        c.inMosaic = {0, y, c.picture.width() - 1, y + c.picture.height() - 1};
        y += c.picture.height();
    }
    clearWindowSnapshot();
    setDesktop(nullptr);
    return ok;
}

void counters(benchmark::State& state, std::size_t exact) {
    const double n = static_cast<double>(g_crops.size());
    state.counters["crops"] = n;
    state.counters["exact"] = static_cast<double>(exact);
    state.counters["accuracy_percent"] = 100.0 * static_cast<double>(exact) / n;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(g_crops.size()));
}

// The readers read straight from the snapshot (ReadText) or, for comparison, by way of a cut-out
// copy and a two-colour picture (ReadTextFromCopy, the reading before the one-pass one).
void ours(benchmark::State& state, bool fromCopy) {
    SimDesktop sim;
    setDesktop(&sim);
    setWindowSnapshot(g_mosaic);
    TextRecog recog;
    std::size_t exact = 0;
    for (auto _ : state) {
        exact = 0;
        for (const Crop& crop : g_crops)
            exact += readOurs(recog, crop, crop.inMosaic, fromCopy) == crop.expected;
    }
    counters(state, exact);
    clearWindowSnapshot();
    setDesktop(nullptr);
}

void tesseractReads(benchmark::State& state) {
    tesseract::TessBaseAPI api;
    if (!bench::startDigitReader(api, state))
        return;
    std::size_t exact = 0;
    for (auto _ : state) {
        exact = 0;
        for (const Crop& crop : g_crops) {
            int w = 0, h = 0;
            const std::vector<unsigned char> grey = bench::inkOnWhite(
                crop.picture, pixelFromColour(crop.reader->ink), ReadTolerance, w, h);
            api.SetImage(grey.data(), w, h, 1, w);
            const std::unique_ptr<char[]> text(api.GetUTF8Text());
            std::string digits;
            for (const char* c = text ? text.get() : ""; *c; ++c)
                if (*c >= '0' && *c <= '9')
                    digits += *c;
            exact += !digits.empty() && digits.size() < 12 && std::stoll(digits) == crop.expected;
        }
    }
    counters(state, exact);
}

} // namespace
} // namespace spw

int main(int argc, char** argv) {
    using namespace spw;
    bench::keepTesseractOnOneThread();
    std::string why;
    if (!makeCrops(why)) {
        std::fprintf(stderr, "bench_numberreadingbench: %s\n", why.c_str());
        return 1;
    }
    benchmark::RegisterBenchmark("numbers/ours", ours, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("numbers/from_copy", ours, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("numbers/tesseract", tesseractReads)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    return bench::runBenchmarks(argc, argv);
}

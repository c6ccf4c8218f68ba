// Why the game is not found: the diagnosis of a 1280 x 1024 window grab, the real game's anchors
// against Chromium's own screenshots of the demo game. Three figures: the game at 150 % (no anchor
// found, so the colour, cut and scale searches all run), the scale search alone on that picture,
// and the game at 100 % (found: only the closest places of the other anchors). The last lines
// printed are the figures, the target and the scale search's share.

#include "bench/BenchSupport.h"
#include "locate/Diagnosis.h"
#include "tools/common/PngFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace spw {
namespace {

using namespace bench;

// The screenshot in a 1280 x 1024 grab, at its top-left, the rest a desktop grey.
Image grabOf(const std::string& fixture) {
    const Image shot = readPngFile(std::string(SPW_FIXTURES) + "/" + fixture);
    Image grab = Image::trueColour(BrowserWidth, BrowserHeight, makePixel(48, 52, 60));
    for (int y = 0; y < std::min(shot.height(), grab.height()); ++y)
        for (int x = 0; x < std::min(shot.width(), grab.width()); ++x)
            grab.setPixel(x, y, shot.pixel(x, y));
    return shot.empty() ? Image() : grab;
}

void diagnose(benchmark::State& state, const std::string& fixture, NotFoundCause expected) {
    const Image grab = grabOf(fixture);
    if (grab.empty() || DiagnoseGamePicture(grab).cause != expected) {
        state.SkipWithError(("the diagnosis of " + fixture + " is not the one expected").c_str());
        return;
    }
    for (auto _ : state) {
        Diagnosis d = DiagnoseGamePicture(grab);
        benchmark::DoNotOptimize(d);
    }
}

void scaleSearch(benchmark::State& state, const std::string& fixture) {
    const Image grab = grabOf(fixture);
    if (grab.empty() || EstimatePageScale(grab).percent != 150) {
        state.SkipWithError("the scale search does not find 150 %");
        return;
    }
    for (auto _ : state) {
        ScaleEstimate e = EstimatePageScale(grab);
        benchmark::DoNotOptimize(e);
    }
}

class ShareReporter : public MedianReporter {
    void printSummary() override {
        const double lost = cpu("why/game at 150%"), scale = cpu("why/scale search at 150%");
        const double found = cpu("why/game at 100%");
        std::printf("\nDiagnosis of a 1280 x 1024 grab, processor time (medians when repeated):\n");
        if (lost > 0)
            std::printf("  %-28s %8.1f ms (target under 1000 ms)\n", "game at 150 %, not found",
                        lost);
        if (lost > 0 && scale > 0)
            std::printf("  %-28s %8.1f ms, %.0f %% of the whole\n", "of which the scale search",
                        scale, 100.0 * scale / lost);
        if (found > 0)
            std::printf("  %-28s %8.1f ms\n", "game at 100 %, found", found);
    }
};

} // namespace
} // namespace spw

int main(int argc, char** argv) {
    using namespace spw;
    benchmark::RegisterBenchmark("why/game at 150%", diagnose,
                                 std::string("scaled/screen9-scale150.png"), NotFoundCause::Scale)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("why/scale search at 150%", scaleSearch,
                                 std::string("scaled/screen9-scale150.png"))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("why/game at 100%", diagnose,
                                 std::string("screens/screen7-refill.png"), NotFoundCause::None)
        ->Unit(benchmark::kMillisecond);
    ShareReporter reporter;
    return runBenchmarks(argc, argv, &reporter);
}

// Why the game is not found: the diagnosis of a 1280 x 1024 window grab, the real game's anchors
// against Chromium's own screenshots of the demo game. Three figures: the game at 150 % (no anchor
// found, so the colour, cut and scale searches all run), the scale search alone on that picture,
// and the game at 100 % (found: only the closest places of the other anchors). Then a browser
// window without the game, 1280 x 1024 and a whole 3840 x 2160 screen (the generated portal page
// the location benchmark searches): every search of the diagnosis runs there. Its peer, measured
// in the same run, is OpenCV's matchTemplate (TM_SQDIFF and minMaxLoc, one thread) looking for
// every anchor at its own size over the whole picture, the nearest-match search of the
// diagnosis's first pass; the diagnosis then searches nine more sizes. The last lines printed are
// the figures, the targets, the scale search's share and the ratios.

#include "bench/BenchSupport.h"
#include "locate/AnchorSearch.h"
#include "locate/Diagnosis.h"
#include "resources/ResourceStore.h"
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

// A browser window of that size showing a page without the game.
Image pageWithoutTheGame(Size size) {
    return gamePage(size.width, size.height, 7, PortalLook);
}

void diagnoseWithoutTheGame(benchmark::State& state, Size size) {
    const Image page = pageWithoutTheGame(size);
    if (DiagnoseGamePicture(page).screen != 0) {
        state.SkipWithError("the game is found on the generated page");
        return;
    }
    for (auto _ : state) {
        Diagnosis d = DiagnoseGamePicture(page);
        benchmark::DoNotOptimize(d);
    }
}

// The peer: every anchor's nearest place over the whole picture, by OpenCV.
void openCvNearestPlaces(benchmark::State& state, Size size) {
    const cv::Mat page = toMat(pageWithoutTheGame(size));
    std::vector<cv::Mat> anchors;
    for (int id : Screen8AnchorIds)
        anchors.push_back(toMat(*ResourceStore::bitmap(id)));
    for (const ScreenAnchor& a : ScreenAnchors)
        anchors.push_back(toMat(*ResourceStore::bitmap(a.bitmapId)));
    cv::Mat result;
    for (auto _ : state)
        for (const cv::Mat& tmpl : anchors)
            openCvSearch(page, tmpl, result);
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
        const struct {
            const char* ours;
            const char* peer;
            const char* what;
            const char* target;
        } rows[] = {
            {"why/1280x1024 without the game", "opencv/1280x1024 nearest places",
             "1280 x 1024 without the game", "at most 50 ms"},
            {"why/3840x2160 without the game", "opencv/3840x2160 nearest places",
             "3840 x 2160 without the game", "at most 250 ms"},
        };
        for (const auto& row : rows) {
            const double ours = cpu(row.ours), peer = cpu(row.peer);
            if (ours <= 0)
                continue;
            std::printf("  %-28s %8.1f ms (target %s)", row.what, ours, row.target);
            endWithPeerRatio("; OpenCV's first pass %8.1f ms, %.1fx ours", peer, ours);
        }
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
    for (const Size size : {Size{1280, 1024}, Size{3840, 2160}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        benchmark::RegisterBenchmark(("why/" + name + " without the game").c_str(),
                                     diagnoseWithoutTheGame, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("opencv/" + name + " nearest places").c_str(),
                                     openCvNearestPlaces, size)
            ->Unit(benchmark::kMillisecond);
    }
    ShareReporter reporter;
    return runBenchmarks(argc, argv, &reporter);
}

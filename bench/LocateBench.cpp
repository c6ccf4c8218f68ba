// Game-area location speed on a 1280 x 1024 browser window, the window grab excluded: one locked
// GameScreen::Locate (the 51 x 51 search, every anchor tried) and one whole unlocked cycle (six
// calls, every anchor and the home icon in each area); and the unlocked cycle in a 3840 x 2160
// window, a whole 4K screen. The peer, measured in the same run, is
// OpenCV's matchTemplate (TM_SQDIFF and minMaxLoc, one thread) making the same searches: every
// template over the same areas. The last lines printed are the figures and the ratios.

#include "bench/BenchSupport.h"
#include "game/DiagnosisWorker.h"
#include "game/GameScreen.h"
#include "locate/AnchorSearch.h"
#include "locate/WindowDiscovery.h"
#include "resources/ResourceStore.h"
#include "vision/Capture.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace spw {
namespace {

using namespace bench;

// Every template the location searches, with the sizes of the game's bitmaps.
const TemplateSizes Templates = {
    {998, {7, 23}},  {997, {6, 25}},  {996, {7, 25}},  {994, {23, 23}},
    {220, {19, 19}}, {217, {19, 19}}, {209, {15, 15}}, {184, {15, 15}},
    {182, {13, 13}}, {157, {19, 19}}, {210, {21, 21}}, {171, {19, 19}},
    {205, {19, 19}}, {173, {12, 27}}, {174, {12, 27}}, {HomeIconId, {23, 23}},
};

// The browser window showing the page (and, for the locked figure, screen 10's second anchor, the
// last one tried), the templates registered.
struct Scene : BrowserScene {
    explicit Scene(bool withAnchor, Size window = {BrowserWidth, BrowserHeight})
        : BrowserScene(Templates, window) {
        if (withAnchor)
            put(174, {400, 300});
        show();
    }
};

void lockedLocate(benchmark::State& state) {
    Scene scene(true);
    TimedGameScreen screen;
    // The first call finds the anchor, the second adopts the window and searches locked.
    const bool primed = screen.Locate() && screen.Locate();
    if (!primed || locationState().searchPhase != LockedSearchPhase || currentScreen() != 10) {
        state.SkipWithError("the scene does not lock");
        return;
    }
    for (auto _ : state) {
        bool found = screen.locateOnLastGrab();
        benchmark::DoNotOptimize(found);
        if (!found) {
            state.SkipWithError("lost the lock");
            break;
        }
    }
}

void unlockedCycle(benchmark::State& state, Size window) {
    Scene scene(false, window);
    TimedGameScreen screen;
    screen.Locate(); // the grab; phase 1
    if (!locationState().homeIconSeen) {
        state.SkipWithError("the home icon is not seen");
        return;
    }
    // After its first whole cycle without an anchor the location has the grab diagnosed on a
    // worker (measured by the diagnosis benchmark) and not again while the grab stays the same:
    // that cycle, and the wait for the diagnosis's answer, come before the timing, so that the
    // figure is the searches' alone.
    for (int call = 0; call < UnlockedSearchPhases; ++call)
        screen.locateOnLastGrab();
    while (diagnosisWorker().pending()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        screen.locateOnLastGrab();
    }
    for (auto _ : state) {
        for (int call = 0; call < UnlockedSearchPhases; ++call) {
            bool found = screen.locateOnLastGrab();
            benchmark::DoNotOptimize(found);
        }
    }
}

// The areas of one whole unlocked cycle in a window of that size.
std::vector<Rect> unlockedAreas(Size window) {
    std::vector<Rect> cycle;
    for (int phase = 1; phase <= UnlockedSearchPhases; ++phase)
        cycle.push_back(SearchArea(phase, {0, 0, window.width, window.height}, {}));
    return cycle;
}

// The same searches by OpenCV: every anchor template over each area, the home icon over its own.
void openCvSearches(benchmark::State& state, std::vector<Rect> areas, Size window) {
    Scene scene(true, window);
    RefreshWindowSnapshot(scene.browser);
    const Image& grab = windowSnapshot();
    std::vector<cv::Mat> anchorAreas;
    for (const Rect& r : areas)
        anchorAreas.push_back(toMat(grab.crop(r)));
    const cv::Mat iconArea = toMat(grab.crop({window.width - 55, 70, window.width, 375}));
    std::vector<cv::Mat> anchors;
    for (const auto& [id, size] : Templates)
        if (id != HomeIconId)
            anchors.push_back(toMat(*ResourceStore::bitmap(id)));
    const cv::Mat icon = toMat(*ResourceStore::bitmap(HomeIconId));
    cv::Mat result;
    for (auto _ : state)
        for (const cv::Mat& area : anchorAreas) {
            openCvSearch(iconArea, icon, result);
            for (const cv::Mat& tmpl : anchors)
                openCvSearch(area, tmpl, result);
        }
}

// Prints the ratios to the peers at the end.
class RatioReporter : public MedianReporter {
    void printSummary() override {
        std::printf("\nLocation without the grab, processor time (medians when repeated):\n");
        const struct {
            const char* ours;
            const char* peer;
            const char* target;
        } rows[] = {
            {"locate/locked", "opencv/locked", "under 100 us"},
            {"locate/unlocked cycle", "opencv/unlocked cycle", "under 10000 us"},
            {"locate/unlocked cycle 4K", "opencv/unlocked cycle 4K", "under 60000 us"},
        };
        for (const auto& row : rows) {
            const double ours = cpu(row.ours), peer = cpu(row.peer);
            if (ours <= 0)
                continue;
            std::printf("  %-24s %10.1f us (target %s)", row.ours, ours, row.target);
            endWithPeerRatio("; OpenCV %10.1f us, %.1fx ours", peer, ours);
        }
    }
};

} // namespace
} // namespace spw

int main(int argc, char** argv) {
    using namespace spw;
    const Size window{BrowserWidth, BrowserHeight}, screen4K{3840, 2160};
    benchmark::RegisterBenchmark("locate/locked", lockedLocate)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        "opencv/locked", openCvSearches,
        std::vector<Rect>{
            SearchArea(LockedSearchPhase, {0, 0, window.width, window.height}, {400, 300})},
        window)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("locate/unlocked cycle", unlockedCycle, window)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("opencv/unlocked cycle", openCvSearches, unlockedAreas(window),
                                 window)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("locate/unlocked cycle 4K", unlockedCycle, screen4K)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("opencv/unlocked cycle 4K", openCvSearches,
                                 unlockedAreas(screen4K), screen4K)
        ->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    return runBenchmarks(argc, argv, &reporter);
}

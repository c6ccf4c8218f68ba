// One GameScreen::Step on screen 7, the busiest screen, in a 1280 x 1024 browser window, the window
// grab excluded: the locked location (every anchor up to screen 7's and the home icon), the refill
// entry, the green button, the lower-stakes marker searched in vain, the bet read in a digit font
// and the plus button. The peer, measured in the same run, is OpenCV's matchTemplate (TM_SQDIFF and
// minMaxLoc, one thread) making the same template searches over the same areas; it does not read
// the bet. The last lines printed are the figures and the ratio.

#include "bench/BenchSupport.h"
#include "game/GameScreen.h"
#include "game/PlayStateMachine.h"
#include "locate/AnchorSearch.h"
#include "locate/WindowDiscovery.h"
#include "play/Engine.h"
#include "play/EngineTestHooks.h"
#include "play/Modes.h"
#include "resources/ResourceStore.h"
#include "settings/Settings.h"
#include "tests/support/Glyphs.h"
#include "vision/Capture.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace spw {
namespace {

using namespace bench;

constexpr Point Origin{400, 300};

// The templates a screen-7 step can search, with the sizes of the game's bitmaps.
const TemplateSizes Templates = {
    {998, {7, 23}},         {997, {6, 25}},  {996, {7, 25}},  {994, {23, 23}}, {220, {19, 19}},
    {217, {19, 19}},        {209, {15, 15}}, {184, {15, 15}}, {182, {13, 13}}, {157, {19, 19}},
    {HomeIconId, {23, 23}}, {227, {27, 11}}, {176, {39, 9}},  {177, {39, 9}},  {195, {39, 9}},
    {215, {25, 35}},        {216, {25, 35}}, {211, {9, 7}},   {212, {9, 7}},   {213, {11, 6}},
    {214, {11, 6}},
};

// The searches a screen-7 step makes, as (template, area relative to the origin): the anchors in
// their order up to screen 7's, then the refill entry, the green button, the lower-stakes marker's
// two bitmaps, the plus button. The home icon's search is added with its own area.
const std::vector<std::pair<int, Rect>> StepSearches = {
    {998, {-25, -25, 25, 25}},   {997, {-25, -25, 25, 25}},   {996, {-25, -25, 25, 25}},
    {994, {-25, -25, 25, 25}},   {220, {-25, -25, 25, 25}},   {217, {-25, -25, 25, 25}},
    {209, {-25, -25, 25, 25}},   {184, {-25, -25, 25, 25}},   {182, {-25, -25, 25, 25}},
    {157, {-25, -25, 25, 25}},   {227, {-50, 485, 0, 536}},   {176, {300, 509, 374, 555}},
    {215, {272, 312, 400, 369}}, {216, {272, 312, 400, 369}}, {211, {263, 514, 276, 526}},
};

// The bet's font: the 5 x 9 digits on black, as the game draws its numbers.
constexpr Pixel BetInk = makePixel(0, 203, 255);

std::vector<std::int32_t> betFont() {
    std::vector<std::vector<std::int32_t>> records;
    for (int d = 0; d < 10; ++d) {
        test::GlyphRows rows;
        for (const std::string& row : DigitRows[d])
            rows.push_back("." + row + ".");
        records.push_back(test::glyphRecord(rows, test::glyphCode(static_cast<char>('0' + d))));
    }
    return test::glyphTable(2004, 75, records);
}

void drawBet(Image& picture, const std::string& text, Point at) {
    for (int y = -2; y < 12; ++y)
        for (int x = -2; x < 6 * static_cast<int>(text.size()) + 2; ++x)
            picture.row(at.y + y)[at.x + x] = makePixel(0, 0, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const test::GlyphRows& rows = DigitRows[text[i] - '0'];
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x)
                if (rows[y][x] == '#')
                    picture.row(
                        at.y +
                        static_cast<int>(y))[at.x + static_cast<int>(i) * 6 + static_cast<int>(x)] =
                        BetInk;
    }
}

// The browser showing screen 7 with its refill entry, green button and plus button, a bet of 250
// and the portal's home icon; "betper" 2 (300), lower stakes and refill on; automatic play off.
struct Scene : BrowserScene {
    std::vector<std::int32_t> font = betFont();

    Scene() : BrowserScene(Templates) {
        resetPlayState();
        resetEngineForTests();
        setRankImageFile("");
        setAutoPlayOn(false);
        settings() = defaultSettings();
        settings().betPer = 2;
        const auto putAt = [&](int id, Point offset) {
            put(id, {Origin.x + offset.x, Origin.y + offset.y});
        };
        putAt(157, {0, 0});
        putAt(227, {-25, 510});
        putAt(176, {337, 532});
        putAt(211, {269, 520});
        drawBet(page, "250", {Origin.x + 212, Origin.y + 518});
        show();
        sim.setForeground(browser);
    }
    ~Scene() {
        resetPlayState();
        useDefaultRankImageFile();
    }
};

const std::string Expected = "..X....X.....X..........";

void machineStep(benchmark::State& state) {
    Scene scene;
    TimedGameScreen screen;
    screen.recogniser() = TextRecog(scene.font);
    // The first call grabs and finds the anchor; the second is a whole locked step.
    const bool primed = screen.Locate() && screen.Step() == Expected;
    if (!primed || locationState().searchPhase != LockedSearchPhase) {
        state.SkipWithError("the scene does not give screen 7's expected step");
        return;
    }
    for (auto _ : state) {
        const std::string actions = screen.stepOnLastGrab();
        benchmark::DoNotOptimize(actions.data());
        if (actions != Expected) {
            state.SkipWithError("the step changed its answer");
            break;
        }
    }
}

void openCvSearches(benchmark::State& state) {
    Scene scene;
    RefreshWindowSnapshot(scene.browser);
    const Image& grab = windowSnapshot();
    std::vector<std::pair<cv::Mat, cv::Mat>> searches;
    for (const auto& [id, offsets] : StepSearches)
        searches.emplace_back(toMat(grab.crop(offsets.translated(Origin))),
                              toMat(*ResourceStore::bitmap(id)));
    searches.emplace_back(toMat(grab.crop(HomeIconArea)),
                          toMat(*ResourceStore::bitmap(HomeIconId)));
    cv::Mat result;
    for (auto _ : state)
        for (const auto& [area, tmpl] : searches)
            openCvSearch(area, tmpl, result);
}

// Prints the ratio to the peer at the end.
class RatioReporter : public MedianReporter {
    void printSummary() override {
        const double ours = cpu("step/screen 7"), peer = cpu("opencv/screen 7 searches");
        if (ours <= 0)
            return;
        std::printf(
            "\nOne screen-7 step without the grab, processor time (medians when repeated):\n"
            "  %-16s %8.1f us (target under 300 us)",
            "step/screen 7", ours);
        endWithPeerRatio("; OpenCV's searches alone %8.1f us, %.1fx ours", peer, ours);
    }
};

} // namespace
} // namespace spw

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("step/screen 7", spw::machineStep)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("opencv/screen 7 searches", spw::openCvSearches)
        ->Unit(benchmark::kMicrosecond);
    spw::RatioReporter reporter;
    return spw::bench::runBenchmarks(argc, argv, &reporter);
}

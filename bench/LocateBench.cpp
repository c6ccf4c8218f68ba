// Game-area location speed on a 1280 x 1024 browser window, the window grab excluded: one locked
// GameScreen::Locate (the 51 x 51 search, every anchor tried) and one whole unlocked cycle (six
// calls, every anchor and the home icon in each area). The peer, measured in the same run, is
// OpenCV's matchTemplate (TM_SQDIFF and minMaxLoc, one thread) making the same searches: every
// template over the same areas. The last lines printed are the figures and the ratios.

#include "locate/AnchorSearch.h"
#include "game/GameScreen.h"
#include "locate/WindowDiscovery.h"
#include "platform/sim/SimDesktop.h"
#include "resources/ResourceStore.h"
#include "vision/Capture.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace spw {
namespace {

constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 1024;

// Every template the location searches, with the sizes of the game's bitmaps.
const std::vector<std::pair<int, Size>> Templates = {
    {998, {7, 23}},  {997, {6, 25}},  {996, {7, 25}},  {994, {23, 23}},
    {220, {19, 19}}, {217, {19, 19}}, {209, {15, 15}}, {184, {15, 15}},
    {182, {13, 13}}, {157, {19, 19}}, {210, {21, 21}}, {171, {19, 19}},
    {205, {19, 19}}, {173, {12, 27}}, {174, {12, 27}}, {HomeIconId, {23, 23}},
};

int channel(int v) {
    return std::clamp(v, 0, 255);
}

// Something like a game page: a soft gradient, shaded panels with frames, a little rendering noise.
Image page(std::uint32_t seed) {
    std::mt19937 rnd(seed);
    const auto between = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rnd); };
    Image image = Image::trueColour(WindowWidth, WindowHeight);
    for (int y = 0; y < WindowHeight; ++y)
        for (int x = 0; x < WindowWidth; ++x)
            image.row(y)[x] = makePixel(30 + 100 * x / WindowWidth, 50 + 90 * y / WindowHeight,
                                        100 + (x / 9 + y / 6) % 50);
    for (int panels = 160; panels > 0; --panels) {
        const int w = between(20, 240), h = between(10, 140);
        const int x0 = between(0, WindowWidth - 1), y0 = between(0, WindowHeight - 1);
        const int r = between(0, 255), g = between(0, 255), b = between(0, 255);
        for (int y = y0; y < std::min(WindowHeight, y0 + h); ++y)
            for (int x = x0; x < std::min(WindowWidth, x0 + w); ++x) {
                const bool frame = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                const int shade = frame ? -50 : (y - y0) * 40 / h;
                image.row(y)[x] = makePixel(channel(r + shade), channel(g + shade), channel(b));
            }
    }
    for (int y = 0; y < WindowHeight; ++y)
        for (int x = 0; x < WindowWidth; ++x) {
            const Pixel p = image.row(y)[x];
            image.row(y)[x] = makePixel(channel(pixelRed(p) + between(-2, 2)),
                                        channel(pixelGreen(p) + between(-2, 2)),
                                        channel(pixelBlue(p) + between(-2, 2)));
        }
    return image;
}

// A template: a small patch of colours of its own.
Image templateBitmap(int id, Size size) {
    std::mt19937 rnd(static_cast<std::uint32_t>(id));
    Image image = Image::trueColour(size.width, size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            image.row(y)[x] = static_cast<Pixel>(rnd()) & PixelRgbMask;
    return image;
}

void paste(Image& target, const Image& picture, Point centre) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            target.row(centre.y - picture.height() / 2 + y)[centre.x - picture.width() / 2 + x] =
                picture.row(y)[x];
}

// Locate without its grab: the window's snapshot is taken once, outside the timing.
class TimedGameScreen : public GameScreen {
public:
    bool locateOnLastGrab() {
        LocationCall call;
        bool answer = false;
        if (!beginLocation(call, answer))
            return answer;
        return searchGrab(call);
    }
};

// A desktop with the browser window showing the page (and, for the locked figure, screen 10's
// second anchor, the last one tried), the templates registered and the snapshot taken.
struct Scene {
    SimDesktop sim{{1920, 1080}};
    WindowId browser = 0;

    explicit Scene(bool withAnchor) {
        setDesktop(&sim);
        resetLocationState();
        resetGameWindow();
        for (const auto& [id, size] : Templates)
            ResourceStore::registerBitmap(id, templateBitmap(id, size));
        Image picture = page(7);
        paste(picture, *ResourceStore::bitmap(HomeIconId), {WindowWidth - 29, 111});
        if (withAnchor)
            paste(picture, *ResourceStore::bitmap(174), {400, 300});
        SimDesktop::WindowDescription shown;
        shown.title = "Game portal";
        shown.className = "Chrome_WidgetWin_1";
        shown.rect = {0, 0, WindowWidth, WindowHeight};
        shown.picture = std::move(picture);
        browser = sim.addWindow(shown);
    }
    ~Scene() {
        clearWindowSnapshot();
        ResourceStore::clearRegistered();
        setDesktop(nullptr);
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

void unlockedCycle(benchmark::State& state) {
    Scene scene(false);
    TimedGameScreen screen;
    screen.Locate(); // the grab; phase 1
    if (!locationState().homeIconSeen) {
        state.SkipWithError("the home icon is not seen");
        return;
    }
    for (auto _ : state) {
        for (int call = 0; call < UnlockedSearchPhases; ++call) {
            bool found = screen.locateOnLastGrab();
            benchmark::DoNotOptimize(found);
        }
    }
}

cv::Mat toMat(const Image& image) {
    cv::Mat mat(image.height(), image.width(), CV_8UC3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Pixel p = image.pixel(x, y);
            mat.at<cv::Vec3b>(y, x) = {static_cast<std::uint8_t>(pixelBlue(p)),
                                       static_cast<std::uint8_t>(pixelGreen(p)),
                                       static_cast<std::uint8_t>(pixelRed(p))};
        }
    return mat;
}

// The same searches by OpenCV: every anchor template over each area, the home icon over its own.
void openCvSearches(benchmark::State& state, std::vector<Rect> areas) {
    Scene scene(true);
    RefreshWindowSnapshot(scene.browser);
    const Image& grab = windowSnapshot();
    std::vector<cv::Mat> anchorAreas;
    for (const Rect& r : areas)
        anchorAreas.push_back(toMat(grab.crop(r)));
    const cv::Mat iconArea = toMat(grab.crop({WindowWidth - 55, 70, WindowWidth, 375}));
    std::vector<cv::Mat> anchors;
    for (const auto& [id, size] : Templates)
        if (id != HomeIconId)
            anchors.push_back(toMat(*ResourceStore::bitmap(id)));
    const cv::Mat icon = toMat(*ResourceStore::bitmap(HomeIconId));
    cv::Mat result;
    const auto search = [&](const cv::Mat& image, const cv::Mat& tmpl) {
        cv::matchTemplate(image, tmpl, result, cv::TM_SQDIFF);
        double least = 0;
        cv::Point where;
        cv::minMaxLoc(result, &least, nullptr, &where, nullptr);
        benchmark::DoNotOptimize(least);
        benchmark::DoNotOptimize(where);
    };
    for (auto _ : state)
        for (const cv::Mat& area : anchorAreas) {
            search(iconArea, icon);
            for (const cv::Mat& tmpl : anchors)
                search(area, tmpl);
        }
}

// Keeps each figure's median processor time and prints the ratios to the peers at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_median[name] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Iteration)
                m_samples[name].push_back(run.GetAdjustedCPUTime());
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto cpu = [&](const std::string& name) {
            if (auto it = m_median.find(name); it != m_median.end())
                return it->second;
            auto it = m_samples.find(name);
            if (it == m_samples.end() || it->second.empty())
                return 0.0;
            std::vector<double> v = it->second;
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        std::printf("\nLocation without the grab, processor time (medians when repeated):\n");
        const struct {
            const char* ours;
            const char* peer;
            const char* target;
        } rows[] = {
            {"locate/locked", "opencv/locked", "under 100 us"},
            {"locate/unlocked cycle", "opencv/unlocked cycle", "under 10000 us"},
        };
        for (const auto& row : rows) {
            const double ours = cpu(row.ours), peer = cpu(row.peer);
            if (ours <= 0)
                continue;
            std::printf("  %-24s %10.1f us (target %s)", row.ours, ours, row.target);
            if (peer > 0)
                std::printf("; OpenCV %10.1f us, %.1fx ours", peer, peer / ours);
            std::printf("\n");
        }
    }

private:
    std::map<std::string, std::vector<double>> m_samples;
    std::map<std::string, double> m_median;
};

} // namespace
} // namespace spw

int main(int argc, char** argv) {
    using namespace spw;
    cv::setNumThreads(1);
    const Rect window{0, 0, WindowWidth, WindowHeight};
    std::vector<Rect> cycle;
    for (int phase = 1; phase <= UnlockedSearchPhases; ++phase)
        cycle.push_back(SearchArea(phase, window, {}));
    benchmark::RegisterBenchmark("locate/locked", lockedLocate)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        "opencv/locked", openCvSearches,
        std::vector<Rect>{SearchArea(LockedSearchPhase, window, {400, 300})})
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("locate/unlocked cycle", unlockedCycle)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("opencv/unlocked cycle", openCvSearches, cycle)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

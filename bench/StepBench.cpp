// One GameScreen::Step on screen 7, the busiest screen, in a 1280 x 1024 browser window, the window
// grab excluded: the locked location (every anchor up to screen 7's and the home icon), the refill
// entry, the green button, the lower-stakes marker searched in vain, the bet read in a digit font
// and the plus button. The peer, measured in the same run, is OpenCV's matchTemplate (TM_SQDIFF and
// minMaxLoc, one thread) making the same template searches over the same areas; it does not read
// the bet. The last lines printed are the figures and the ratio.

#include "locate/AnchorSearch.h"
#include "game/GameScreen.h"
#include "locate/WindowDiscovery.h"
#include "platform/sim/SimDesktop.h"
#include "play/Engine.h"
#include "play/EngineTestHooks.h"
#include "play/Modes.h"
#include "game/PlayStateMachine.h"
#include "resources/ResourceStore.h"
#include "settings/Settings.h"
#include "tests/support/Glyphs.h"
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
constexpr Point Origin{400, 300};

// The templates a screen-7 step can search, with the sizes of the game's bitmaps.
const std::map<int, Size> Templates = {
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

int channel(int v) {
    return std::clamp(v, 0, 255);
}

// Something like a game page: a soft gradient, shaded panels with frames, a little rendering noise.
Image page() {
    std::mt19937 rnd(7);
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

// The bet's font: 5 x 9 digits on black, as the game draws its numbers.
const test::GlyphRows Digits[10] = {
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", "#...#", "#...#", ".###."},
    {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#....", "#....", "#####"},
    {".###.", "#...#", "....#", "..##.", "....#", "....#", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#..#.", "#####", "...#.", "...#.", "...#."},
    {"#####", "#....", "#....", "####.", "....#", "....#", "....#", "#...#", ".###."},
    {".###.", "#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "...#.", "..#..", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", "#...#", ".####", "....#", "....#", "#...#", ".###."},
};
constexpr Pixel BetInk = makePixel(0, 203, 255);

std::vector<std::int32_t> betFont() {
    std::vector<std::vector<std::int32_t>> records;
    for (int d = 0; d < 10; ++d) {
        test::GlyphRows rows;
        for (const std::string& row : Digits[d])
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
        const test::GlyphRows& rows = Digits[text[i] - '0'];
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x)
                if (rows[y][x] == '#')
                    picture.row(
                        at.y +
                        static_cast<int>(y))[at.x + static_cast<int>(i) * 6 + static_cast<int>(x)] =
                        BetInk;
    }
}

// Step without its grab: the window's snapshot is taken once, outside the timing.
class TimedGameScreen : public GameScreen {
public:
    std::string stepOnLastGrab() {
        LocationCall call;
        bool answer = false;
        const bool located = beginLocation(call, answer) ? searchGrab(call) : answer;
        return stepOnLocation(located);
    }
};

// The browser showing screen 7 with its refill entry, green button and plus button, a bet of 250
// and the portal's home icon; "betper" 2 (300), lower stakes and refill on; automatic play off.
struct Scene {
    SimDesktop sim{{1920, 1080}};
    WindowId browser = 0;
    std::vector<std::int32_t> font = betFont();

    Scene() {
        setDesktop(&sim);
        resetLocationState();
        resetGameWindow();
        resetPlayState();
        resetEngineForTests();
        setRankImageFile("");
        setAutoPlayOn(false);
        settings() = defaultSettings();
        settings().betPer = 2;
        for (const auto& [id, size] : Templates)
            ResourceStore::registerBitmap(id, templateBitmap(id, size));
        Image picture = page();
        paste(picture, *ResourceStore::bitmap(HomeIconId), {WindowWidth - 29, 111});
        const auto put = [&](int id, Point offset) {
            paste(picture, *ResourceStore::bitmap(id), {Origin.x + offset.x, Origin.y + offset.y});
        };
        put(157, {0, 0});
        put(227, {-25, 510});
        put(176, {337, 532});
        put(211, {269, 520});
        drawBet(picture, "250", {Origin.x + 212, Origin.y + 518});
        SimDesktop::WindowDescription shown;
        shown.title = "Game portal";
        shown.className = "Chrome_WidgetWin_1";
        shown.rect = {0, 0, WindowWidth, WindowHeight};
        shown.picture = std::move(picture);
        browser = sim.addWindow(shown);
        sim.setForeground(browser);
    }
    ~Scene() {
        clearWindowSnapshot();
        ResourceStore::clearRegistered();
        resetPlayState();
        useDefaultRankImageFile();
        setDesktop(nullptr);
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

void openCvSearches(benchmark::State& state) {
    Scene scene;
    RefreshWindowSnapshot(scene.browser);
    const Image& grab = windowSnapshot();
    std::vector<std::pair<cv::Mat, cv::Mat>> searches;
    for (const auto& [id, offsets] : StepSearches) {
        const Rect area{Origin.x + offsets.left, Origin.y + offsets.top, Origin.x + offsets.right,
                        Origin.y + offsets.bottom};
        searches.emplace_back(toMat(grab.crop(area)), toMat(*ResourceStore::bitmap(id)));
    }
    searches.emplace_back(toMat(grab.crop({WindowWidth - 55, 70, WindowWidth, 375})),
                          toMat(*ResourceStore::bitmap(HomeIconId)));
    cv::Mat result;
    for (auto _ : state)
        for (const auto& [area, tmpl] : searches) {
            cv::matchTemplate(area, tmpl, result, cv::TM_SQDIFF);
            double least = 0;
            cv::Point where;
            cv::minMaxLoc(result, &least, nullptr, &where, nullptr);
            benchmark::DoNotOptimize(least);
            benchmark::DoNotOptimize(where);
        }
}

// Keeps each figure's median processor time and prints the ratio to the peer at the end.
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
            else if (run.run_type == Run::RT_Iteration && !m_median.count(name))
                m_single[name] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto cpu = [&](const std::string& name) {
            if (auto it = m_median.find(name); it != m_median.end())
                return it->second;
            auto it = m_single.find(name);
            return it == m_single.end() ? 0.0 : it->second;
        };
        const double ours = cpu("step/screen 7"), peer = cpu("opencv/screen 7 searches");
        if (ours <= 0)
            return;
        std::printf(
            "\nOne screen-7 step without the grab, processor time (medians when repeated):\n"
            "  %-16s %8.1f us (target under 300 us)",
            "step/screen 7", ours);
        if (peer > 0)
            std::printf("; OpenCV's searches alone %8.1f us, %.1fx ours", peer, peer / ours);
        std::printf("\n");
    }

private:
    std::map<std::string, double> m_single;
    std::map<std::string, double> m_median;
};

} // namespace
} // namespace spw

int main(int argc, char** argv) {
    using namespace spw;
    cv::setNumThreads(1);
    benchmark::RegisterBenchmark("step/screen 7", machineStep)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("opencv/screen 7 searches", openCvSearches)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

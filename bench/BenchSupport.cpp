#include "bench/BenchSupport.h"

#include "locate/AnchorSearch.h"
#include "locate/WindowDiscovery.h"
#include "resources/ResourceStore.h"
#include "vision/Capture.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

namespace spw::bench {

namespace {

int channel(int v) {
    return std::clamp(v, 0, 255);
}

} // namespace

Image gamePage(int width, int height, std::uint32_t seed, const PageLook& look) {
    std::mt19937 rnd(seed);
    const auto between = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rnd); };
    Image image = Image::trueColour(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.row(y)[x] = makePixel(look.redBase + look.redSpan * x / width,
                                        look.greenBase + look.greenSpan * y / height,
                                        look.blueBase + (x / look.blueStepX + y / look.blueStepY) %
                                                            look.blueCycle);
    for (int panels = width * height / look.pixelsPerPanel; panels > 0; --panels) {
        const int w = between(20, look.panelWidthMax), h = between(10, look.panelHeightMax);
        const int x0 = between(0, width - 1), y0 = between(0, height - 1);
        const int r = between(0, 255), g = between(0, 255), b = between(0, 255);
        for (int y = y0; y < std::min(height, y0 + h); ++y)
            for (int x = x0; x < std::min(width, x0 + w); ++x) {
                const bool frame = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                const int shade = frame ? look.frameShade : (y - y0) * look.fillShade / h;
                image.row(y)[x] = makePixel(channel(r + shade), channel(g + shade), channel(b));
            }
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel p = image.row(y)[x];
            image.row(y)[x] = makePixel(channel(pixelRed(p) + between(-2, 2)),
                                        channel(pixelGreen(p) + between(-2, 2)),
                                        channel(pixelBlue(p) + between(-2, 2)));
        }
    return image;
}

Image randomTemplate(int id, Size size) {
    std::mt19937 rnd(static_cast<std::uint32_t>(id));
    Image image = Image::trueColour(size.width, size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            image.row(y)[x] = static_cast<Pixel>(rnd()) & PixelRgbMask;
    return image;
}

void pasteCentred(Image& target, const Image& picture, Point centre) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            target.row(centre.y - picture.height() / 2 + y)[centre.x - picture.width() / 2 + x] =
                picture.row(y)[x];
}

BrowserScene::BrowserScene(const TemplateSizes& templates, Size size)
    : window(size), sim({std::max(size.width, 1920), std::max(size.height, 1080)}) {
    setDesktop(&sim);
    resetLocationState();
    resetGameWindow();
    for (const auto& [id, templateSize] : templates)
        ResourceStore::registerBitmap(id, randomTemplate(id, templateSize));
    page = gamePage(window.width, window.height, 7, PortalLook);
    put(HomeIconId, {window.width - 29, 111});
}

BrowserScene::~BrowserScene() {
    clearWindowSnapshot();
    ResourceStore::clearRegistered();
    setDesktop(nullptr);
}

void BrowserScene::put(int id, Point centre) {
    pasteCentred(page, *ResourceStore::bitmap(id), centre);
}

void BrowserScene::show() {
    SimDesktop::WindowDescription shown;
    shown.title = "Game portal";
    shown.className = "Chrome_WidgetWin_1";
    shown.rect = {0, 0, window.width, window.height};
    shown.picture = std::move(page);
    browser = sim.addWindow(shown);
}

bool TimedGameScreen::locateOnLastGrab() {
    LocationCall call;
    bool answer = false;
    if (!beginLocation(call, answer))
        return answer;
    return searchGrab(call);
}

std::string TimedGameScreen::stepOnLastGrab() {
    LocationCall call;
    bool answer = false;
    const bool located = beginLocation(call, answer) ? searchGrab(call) : answer;
    return stepOnLocation(located);
}

const test::GlyphRows DigitRows[10] = {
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

void openCvSearch(const cv::Mat& area, const cv::Mat& tmpl, cv::Mat& result) {
    cv::matchTemplate(area, tmpl, result, cv::TM_SQDIFF);
    double least = 0;
    cv::Point where;
    cv::minMaxLoc(result, &least, nullptr, &where, nullptr);
    benchmark::DoNotOptimize(least);
    benchmark::DoNotOptimize(where);
}

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        const std::string& name = run.run_name.function_name;
        const Times t{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            m_median[name] = t;
        else if (run.run_type == Run::RT_Iteration)
            m_samples[name].push_back(t);
    }
}

void MedianReporter::Finalize() {
    ConsoleReporter::Finalize();
    printSummary();
}

std::map<std::string, MedianReporter::Times> MedianReporter::allTimes() const {
    std::map<std::string, Times> out;
    for (const auto& [name, samples] : m_samples) {
        std::vector<double> real, cpu;
        for (const Times& t : samples) {
            real.push_back(t.real);
            cpu.push_back(t.cpu);
        }
        std::sort(real.begin(), real.end());
        std::sort(cpu.begin(), cpu.end());
        out[name] = {real[real.size() / 2], cpu[cpu.size() / 2]};
    }
    for (const auto& [name, median] : m_median)
        out[name] = median;
    return out;
}

MedianReporter::Times MedianReporter::times(const std::string& name) const {
    const std::map<std::string, Times> all = allTimes();
    const auto it = all.find(name);
    return it == all.end() ? Times{} : it->second;
}

void MedianReporter::endWithPeerRatio(const char* format, double peer, double ours) {
    if (peer > 0)
        std::printf(format, peer, peer / ours);
    std::printf("\n");
}

void copyAGrabsBytes(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0) * state.range(1)) * sizeof(Pixel);
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void GrabRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            m_medians[run.run_name.str()] = run.GetAdjustedRealTime();
        else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
            m_times[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
}

double GrabRatioReporter::realTime(const std::string& name) const {
    if (const auto median = m_medians.find(name); median != m_medians.end())
        return median->second;
    const auto it = m_times.find(name);
    return it == m_times.end() ? 0 : it->second;
}

void GrabRatioReporter::printRatios() const {
    std::printf("\nGrab time per memcpy time of the same bytes (same run):\n");
    for (const std::string& size : m_sizes) {
        const double peer = realTime(m_peer + "/" + size);
        if (peer <= 0)
            continue;
        for (const std::string& grab : m_grabs) {
            const double ours = realTime(grab + "/" + size);
            if (ours > 0)
                std::printf("  %-28s %-10s %8.2fx  (%.3f ms vs %.3f ms)\n",
                            grab.substr(grab.rfind('_') + 1).c_str(), size.c_str(), ours / peer,
                            ours, peer);
        }
    }
}

int runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter) {
    cv::setNumThreads(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace spw::bench

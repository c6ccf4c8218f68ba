// Template search speed beside OpenCV's matchTemplate (TM_SQDIFF and minMaxLoc over the same
// picture, one thread), both measured in this run; the plain scan is measured too, for scale. The
// last lines printed are the ratios.

#include "platform/Image.h"
#include "vision/Capture.h"
#include "vision/TemplateMatch.h"
#include "vision/TemplateMatchScan.h"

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

constexpr int Tolerance = 25;
constexpr int Side = 19;

int clampChannel(int v) {
    return std::clamp(v, 0, 255);
}

// Something like a game page: a soft gradient, panels with shaded fills and frames, and a little
// rendering noise on every pixel.
Image gamePicture(int width, int height, std::uint32_t seed) {
    std::mt19937 rnd(seed);
    const auto between = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rnd); };
    Image image = Image::trueColour(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.row(y)[x] = makePixel(40 + 120 * x / width, 60 + 100 * y / height,
                                        110 + ((x / 7 + y / 5) % 40));
    for (int panels = width * height / 8000; panels > 0; --panels) {
        const int w = between(20, 220), h = between(10, 120);
        const int x0 = between(0, width - 1), y0 = between(0, height - 1);
        const int r = between(0, 255), g = between(0, 255), b = between(0, 255);
        for (int y = y0; y < std::min(height, y0 + h); ++y)
            for (int x = x0; x < std::min(width, x0 + w); ++x) {
                const bool frame = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                const int shade = frame ? -60 : (y - y0) * 50 / h;
                image.row(y)[x] =
                    makePixel(clampChannel(r + shade), clampChannel(g + shade), clampChannel(b));
            }
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel p = image.row(y)[x];
            image.row(y)[x] = makePixel(clampChannel(pixelRed(p) + between(-2, 2)),
                                        clampChannel(pixelGreen(p) + between(-2, 2)),
                                        clampChannel(pixelBlue(p) + between(-2, 2)));
        }
    return image;
}

// A 19 x 19 button: a round coloured face with a light rim on a dark square.
Image buttonTemplate() {
    Image button = Image::trueColour(Side, Side, makePixel(30, 30, 45));
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const int dx = x - Side / 2, dy = y - Side / 2, d = dx * dx + dy * dy;
            if (d <= 64)
                button.row(y)[x] = makePixel(220 - 4 * y, 90 + 3 * x, 40);
            else if (d <= 81)
                button.row(y)[x] = makePixel(250, 240, 200);
        }
    return button;
}

cv::Mat toMat(const Image& image) {
    cv::Mat mat(image.height(), image.width(), CV_8UC3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Pixel p = image.row(y)[x];
            mat.at<cv::Vec3b>(y, x) = {static_cast<std::uint8_t>(pixelBlue(p)),
                                       static_cast<std::uint8_t>(pixelGreen(p)),
                                       static_cast<std::uint8_t>(pixelRed(p))};
        }
    return mat;
}

struct Scene {
    std::string name;
    Image image;
    Image tmpl;
    int missPercent; // -1: MatchTemplate
    bool present;
};

Scene makeScene(const std::string& name, int width, int height, int missPercent, bool present) {
    Scene s{name, gamePicture(width, height, 7), buttonTemplate(), missPercent, present};
    if (present) // near the end: in the last rows, close to the right edge
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                s.image.row(height - Side - 2 + y)[width - Side - 7 + x] = s.tmpl.row(y)[x];
    return s;
}

bool runOurs(const scan::Kernels* kernels, const Scene& s, Point& centre) {
    if (kernels != nullptr) // one kernel set, past the dispatch
        return scan::match(*kernels, s.image, s.tmpl, Tolerance,
                           s.missPercent < 0 ? 0 : MissBudget(s.missPercent, Side, Side), centre);
    ScopedMatchTolerance tolerance(Tolerance);
    return s.missPercent < 0 ? MatchTemplate(s.image, s.tmpl, centre)
                             : MatchTemplatePartial(s.image, s.tmpl, s.missPercent, centre);
}

void benchOurs(benchmark::State& state, const Scene* s, const scan::Kernels* kernels) {
    Point centre{-1, -1};
    // The answer must be the right one, or the figure means nothing.
    const bool found = runOurs(kernels, *s, centre);
    const Point expected{s->image.width() - Side - 7 + Side / 2,
                         s->image.height() - Side - 2 + Side / 2};
    if (found != s->present || (found && centre != expected)) {
        state.SkipWithError("wrong answer");
        return;
    }
    for (auto _ : state) {
        bool answer = runOurs(kernels, *s, centre);
        benchmark::DoNotOptimize(answer);
        benchmark::DoNotOptimize(centre);
    }
}

// The plain scan that the fast search must agree with, for scale.
void benchPlainScan(benchmark::State& state, const Scene* s) {
    Point centre{-1, -1};
    for (auto _ : state) {
        bool answer = s->missPercent < 0
                          ? reference::MatchTemplate(s->image, s->tmpl, Tolerance, centre)
                          : reference::MatchTemplatePartial(s->image, s->tmpl, Tolerance,
                                                            s->missPercent, centre);
        benchmark::DoNotOptimize(answer);
        benchmark::DoNotOptimize(centre);
    }
}

void benchOpenCv(benchmark::State& state, const Scene* s) {
    const cv::Mat image = toMat(s->image), tmpl = toMat(s->tmpl);
    cv::Mat result;
    for (auto _ : state) {
        cv::matchTemplate(image, tmpl, result, cv::TM_SQDIFF);
        double least = 0;
        cv::Point where;
        cv::minMaxLoc(result, &least, nullptr, &where, nullptr);
        benchmark::DoNotOptimize(least);
        benchmark::DoNotOptimize(where);
    }
}

// Keeps each benchmark's times (the medians when repeated) so the ratios can be printed at the
// end. Both clocks are kept: on a shared machine the processor time of the searching thread is the
// steadier figure.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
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

    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::map<std::string, Times> all = times();
        std::printf("\nTemplate searches beside OpenCV, measured in this run (%s; processor "
                    "time in microseconds, ratios = their time / ours):\n",
                    m_median.empty() ? "single runs" : "medians");
        std::printf("  %-58s %10s %12s %14s %14s %14s\n", "", "ours", "OpenCV", "OpenCV (cpu)",
                    "OpenCV (real)", "plain scan");
        for (const auto& [name, ours] : all) {
            if (name.rfind("ours", 0) != 0)
                continue;
            const std::string scene = name.substr(name.find('/') + 1);
            const auto peer = all.find("opencv/" + scene);
            const auto plain = all.find("plain/" + scene);
            if (peer == all.end() || ours.cpu <= 0 || ours.real <= 0)
                continue;
            std::printf("  %-58s %10.1f %12.1f %13.0fx %13.0fx", name.c_str(), ours.cpu,
                        peer->second.cpu, peer->second.cpu / ours.cpu,
                        peer->second.real / ours.real);
            if (plain != all.end())
                std::printf(" %13.1fx", plain->second.cpu / ours.cpu);
            std::printf("\n");
        }
    }

private:
    struct Times {
        double real = 0;
        double cpu = 0;
    };

    std::map<std::string, Times> times() const {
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

    std::map<std::string, std::vector<Times>> m_samples;
    std::map<std::string, Times> m_median;
};

} // namespace
} // namespace spw

int main(int argc, char** argv) {
    using namespace spw;
    cv::setNumThreads(1);
    static const std::vector<Scene> scenes = {
        makeScene("MatchTemplate 19x19 absent 640x512", 640, 512, -1, false),
        makeScene("MatchTemplate 19x19 absent 1280x1024", 1280, 1024, -1, false),
        makeScene("MatchTemplate 19x19 near the end 1280x1024", 1280, 1024, -1, true),
        makeScene("MatchTemplate 19x19 near the end 80x60", 80, 60, -1, true),
        makeScene("MatchTemplatePartial 15% absent 640x512", 640, 512, 15, false),
        makeScene("MatchTemplatePartial 15% near the end 640x512", 640, 512, 15, true),
    };
    const std::vector<const scan::Kernels*> kernelSets = scan::supportedKernels();
    for (const Scene& s : scenes) {
        // What the program runs: the fastest kernels this processor has.
        benchmark::RegisterBenchmark(("ours/" + s.name).c_str(), benchOurs, &s, nullptr)
            ->Unit(benchmark::kMicrosecond);
        // The slower kernel sets on their own, so that the plain x86-64 path shows its speed too.
        for (const scan::Kernels* kernels : kernelSets)
            if (kernels != kernelSets.front())
                benchmark::RegisterBenchmark(
                    ("ours " + std::string(kernels->name) + "/" + s.name).c_str(), benchOurs, &s,
                    kernels)
                    ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("opencv/" + s.name).c_str(), benchOpenCv, &s)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("plain/" + s.name).c_str(), benchPlainScan, &s)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

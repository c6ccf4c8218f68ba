// Template search speed beside OpenCV's matchTemplate (TM_SQDIFF and minMaxLoc over the same
// picture, one thread), both measured in this run; the plain scan is measured too, for scale. The
// last lines printed are the ratios.

#include "bench/BenchSupport.h"
#include "platform/Image.h"
#include "vision/Capture.h"
#include "vision/TemplateMatch.h"
#include "vision/TemplateMatchScan.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace spw {
namespace {

constexpr int Tolerance = 25;
constexpr int Side = 19;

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

struct Scene {
    std::string name;
    Image image;
    Image tmpl;
    int missPercent; // -1: MatchTemplate
    bool present;
};

Scene makeScene(const std::string& name, int width, int height, int missPercent, bool present) {
    Scene s{name, bench::gamePage(width, height, 7, bench::ScanLook), buttonTemplate(), missPercent,
            present};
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
    const cv::Mat image = bench::toMat(s->image), tmpl = bench::toMat(s->tmpl);
    cv::Mat result;
    for (auto _ : state)
        bench::openCvSearch(image, tmpl, result);
}

// Prints the ratios at the end. Both clocks are kept: on a shared machine the processor time of the
// searching thread is the steadier figure.
class RatioReporter : public bench::MedianReporter {
    void printSummary() override {
        const std::map<std::string, Times> all = allTimes();
        std::printf("\nTemplate searches beside OpenCV, measured in this run (%s; processor "
                    "time in microseconds, ratios = their time / ours):\n",
                    hasMedians() ? "medians" : "single runs");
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
};

} // namespace
} // namespace spw

int main(int argc, char** argv) {
    using namespace spw;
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
    RatioReporter reporter;
    return bench::runBenchmarks(argc, argv, &reporter);
}

// Screen grabs into the program's image: through MIT-SHM, through XGetImage, and, as the peer,
// memcpy of the same number of bytes, all in one run; the ratios to memcpy are printed at the end.
// Needs an X server with a screen of at least 1920 x 1080, e.g.
//   scripts/with-desktop --screen 1920x1080x24 build/bench/bench_grabbench

#include "bench/BenchSupport.h"
#include "platform/x11/X11Desktop.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using spw::Image;
using spw::Pixel;
using spw::X11Desktop;

struct Desktops {
    std::unique_ptr<X11Desktop> shared; // grabs through MIT-SHM
    std::unique_ptr<X11Desktop> plain;  // grabs through XGetImage
};
Desktops g_desktops;

void grab(benchmark::State& state, X11Desktop& desktop) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    const spw::Rect rect{0, 0, width - 1, height - 1};
    // The program grabs the same window size every tick, into the same image.
    Image out;
    if (!desktop.grabScreen(rect, out)) {
        state.SkipWithError("the grab failed");
        return;
    }
    for (auto _ : state) {
        desktop.grabScreen(rect, out);
        benchmark::DoNotOptimize(out.pixels());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height * 4);
}

void BM_GrabXShmGetImage(benchmark::State& state) {
    grab(state, *g_desktops.shared);
}
void BM_GrabXGetImage(benchmark::State& state) {
    grab(state, *g_desktops.plain);
}

// A new image every time, as a caller that keeps no image between grabs has it: the pixels'
// memory is set up anew for each grab.
void BM_GrabXShmGetImageNewImage(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        Image out;
        g_desktops.shared->grabScreen({0, 0, width - 1, height - 1}, out);
        benchmark::DoNotOptimize(out.pixels());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height * 4);
}

void BM_Memcpy(benchmark::State& state) {
    spw::bench::copyAGrabsBytes(state);
}

// One round trip to the server and nothing else (the pointer's position): with the copy of the
// bytes, the floor under a grab, which is one request and its reply.
void BM_RoundTrip(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(g_desktops.shared->cursorPos());
    state.SetLabel("the pointer's position");
}
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMicrosecond);

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Memcpy)->Apply(sizes);
BENCHMARK(BM_GrabXShmGetImage)->Apply(sizes);
BENCHMARK(BM_GrabXShmGetImageNewImage)->Apply(sizes);
BENCHMARK(BM_GrabXGetImage)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string error;
    g_desktops.shared = spw::openX11Desktop(nullptr, error, spw::X11Options{true});
    g_desktops.plain = spw::openX11Desktop(nullptr, error, spw::X11Options{false});
    if (!g_desktops.shared || !g_desktops.plain) {
        std::fprintf(stderr, "bench_grabbench: %s (run it under scripts/with-desktop)\n",
                     error.c_str());
        return 1;
    }
    const spw::Size screen = g_desktops.shared->screenSize();
    if (screen.width < 1920 || screen.height < 1080) {
        std::fprintf(stderr,
                     "bench_grabbench: the screen is %d x %d; the grabs need 1920 x 1080 (run "
                     "scripts/with-desktop --screen 1920x1080x24 bench_grabbench)\n",
                     screen.width, screen.height);
        return 1;
    }
    if (!g_desktops.shared->usesSharedMemory())
        std::fprintf(stderr, "bench_grabbench: the server offers no MIT-SHM; both grab figures "
                             "are XGetImage\n");
    spw::bench::GrabRatioReporter reporter(
        "BM_Memcpy", {"1280/1024", "1920/1080"},
        {"BM_GrabXShmGetImage", "BM_GrabXShmGetImageNewImage", "BM_GrabXGetImage"});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    // The least a grab can cost: the server copies the bytes once and answers once.
    const double trip = reporter.realTime("BM_RoundTrip");
    for (const char* size : {"1280/1024", "1920/1080"}) {
        const double memcpyTime = reporter.realTime(std::string("BM_Memcpy/") + size);
        if (trip > 0 && memcpyTime > 0) {
            const double floor = memcpyTime + trip / 1000.0;
            std::printf("  %-28s %-10s %8.2fx  (%.3f ms: memcpy + one round trip, %.1f us)\n",
                        "floor", size, floor / memcpyTime, floor, trip);
        }
    }
    benchmark::Shutdown();
    return 0;
}

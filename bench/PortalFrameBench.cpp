// What a frame of the desktop portal's screen cast costs the program when it arrives: its copy out
// of the stream's shared memory into the program's pixels (blue-first BGRx as GNOME sends it, and
// red-first RGBx, which needs its channels swapped), against memcpy of the same bytes, in one run;
// the ratios to memcpy are printed at the end. Needs no desktop.
#include "bench/BenchSupport.h"
#include "platform/portal/FrameStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

void copyFrame(benchmark::State& state, bool redFirst) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    // A stream's rows as a compositor pads them: to 64 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * 4 + 63) / 64 * 64;
    std::vector<std::uint8_t> frame(stride * height, 0x5A);
    std::vector<spw::Pixel> pixels(static_cast<std::size_t>(width) * height);
    for (auto _ : state) {
        spw::copyStreamFrame(frame.data(), stride, width, height, redFirst, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height * 4);
}

void BM_PortalFrameBGRx(benchmark::State& state) {
    copyFrame(state, false);
}
void BM_PortalFrameRGBx(benchmark::State& state) {
    copyFrame(state, true);
}
void BM_PortalMemcpy(benchmark::State& state) {
    spw::bench::copyAGrabsBytes(state);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PortalMemcpy)->Apply(sizes);
BENCHMARK(BM_PortalFrameBGRx)->Apply(sizes);
BENCHMARK(BM_PortalFrameRGBx)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    spw::bench::GrabRatioReporter reporter("BM_PortalMemcpy", {"1280/1024", "1920/1080"},
                                           {"BM_PortalFrameBGRx", "BM_PortalFrameRGBx"});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

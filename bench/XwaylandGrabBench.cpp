// Screen grabs on a Wayland desktop against the same grabs on Xvfb and, as the peer, memcpy of the
// same number of bytes (BM_XwaylandMemcpy, named apart from bench_grabbench's), all in one run; the
// ratios to memcpy are printed at the end. On the rootless Xwayland of a Wayland desktop the X11
// layer puts the screen together from the windows' own contents (through MIT-SHM); on Xvfb it grabs
// the root. The same window route on Xvfb is measured too, for the choice of the route there. Each
// server shows one window of its own over the grabbed area, drawn with a picture. Needs two servers
// with screens of 1920 x 1080: Xwayland as DISPLAY and Xvfb as SPW_XVFB_DISPLAY. scripts/bench runs
// it so, inside its Xvfb (scripts/with-desktop):
//   SPW_XVFB_DISPLAY=$DISPLAY scripts/with-wayland --screen 1920x1080 --keep SPW_XVFB_DISPLAY
//       build/bench/bench_xwaylandgrabbench

#include "bench/BenchSupport.h"
#include "platform/x11/WindowGrabber.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/XConnection.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Xlib last: its macros clash with names in the headers above.
#include "tests/platform/x11/TestClient.h"

namespace {

using spw::Image;
using spw::Pixel;

struct Servers {
    std::unique_ptr<spw::X11Desktop> xwayland; // the window route, chosen by the layer itself
    std::unique_ptr<spw::X11Desktop> xvfb;     // the root
    std::shared_ptr<spw::x11::XConnection> xvfbConnection;
    std::unique_ptr<spw::x11::WindowGrabber> xvfbWindows; // the window route on Xvfb
};
Servers g_servers;

template <class Grab> void grab(benchmark::State& state, Grab&& grabInto) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    const spw::Rect rect{0, 0, width - 1, height - 1};
    // The program grabs the same window size every tick, into the same image.
    Image out;
    if (!grabInto(rect, out)) {
        state.SkipWithError("the grab failed");
        return;
    }
    for (auto _ : state) {
        grabInto(rect, out);
        benchmark::DoNotOptimize(out.pixels());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height * 4);
}

void BM_GrabXwayland(benchmark::State& state) {
    grab(state,
         [](const spw::Rect& r, Image& out) { return g_servers.xwayland->grabScreen(r, out); });
}
void BM_GrabXvfbRoot(benchmark::State& state) {
    grab(state, [](const spw::Rect& r, Image& out) { return g_servers.xvfb->grabScreen(r, out); });
}
void BM_GrabXvfbWindows(benchmark::State& state) {
    grab(state, [](const spw::Rect& r, Image& out) { return g_servers.xvfbWindows->grab(r, out); });
}

void BM_XwaylandMemcpy(benchmark::State& state) {
    spw::bench::copyAGrabsBytes(state);
}

// The game's area at the size the program grabs it (a browser window of 900 x 800) and a whole
// full-HD screen.
void sizes(benchmark::internal::Benchmark* b) {
    b->Args({900, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_XwaylandMemcpy)->Apply(sizes);
BENCHMARK(BM_GrabXwayland)->Apply(sizes);
BENCHMARK(BM_GrabXvfbRoot)->Apply(sizes);
BENCHMARK(BM_GrabXvfbWindows)->Apply(sizes);

// A picture with something in every row, as a page has.
Image pattern(int width, int height) {
    Image picture = Image::trueColour(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, spw::makePixel(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    return picture;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "bench_xwaylandgrabbench: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* xvfbName = std::getenv("SPW_XVFB_DISPLAY");
    if (xvfbName == nullptr || *xvfbName == '\0')
        return fail("SPW_XVFB_DISPLAY names no Xvfb (see the head of bench/XwaylandGrabBench.cpp)");
    std::string error;
    g_servers.xwayland = spw::openX11Desktop(nullptr, error);
    if (!g_servers.xwayland)
        return fail("no Xwayland as DISPLAY: " + error);
    g_servers.xvfb = spw::openX11Desktop(xvfbName, error);
    g_servers.xvfbConnection = spw::x11::XConnection::open(xvfbName, error);
    if (!g_servers.xvfb || !g_servers.xvfbConnection)
        return fail(std::string("no Xvfb at ") + xvfbName + ": " + error);
    if (spw::x11::isXwayland(*g_servers.xvfbConnection))
        return fail(std::string(xvfbName) + " is an Xwayland, not an Xvfb");
    g_servers.xvfbWindows =
        std::make_unique<spw::x11::WindowGrabber>(g_servers.xvfbConnection, true);
    for (auto* desktop : {g_servers.xwayland.get(), g_servers.xvfb.get()}) {
        const spw::Size screen = desktop->screenSize();
        if (screen.width < 1920 || screen.height < 1080)
            return fail("a screen is " + std::to_string(screen.width) + " x " +
                        std::to_string(screen.height) + "; the grabs need 1920 x 1080");
    }

    // One full-screen window on each server (sway places a window that fills the output at 0, 0).
    spw::test::TestClient onXwayland(nullptr), onXvfb(xvfbName);
    const spw::test::TestWindow window{
        "Spw bench", {}, "SpwTest", {0, 0, 1920, 1080}, pattern(1920, 1080)};
    if (!onXwayland.ok() || !onXvfb.ok() || onXwayland.create(window) == 0 ||
        onXvfb.create(window) == 0)
        return fail("the windows did not show");
    Image check;
    if (!g_servers.xwayland->grabScreen({0, 0, 1919, 1079}, check) || check.pixel(300, 7) == 0)
        return fail("the Xwayland grab does not show the window (is DISPLAY a rootless Xwayland?)");
    if (!g_servers.xwayland->usesSharedMemory() || !g_servers.xvfb->usesSharedMemory())
        std::fprintf(stderr, "bench_xwaylandgrabbench: a server shares no memory with this "
                             "process; its figures are XGetImage\n");

    spw::bench::GrabRatioReporter reporter(
        "BM_XwaylandMemcpy", {"900/800", "1920/1080"},
        {"BM_GrabXwayland", "BM_GrabXvfbRoot", "BM_GrabXvfbWindows"});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

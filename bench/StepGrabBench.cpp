// One whole GameScreen::Step on the real X11 layer, the window grab included: a 1280 x 1024
// browser-like window shows the demo game's machine screen (drawn by artgen, as the page shows it,
// below a browser bar) on an X server, and each step finds the window, grabs it through MIT-SHM,
// locates the game (locked) and runs the machine screen's detectors and readers. The peer, measured
// in the same run, is the grab of the same window alone. The step grabs every time (the desktop
// is told not to watch for changes); the step on a window that did not change since its grab,
// as the monitoring tick meets it while the game stands still, is measured beside it. Needs an X
// server with a screen of at least 1280 x 1024, e.g.
//   scripts/with-desktop --no-wm --screen 1920x1080x24 build/bench/bench_stepgrabbench

#include "game/GameScreen.h"
#include "game/PlayStateMachine.h"
#include "platform/x11/X11Desktop.h"
#include "tests/platform/x11/TestClient.h"
#include "tools/artgen/GameLayout.h"
#include "vision/Capture.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace spw {
namespace {

constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 1024;
constexpr Point PageAt{0, 86};

struct Scene {
    std::unique_ptr<X11Desktop> desktop;
    // The same X server, watched for changes with DAMAGE.
    std::unique_ptr<X11Desktop> watching;
    std::unique_ptr<test::TestClient> client;
    Window window = None;
    std::unique_ptr<GameScreen> screen;
    std::string expected;
};
Scene g_scene;

Image browserPicture() {
    const art::Screen& machine = art::screen(7);
    art::SceneState state = machine.typical;
    state.texts["coins"] = "48250";
    state.texts["bet"] = "300";
    state.texts["tokens"] = "112";
    const Image page = art::render(machine, state);
    Image picture = Image::trueColour(WindowWidth, WindowHeight, makePixel(222, 225, 230));
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            picture.setPixel(PageAt.x + x, PageAt.y + y, page.pixel(x, y));
    return picture;
}

bool setUp(std::string& why) {
    X11Options grabEveryTime;
    grabEveryTime.screenChanges = false;
    g_scene.desktop = openX11Desktop(nullptr, why, grabEveryTime);
    if (!g_scene.desktop)
        return false;
    g_scene.watching = openX11Desktop(nullptr, why);
    if (!g_scene.watching)
        return false;
    const Size screenSize = g_scene.desktop->screenSize();
    if (screenSize.width < WindowWidth || screenSize.height < WindowHeight) {
        why = "the screen is smaller than 1280 x 1024";
        return false;
    }
    setDesktop(g_scene.desktop.get());
    g_scene.client = std::make_unique<test::TestClient>();
    if (!g_scene.client->ok()) {
        why = "no second connection to the X server";
        return false;
    }
    test::TestWindow shown;
    shown.title = "Demo Slots - Chromium";
    shown.className = "Chromium";
    shown.rect = {0, 0, WindowWidth, WindowHeight};
    shown.picture = browserPicture();
    g_scene.window = g_scene.client->create(shown);
    if (g_scene.window == None) {
        why = "the window did not come up";
        return false;
    }
    setRankImageFile("");
    g_scene.screen = std::make_unique<GameScreen>();
    // The first calls search the window part by part; once found, every step is a locked one.
    for (int i = 0; i < 12 && !g_scene.screen->Locate(); ++i) {
    }
    if (!g_scene.screen->IsLocated() || currentScreen() != 7) {
        why = "the program does not find the machine screen in the window";
        return false;
    }
    g_scene.expected = g_scene.screen->Step();
    if (g_scene.expected.find('X') == std::string::npos) {
        why = "the step offers nothing on the machine screen";
        return false;
    }
    return true;
}

// The round trips to the X server per iteration, as a counter beside the times.
class RoundTrips {
public:
    RoundTrips(benchmark::State& state, const X11Desktop& desktop)
        : m_state(state), m_desktop(desktop), m_before(desktop.roundTrips()) {}
    ~RoundTrips() {
        m_state.counters["round_trips"] =
            benchmark::Counter(static_cast<double>(m_desktop.roundTrips() - m_before),
                               benchmark::Counter::kAvgIterations);
    }
    RoundTrips(const RoundTrips&) = delete;
    RoundTrips& operator=(const RoundTrips&) = delete;

private:
    benchmark::State& m_state;
    const X11Desktop& m_desktop;
    std::uint64_t m_before;
};

void stepWithGrab(benchmark::State& state) {
    GameScreen& screen = *g_scene.screen;
    const RoundTrips trips(state, *g_scene.desktop);
    for (auto _ : state) {
        const std::string actions = screen.Step();
        benchmark::DoNotOptimize(actions.data());
        if (actions != g_scene.expected) {
            state.SkipWithError(("the step changed its answer: " + actions).c_str());
            break;
        }
    }
    const Rect r = desktop().windowRect(screen.window());
    state.SetLabel(std::to_string(r.width()) + " x " + std::to_string(r.height()) + " window, " +
                   (g_scene.desktop->usesSharedMemory() ? "MIT-SHM" : "XGetImage"));
}

void stepUnchanged(benchmark::State& state) {
    setDesktop(g_scene.watching.get());
    GameScreen& screen = *g_scene.screen;
    const std::uint64_t before = locationState().unchangedCalls;
    std::int64_t steps = 0;
    const RoundTrips trips(state, *g_scene.watching);
    for (auto _ : state) {
        const std::string actions = screen.Step();
        benchmark::DoNotOptimize(actions.data());
        ++steps;
        if (actions != g_scene.expected) {
            state.SkipWithError(("the step changed its answer: " + actions).c_str());
            break;
        }
    }
    // The first step grabs (the watch has only just begun); every other one should not.
    const auto unchanged = static_cast<std::int64_t>(locationState().unchangedCalls - before);
    state.SetLabel(std::to_string(unchanged) + " of " + std::to_string(steps) +
                   " steps without a grab");
    setDesktop(g_scene.desktop.get());
}

void grabAlone(benchmark::State& state) {
    const WindowId window = g_scene.screen->window();
    const RoundTrips trips(state, *g_scene.desktop);
    for (auto _ : state) {
        RefreshWindowSnapshot(window);
        benchmark::DoNotOptimize(windowSnapshot().pixels());
        benchmark::ClobberMemory();
    }
}

} // namespace
} // namespace spw

int main(int argc, char** argv) {
    using namespace spw;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::string why;
    if (!setUp(why)) {
        std::fprintf(stderr, "bench_stepgrabbench: %s (run it under scripts/with-desktop)\n",
                     why.c_str());
        return 1;
    }
    benchmark::RegisterBenchmark("step with grab/1280x1024", stepWithGrab)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("grab alone/1280x1024", grabAlone)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("step on an unchanged window/1280x1024", stepUnchanged)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene.screen.reset();
    clearWindowSnapshot();
    setDesktop(nullptr);
    g_scene.watching.reset();
    return 0;
}

// The Win32 desktop's screen grab (BitBlt from the screen into a DIB section, then into the
// program's image) against memcpy of the same number of bytes, in one run, for the game window's
// size and the whole screen. Under Wine on Xvfb this is Wine's and Xvfb's figure, not Windows':
// there the grab reads the X server's screen, on Windows the desktop compositor's.
//
//   bench_win32grab.exe [--rounds N]
//
// Each round times a batch of grabs and a batch of copies back to back; the figures printed are
// the medians over the rounds, the ratio being each round's own. Google Benchmark has no MinGW
// build on Debian, so this program keeps its own clock (steady_clock, QueryPerformanceCounter).

#include "platform/win32/Win32Desktop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <class F> double millisecondsPer(int times, F&& work) {
    const auto start = Clock::now();
    for (int i = 0; i < times; ++i)
        work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / times;
}

struct Figures {
    double grabMs;
    double copyMs;
    double ratio;
};

Figures measure(spw::Desktop& desktop, int width, int height, int rounds) {
    const spw::Rect rect{0, 0, width - 1, height - 1};
    spw::Image image;
    desktop.grabScreen(rect, image); // the DIB section and the image are made once, as in play
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    std::vector<unsigned char> from(bytes, 0x5a), to(bytes);
    // About 50 ms of grabs a batch, at least 3.
    const int batch = std::max(
        3, static_cast<int>(
               50 / std::max(0.1, millisecondsPer(3, [&] { desktop.grabScreen(rect, image); }))));
    std::vector<double> grabs, copies, ratios;
    for (int r = 0; r < rounds; ++r) {
        const double grab = millisecondsPer(batch, [&] { desktop.grabScreen(rect, image); });
        const double copy = millisecondsPer(batch * 20, [&] {
            std::memcpy(to.data(), from.data(), bytes);
            // Keeps the copy from being optimised away.
            from[static_cast<std::size_t>(r) % bytes] ^= to[bytes - 1];
        });
        grabs.push_back(grab);
        copies.push_back(copy);
        ratios.push_back(grab / copy);
    }
    return {median(grabs), median(copies), median(ratios)};
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 11;
    if (argc == 3 && std::string(argv[1]) == "--rounds")
        rounds = std::max(1, std::atoi(argv[2]));
    else if (argc != 1) {
        std::fprintf(stderr, "usage: bench_win32grab [--rounds N]\n");
        return 2;
    }
    auto desktop = spw::openWin32Desktop({.messageBoxes = false});
    const spw::Size screen = desktop->screenSize();
    std::printf("Win32 grab (BitBlt into a DIB section) against memcpy, medians of %d rounds; "
                "under Wine this is Wine's figure, not Windows'\n",
                rounds);
    struct Case {
        const char* what;
        int width, height;
    };
    const Case cases[] = {{"the game window", 856, 713},
                          {"the whole screen", screen.width, screen.height}};
    for (const Case& c : cases) {
        if (c.width > screen.width || c.height > screen.height)
            continue;
        const Figures f = measure(*desktop, c.width, c.height, rounds);
        std::printf("%-17s %4d x %-4d  grab %7.3f ms  memcpy %6.3f ms  grab/memcpy %6.1f\n", c.what,
                    c.width, c.height, f.grabMs, f.copyMs, f.ratio);
    }
    return 0;
}

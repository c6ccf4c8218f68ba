#pragma once

// What the benchmarks share: the pictures they search (a game-like page, templates of random
// colours), the simulated browser that shows a page, GameScreen without its grab, the 5 x 9 digit
// font, the OpenCV peer's search, and a reporter that keeps each figure's median.

#include "game/GameScreen.h"
#include "platform/Image.h"
#include "platform/sim/SimDesktop.h"
#include "tests/support/Glyphs.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace spw::bench {

// --- pictures
// -------------------------------------------------------------------------------------

// How a generated page looks: a soft gradient, shaded panels with darker frames, a little noise.
struct PageLook {
    int redBase, redSpan;     // red runs from redBase to redBase + redSpan left to right
    int greenBase, greenSpan; // green the same top to bottom
    int blueBase, blueStepX, blueStepY, blueCycle; // blue in diagonal stripes
    int pixelsPerPanel;                            // one panel for so many pixels of the page
    int panelWidthMax, panelHeightMax;             // panels are 20.. wide, 10.. high
    int frameShade, fillShade; // the frame's darkening, the fill's top-to-bottom
};
// The game portal the location and step benchmarks search.
inline constexpr PageLook PortalLook{30, 100, 50, 90, 100, 9, 6, 50, 8192, 240, 140, -50, 40};
// The picture the template search benchmark scans.
inline constexpr PageLook ScanLook{40, 120, 60, 100, 110, 7, 5, 40, 8000, 220, 120, -60, 50};

// The same page for the same size, seed and look.
Image gamePage(int width, int height, std::uint32_t seed, const PageLook& look);

// A template: a patch of random colours, the same for the same id.
Image randomTemplate(int id, Size size);

// Copies `picture` into `target` with its centre at `centre` (which must keep it inside).
void pasteCentred(Image& target, const Image& picture, Point centre);

// --- the simulated browser
// ------------------------------------------------------------------------

inline constexpr int BrowserWidth = 1280;
inline constexpr int BrowserHeight = 1024;
// Where the portal's home icon is searched in the browser window.
inline constexpr Rect HomeIconArea{BrowserWidth - 55, 70, BrowserWidth, 375};

using TemplateSizes = std::vector<std::pair<int, Size>>;

// A 1920 x 1080 simulated desktop (or one the size of a larger window) as the program's desktop,
// with the location state reset and the templates registered (random patches of their sizes). The
// page is the portal look (seed 7) with the home icon where the portal shows it; show() opens the
// browser window on it. Everything is put back at the end.
class BrowserScene {
public:
    // A browser window of another size sits on a desktop at least as large.
    explicit BrowserScene(const TemplateSizes& templates,
                          Size window = {BrowserWidth, BrowserHeight});
    ~BrowserScene();
    BrowserScene(const BrowserScene&) = delete;
    BrowserScene& operator=(const BrowserScene&) = delete;

    // The registered template `id` pasted centred at `centre` of the page (before show()).
    void put(int id, Point centre);
    // The browser window ("Game portal", Chromium's class) at (0, 0) showing the page.
    void show();

    Size window;
    SimDesktop sim;
    Image page;
    WindowId browser = 0;
};

// GameScreen without its grab: the window's snapshot is taken once, outside the timing.
class TimedGameScreen : public GameScreen {
public:
    bool locateOnLastGrab();
    std::string stepOnLastGrab();
};

// --- glyphs
// ---------------------------------------------------------------------------------------

// A 5 x 9 pixel digit font, '#' for ink, as the game draws its small numbers.
extern const test::GlyphRows DigitRows[10];

// --- the OpenCV peer
// ------------------------------------------------------------------------------

cv::Mat toMat(const Image& image);
// One search as the peer makes it: matchTemplate with TM_SQDIFF, then minMaxLoc.
void openCvSearch(const cv::Mat& area, const cv::Mat& tmpl, cv::Mat& result);

// --- figures
// --------------------------------------------------------------------------------------

// Keeps each figure's times, the median of the repetitions when they are repeated (else the
// median of the runs seen), for the ratios a benchmark prints at its end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override;
    // The console's last lines, then the benchmark's own summary.
    void Finalize() override;

    // Zero times for a figure that was not measured.
    Times times(const std::string& name) const;
    double cpu(const std::string& name) const { return times(name).cpu; }
    std::map<std::string, Times> allTimes() const;
    // Ends a figure's line: first, when the peer was measured (a time above zero), `format` with
    // the peer's time and its ratio to ours.
    static void endWithPeerRatio(const char* format, double peer, double ours);
    // Whether the figures were repeated (and so are medians of the repetitions).
    bool hasMedians() const { return !m_median.empty(); }

protected:
    // What the benchmark prints after all its figures: the ratios to its peers.
    virtual void printSummary() {}

private:
    std::map<std::string, std::vector<Times>> m_samples;
    std::map<std::string, Times> m_median;
};

// The peer of a screen grab: memcpy of as many bytes as a grab of state.range(0) x state.range(1)
// pixels brings.
void copyAGrabsBytes(benchmark::State& state);

// Prints as usual, then, for each size ("1280/1024"), each grab's real time per the peer's (memcpy
// of the same bytes, "BM_Memcpy/1280/1024"): the median of the repetitions when repeated, else the
// one run.
class GrabRatioReporter : public benchmark::ConsoleReporter {
public:
    GrabRatioReporter(std::string peer, std::vector<std::string> sizes,
                      std::vector<std::string> grabs)
        : m_peer(std::move(peer)), m_sizes(std::move(sizes)), m_grabs(std::move(grabs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void printRatios() const;
    // The real time of a run by its whole name ("BM_RoundTrip", "BM_Memcpy/1280/1024"), 0 when it
    // was not measured.
    double realTime(const std::string& name) const;

private:
    std::string m_peer;
    std::vector<std::string> m_sizes;
    std::vector<std::string> m_grabs;
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_medians;
};

// Reads the benchmark flags and runs the registered benchmarks with the reporter (the console's
// own when null), OpenCV on one thread: 1 on an unknown argument, else 0.
int runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr);

} // namespace spw::bench

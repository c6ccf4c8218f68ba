// spinwright-demorun: watches Spinwright play the demo game on an X11 desktop that scripts/run
// has set up (Xvfb, a window manager, a browser on the demo page, Spinwright). It switches
// AutoPlay on with a real click on the program's button, records every click the server sees,
// follows the game through the browser's title, samples the program's CPU time and memory, keeps
// a screenshot of the desktop every few seconds, prints progress, and writes summary.txt and
// timeline.png.
//
//   spinwright-demorun --pid PID --out DIR [--minutes N] [--monitor-seconds S]
//                      [--shot-seconds S] [--play-speed N] [--until-all-screens]
//                      [--browser-start LEFT,TOP,WIDTH,HEIGHT] [--program-log FILE]
//
// --until-all-screens ends play as soon as the game has shown all ten screens (--minutes is then
// the most it waits); --browser-start is the browser window's inside (screen coordinates) before
// Spinwright started, for the summary's count of the game's rows and columns out of view then;
// --program-log is the file the program's standard error stream goes to, for the count of clicks
// its guard refused to send.
//
// Exit status: 0 when the program played (spins counted), every click landed in the game, its
// guard refused none and,
// with --until-all-screens, all ten screens were seen; 1 when not, or the run could not go on
// (the report is still written when it can be); 2 for bad arguments.

#include "platform/Files.h"
#include "platform/x11/ClickRecorder.h"
#include "platform/x11/X11Desktop.h"
#include "play/MouseInput.h"
#include "present/BuildInfo.h"
#include "resources/ResourceStore.h"
#include "resources/TemplatePack.h"
#include "tools/common/PngFile.h"
#include "tools/demorun/DemoReport.h"
#include "vision/Capture.h"
#include "vision/TemplateMatch.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <signal.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace spw::demo {
namespace {

namespace fs = std::filesystem;

// The AutoPlay button's pictures (idle, under the pointer, pressed) and, should none be seen, its
// centre in the skin, which fills the bottom of the program's window below the menu bar. And the
// portal's home icon on the game's page (its top-left corner).
constexpr int AutoPlayPictures[] = {150, 151, 152};
constexpr Point AutoPlayInSkin{118 + 99 / 2, 236 + 34 / 2};
constexpr int SkinBitmap = 156;
constexpr Point HomeIconOnPage{812, 30};
constexpr int HomeIconBitmap = 988;

volatile sig_atomic_t g_interrupted = 0;

struct Options {
    pid_t pid = 0;
    std::string out;
    double minutes = 2;
    double monitorSeconds = 5;
    double shotSeconds = 5;
    int playSpeed = 0;
    bool untilAllScreens = false;
    std::optional<Rect> browserStart;
    // The template pack the program was given, if any: its home icon finds the page.
    std::string bitmaps;
    std::string programLog;
};

// "LEFT,TOP,WIDTH,HEIGHT" with a positive width and height.
std::optional<Rect> parseRect(const char* text) {
    int left = 0, top = 0, width = 0, height = 0, used = 0;
    if (std::sscanf(text, "%d,%d,%d,%d%n", &left, &top, &width, &height, &used) != 4 ||
        text[used] != '\0' || width <= 0 || height <= 0 || width > 100000 || height > 100000 ||
        std::abs(left) > 100000 || std::abs(top) > 100000)
        return std::nullopt;
    return Rect{left, top, left + width, top + height};
}

bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= 0 && value < 1e7;
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--until-all-screens") {
            o.untilAllScreens = true;
            continue;
        }
        if (i + 1 >= argc)
            return std::nullopt;
        const char* v = argv[++i];
        double n = 0;
        if (a == "--out")
            o.out = v;
        else if (a == "--bitmaps" && *v != '\0')
            o.bitmaps = v;
        else if (a == "--program-log" && *v != '\0')
            o.programLog = v;
        else if (a == "--browser-start") {
            if (!(o.browserStart = parseRect(v)))
                return std::nullopt;
        } else if (!parseNumber(v, n))
            return std::nullopt;
        else if (a == "--pid")
            o.pid = static_cast<pid_t>(n);
        else if (a == "--minutes" && n > 0)
            o.minutes = n;
        else if (a == "--monitor-seconds")
            o.monitorSeconds = n;
        else if (a == "--shot-seconds" && n >= 1)
            o.shotSeconds = n;
        else if (a == "--play-speed")
            o.playSpeed = static_cast<int>(n);
        else
            return std::nullopt;
    }
    if (o.pid <= 0 || o.out.empty())
        return std::nullopt;
    return o;
}

std::optional<ProcessSample> readProcess(pid_t pid) {
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(statFile, stat))
        return std::nullopt;
    // The command name may hold spaces and parentheses; the fields follow the last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 3 && field == "Z")
            return std::nullopt; // ended, not yet reaped
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    ProcessSample sample;
    sample.cpuSeconds =
        static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            sample.rssKb = std::atoll(line.c_str() + 6);
    return sample;
}

// False, with the reason in `error`, when the file could not be written whole (a full disk, a
// folder that went away); an old report's file is then as it was.
bool writeFile(const fs::path& path, const void* data, std::size_t size, std::string& error) {
    return writeFileAtomically(path.string(), {static_cast<const std::uint8_t*>(data), size},
                               error);
}

std::string fixed1(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return text;
}

class Run {
public:
    Run(const Options& options, X11Desktop& x11, ClickRecorder& recorder)
        : m_options(options), m_x11(x11), m_recorder(recorder),
          m_begin(std::chrono::steady_clock::now()) {
        m_record.started = utcNow();
        m_record.playSpeed = options.playSpeed;
        m_record.browserStart = options.browserStart;
    }

    int go() {
        std::error_code ec;
        fs::create_directories(fs::path(m_options.out) / "screens", ec);
        if (ec) {
            std::fprintf(stderr, "demo run: cannot make %s: %s\n", m_options.out.c_str(),
                         ec.message().c_str());
            return 1;
        }
        const bool started = start();
        if (started)
            play();
        return finish(started);
    }

private:
    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_begin).count();
    }
    bool programRuns() const { return readProcess(m_options.pid).has_value(); }
    void problem(const std::string& text) {
        std::printf("demo run: %s\n", text.c_str());
        std::fflush(stdout);
        m_record.problems.push_back(text);
    }
    void say(const std::string& text) {
        std::printf("[%s] %s\n", clockText(now()).c_str(), text.c_str());
        std::fflush(stdout);
    }

    // The browser window showing the demo game (its title reads the game's state), or 0.
    WindowId findGame() {
        for (WindowId w : m_x11.topLevelWindows())
            if (parseGameTitle(m_x11.windowTitle(w)))
                return w;
        return 0;
    }
    WindowId findProgram() {
        for (WindowId w : m_x11.topLevelWindows())
            if (m_x11.windowTitle(w) == build::ProgramName && m_x11.isVisible(w))
                return w;
        return 0;
    }

    bool waitFor(const char* what, double seconds, const std::function<bool()>& done) {
        say(std::string("waiting for ") + what);
        const double until = now() + seconds;
        while (now() < until && !g_interrupted) {
            if (done())
                return true;
            if (!programRuns()) {
                problem(std::string("Spinwright ended while waiting for ") + what);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        if (!g_interrupted)
            problem(std::string("gave up waiting for ") + what);
        return false;
    }

    bool start() {
        // The process watched must be the program itself, not a shell or launcher around it.
        std::ifstream comm("/proc/" + std::to_string(m_options.pid) + "/comm");
        std::string name;
        if (std::getline(comm, name) && name != "spinwright")
            problem("process " + std::to_string(m_options.pid) + " is \"" + name +
                    "\", not spinwright: its CPU and memory figures are not the program's");
        if (!waitFor("the browser to show the demo game", 180,
                     [&] { return (m_game = findGame()); }))
            return false;
        if (!waitFor("Spinwright's window", 120, [&] { return (m_program = findProgram()); }))
            return false;
        // The program has found the game once the page is where it can see it; the page's own
        // origin comes from the portal's home icon.
        const bool pageSeen =
            waitFor("the game's page to show its home icon", 60, [&] { return measurePage(); });
        if (!pageSeen)
            problem("the page's origin is unknown: clicks are judged against the whole window");
        m_record.monitorStart = now();
        sampleProcess();
        // Only what was seen: the page in view, not whether Spinwright has found it.
        say(std::string(pageSeen ? "the game's page is in view" : "the game's page was not seen") +
            "; monitoring for " + std::to_string(static_cast<int>(m_options.monitorSeconds)) +
            " s with AutoPlay off");
        watchUntil(now() + m_options.monitorSeconds, "monitoring");
        if (g_interrupted || m_programEnded)
            return false;
        return switchAutoPlayOn();
    }

    // Clicks the AutoPlay button as a person would, and waits for the game to move. The button
    // turns into STOP once AutoPlay is on; a click the program did not take (the game not located
    // just then, say while its browser window is being fitted) leaves the button as it was, and a
    // person would click again.
    bool switchAutoPlayOn() {
        for (int attempt = 1; attempt <= 4 && !g_interrupted; ++attempt) {
            const Rect inside = m_recorder.insideRect(m_program);
            if (inside.width() <= 0) {
                problem("Spinwright's window is gone");
                return false;
            }
            const GameState before = m_last.value_or(GameState{});
            const std::optional<Point> seen = autoPlayPicture(inside);
            if (!seen)
                problem("the AutoPlay button was not seen in Spinwright's window; clicking where "
                        "the skin puts it");
            const Point target = seen ? *seen : autoPlayInSkin(inside);
            const std::size_t recorded = m_recorder.count();
            MoveMouseTo(target.x, target.y);
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            m_x11.sendMouseButton(MouseButton::Left, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            m_x11.sendMouseButton(MouseButton::Left, false);
            const double clicked = now();
            while (m_recorder.count() < recorded + 2 && now() < clicked + 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            m_own.push_back({recorded, m_recorder.count()});
            if (m_record.playStart == 0)
                m_record.playStart = clicked;
            say("clicked AutoPlay at (" + std::to_string(target.x) + ", " +
                std::to_string(target.y) + ")");
            bool switched = !seen;
            for (const double until = now() + 5;
                 !switched && now() < until && !g_interrupted && !m_programEnded;) {
                watchUntil(now() + 0.5, "starting");
                switched = !autoPlayPicture(m_recorder.insideRect(m_program)) ||
                           (m_last && !(*m_last == before));
            }
            if (g_interrupted || m_programEnded)
                return false;
            if (!switched) {
                problem("AutoPlay did not switch on within 5 s of the click (attempt " +
                        std::to_string(attempt) + ")");
                continue;
            }
            const double until = now() + 30;
            while (now() < until && !g_interrupted && !m_programEnded) {
                if (m_last && !(*m_last == before))
                    return true;
                watchUntil(now() + 0.5, "starting");
            }
            if (g_interrupted || m_programEnded)
                return false;
            problem("the game did not move within 30 s of the AutoPlay click (attempt " +
                    std::to_string(attempt) + ")");
        }
        return false;
    }

    // The centre of the AutoPlay button's picture (idle, under the pointer or pressed) in the
    // program's window, when one shows.
    std::optional<Point> autoPlayPicture(const Rect& inside) {
        Image grab;
        if (inside.width() <= 0 ||
            !m_x11.grabScreen({inside.left, inside.top, inside.right - 1, inside.bottom - 1}, grab))
            return std::nullopt;
        const ScopedMatchTolerance tolerance(8);
        for (int id : AutoPlayPictures) {
            Point centre{-1, -1};
            const Image* picture = ResourceStore::bitmap(id);
            if (picture != nullptr && MatchTemplatePartial(grab, *picture, 10, centre))
                return Point{inside.left + centre.x, inside.top + centre.y};
        }
        return std::nullopt;
    }

    Point autoPlayInSkin(const Rect& inside) {
        const Image* skin = ResourceStore::bitmap(SkinBitmap);
        const int skinTop = inside.bottom - (skin != nullptr ? skin->height() : 328);
        return {inside.left + AutoPlayInSkin.x, skinTop + AutoPlayInSkin.y};
    }

    void play() {
        say("AutoPlay is on; playing for " + clockText(m_options.minutes * 60) +
            (m_options.untilAllScreens ? " at most, until all ten screens were seen" : ""));
        const double until = m_record.playStart + m_options.minutes * 60;
        watchUntil(until, "playing");
        if (g_interrupted)
            problem("interrupted before the end of play");
        else if (m_options.untilAllScreens && allScreensSeen())
            say("all ten screens seen");
    }

    bool allScreensSeen() const {
        bool seen[11] = {};
        int count = 0;
        for (const StateSample& s : m_record.states)
            if (!seen[s.state.screen]) {
                seen[s.state.screen] = true;
                ++count;
            }
        return count == 10;
    }

    // The page's origin measured from the home icon in a grab of the browser window, kept as an
    // offset from the window's inside so that a click's window rectangle gives the page then.
    bool measurePage() {
        const Image* icon = ResourceStore::bitmap(HomeIconBitmap);
        const Rect inside = m_recorder.insideRect(m_game);
        if (icon == nullptr || inside.width() <= 0)
            return false;
        Image grab;
        if (!m_x11.grabScreen({inside.left, inside.top, inside.right - 1, inside.bottom - 1}, grab))
            return false;
        Point centre{-1, -1};
        const ScopedMatchTolerance tolerance(25);
        if (!MatchTemplatePartial(grab, *icon, 15, centre))
            return false;
        m_pageOffset = Point{centre.x - icon->width() / 2 - HomeIconOnPage.x,
                             centre.y - icon->height() / 2 - HomeIconOnPage.y};
        return true;
    }

    void sampleProcess() {
        if (auto sample = readProcess(m_options.pid)) {
            sample->seconds = now();
            m_record.process.push_back(*sample);
        }
    }

    void readTitle() {
        const std::optional<GameState> state = parseGameTitle(m_x11.windowTitle(m_game));
        if (state && (!m_last || !(*state == *m_last))) {
            m_record.states.push_back({now(), *state});
            m_last = state;
        }
    }

    void takeScreenshot() {
        Image shot;
        const Size screen = m_x11.screenSize();
        if (!m_x11.grabScreen({0, 0, screen.width - 1, screen.height - 1}, shot))
            return;
        const std::vector<std::uint8_t> png = encodePng(shot);
        const long t = std::lround(now());
        char name[64];
        std::snprintf(name, sizeof name, "%04d-%ldm%02lds.png", m_record.screenshots + 1, t / 60,
                      t % 60);
        std::string error;
        if (writeFile(fs::path(m_options.out) / "screens" / name, png.data(), png.size(), error))
            ++m_record.screenshots;
        else if (!m_screenshotFailed) {
            m_screenshotFailed = true;
            problem(error);
        }
    }

    // Turns the recorder's new presses and releases into clicks, judged against the page as it
    // was at that moment: a click counts as in the game when it landed on the browser window,
    // below and right of the page's origin.
    void takeClicks() {
        const std::vector<RecordedClick> recorded = m_recorder.clicks();
        for (; m_seen < recorded.size(); ++m_seen) {
            const RecordedClick& r = recorded[m_seen];
            Rect page = r.windowRect;
            if (m_pageOffset) {
                page.left += m_pageOffset->x;
                page.top += m_pageOffset->y;
            }
            const bool inGame = clickLandedIn(r, m_game, page);
            bool own = false;
            for (const auto& [from, until] : m_own)
                own = own || (m_seen >= from && m_seen < until);
            if (r.press) {
                ClickEvent c;
                c.seconds = now();
                c.point = r.root;
                c.button = r.button;
                c.own = own;
                c.outside = !own && !inGame;
                c.where = r.window == 0 ? "the bare desktop" : "\"" + r.windowTitle + "\"";
                m_record.clicks.push_back(c);
                m_open[r.button % 8] = m_record.clicks.size();
            } else if (!own && !inGame && m_open[r.button % 8] > 0) {
                // Pressed in the game and released outside it: a drag off the page.
                m_record.clicks[m_open[r.button % 8] - 1].outside = true;
            }
        }
    }

    void progress(const char* phase) {
        std::string line = phase;
        if (m_last)
            line += "  screen " + std::to_string(m_last->screen) + "  coins " +
                    std::to_string(m_last->coins) + "  bet " + std::to_string(m_last->bet) +
                    "  spins " + std::to_string(m_last->spins);
        int clicks = 0, outside = 0;
        for (const ClickEvent& c : m_record.clicks) {
            clicks += c.own ? 0 : 1;
            outside += c.outside ? 1 : 0;
        }
        line += "  clicks " + std::to_string(clicks) + "  outside " + std::to_string(outside);
        // CPU over the last ten seconds or so: one-second samples are too coarse for a percentage.
        if (m_record.process.size() >= 2) {
            const std::size_t back = std::min<std::size_t>(m_record.process.size() - 1, 10);
            const ProcessSample& a = m_record.process[m_record.process.size() - 1 - back];
            const ProcessSample& b = m_record.process.back();
            if (b.seconds > a.seconds)
                line += "  cpu " +
                        fixed1((b.cpuSeconds - a.cpuSeconds) / (b.seconds - a.seconds) * 100) +
                        "%  rss " + std::to_string(b.rssKb / 1024) + " MB";
        }
        say(line);
    }

    void watchUntil(double until, const char* phase) {
        while (!g_interrupted && !m_programEnded) {
            const double t = now();
            readTitle();
            takeClicks();
            if (t >= m_nextSample) {
                sampleProcess();
                m_nextSample = t + 1;
            }
            if (t >= m_nextShot) {
                takeScreenshot();
                // The page moves when the program fits the browser window to the game.
                measurePage();
                m_nextShot = t + m_options.shotSeconds;
            }
            if (t >= m_nextProgress) {
                progress(phase);
                m_nextProgress = t + 10;
            }
            if (t >= until)
                return;
            if (m_options.untilAllScreens && m_record.playStart > 0 && allScreensSeen())
                return;
            if (!programRuns()) {
                problem("Spinwright ended during the run");
                m_programEnded = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    int finish(bool played) {
        if (played || m_record.playStart > 0) {
            readTitle();
            takeClicks();
        }
        m_record.end = now();
        sampleProcess();
        m_record.pageOffset = m_pageOffset;
        if (m_game != 0)
            recordBrowserEnd();
        m_record.screen = m_x11.screenSize();
        if (!m_options.programLog.empty()) {
            std::ifstream log(m_options.programLog);
            if (log)
                m_record.refusedClicks = countRefusedClicks(log);
            else
                problem("the program's log " + m_options.programLog + " cannot be read");
        }
        if (m_record.playStart == 0)
            m_record.playStart = m_record.end;
        if (m_record.monitorStart == 0)
            m_record.monitorStart = m_record.playStart;
        const Summary summary = summarise(m_record);
        const std::string text = summaryText(m_record, summary);
        const fs::path out(m_options.out);
        const std::vector<std::uint8_t> png = encodePng(drawTimeline(m_record, summary));
        std::printf("\n%s\n", text.c_str());
        std::string error;
        if (!writeFile(out / "summary.txt", text.data(), text.size(), error) ||
            !writeFile(out / "timeline.png", png.data(), png.size(), error)) {
            std::fprintf(stderr, "demo run: %s\n", error.c_str());
            return 1;
        }
        std::printf("demo run: summary, timeline and %d screenshots in %s\n", m_record.screenshots,
                    fs::absolute(out).c_str());
        if (g_interrupted) {
            std::printf("demo run: interrupted\n");
            return 130;
        }
        if (!played || summary.spins == 0) {
            std::printf("demo run: Spinwright did not play a spin\n");
            return 1;
        }
        if (summary.clicksOutside > 0) {
            std::printf("demo run: %d clicks landed outside the game\n", summary.clicksOutside);
            return 1;
        }
        if (m_record.refusedClicks.value_or(0) > 0) {
            std::printf("demo run: the program's click guard refused %d clicks\n",
                        *m_record.refusedClicks);
            return 1;
        }
        if (m_options.untilAllScreens && summary.screens.size() < 10) {
            std::printf("demo run: only %zu of the ten screens were seen\n",
                        summary.screens.size());
            return 1;
        }
        return 0;
    }

    // The browser window's inside at the end, less any shadow it draws around itself (Chromium
    // under a compositing window manager): the part that shows lies within its outer rectangle.
    // The same shadow comes off the inside measured at the start, and the page's origin is kept
    // from the corner of what shows.
    void recordBrowserEnd() {
        const Rect inside = m_recorder.insideRect(m_game);
        const Rect outer = m_x11.windowRect(m_game);
        const Rect shown{std::max(inside.left, outer.left), std::max(inside.top, outer.top),
                         std::min(inside.right, outer.right),
                         std::min(inside.bottom, outer.bottom)};
        if (inside.width() <= 0 || shown.width() <= 0 || shown.height() <= 0)
            return;
        m_record.browserEnd = shown;
        const int left = shown.left - inside.left, top = shown.top - inside.top;
        const int right = inside.right - shown.right, bottom = inside.bottom - shown.bottom;
        if (m_record.browserStart) {
            Rect& start = *m_record.browserStart;
            start = {start.left + left, start.top + top, start.right - right,
                     start.bottom - bottom};
        }
        if (m_record.pageOffset)
            m_record.pageOffset =
                Point{m_record.pageOffset->x - left, m_record.pageOffset->y - top};
    }

    Options m_options;
    X11Desktop& m_x11;
    ClickRecorder& m_recorder;
    std::chrono::steady_clock::time_point m_begin;
    RunRecord m_record;
    WindowId m_game = 0;
    WindowId m_program = 0;
    std::optional<Point> m_pageOffset;
    std::optional<GameState> m_last;
    std::size_t m_seen = 0;
    // The recorder's indices of the run's own AutoPlay clicks, [from, until).
    std::vector<std::pair<std::size_t, std::size_t>> m_own;
    std::size_t m_open[8] = {};
    bool m_screenshotFailed = false;
    bool m_programEnded = false;
    double m_nextSample = 0;
    double m_nextShot = 0;
    double m_nextProgress = 0;
};

} // namespace
} // namespace spw::demo

int main(int argc, char** argv) {
    using namespace spw;
    const auto options = demo::parseOptions(argc, argv);
    if (!options) {
        std::fputs(
            "usage: spinwright-demorun --pid PID --out DIR [--minutes N] "
            "[--monitor-seconds S] [--shot-seconds S] [--play-speed N] "
            "[--until-all-screens] [--browser-start LEFT,TOP,WIDTH,HEIGHT] [--program-log FILE] "
            "[--bitmaps DIR]\n",
            stderr);
        return 2;
    }
    // The game drawn differently: the same pack the program was given finds the page's home icon.
    if (!options->bitmaps.empty()) {
        const PackReport pack = useTemplatePack(options->bitmaps);
        if (!pack.accepted()) {
            for (const std::string& line : pack.lines())
                std::fprintf(stderr, "demo run: %s\n", line.c_str());
            return 2;
        }
    }
    struct sigaction action {};
    action.sa_handler = [](int) { demo::g_interrupted = 1; };
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    std::string error;
    const auto x11 = openX11Desktop(nullptr, error);
    if (!x11) {
        std::fprintf(stderr, "demo run: %s\n", error.c_str());
        return 1;
    }
    setDesktop(x11.get());
    const auto recorder = ClickRecorder::start(nullptr, error);
    if (!recorder) {
        std::fprintf(stderr, "demo run: cannot record clicks: %s\n", error.c_str());
        return 1;
    }
    demo::Run run(*options, *x11, *recorder);
    const int status = run.go();
    setDesktop(nullptr);
    return status;
}

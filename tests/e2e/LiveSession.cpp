#include "tests/e2e/LiveSession.h"

#include "app/SupportLibrary.h"
#include "app/X11WindowClass.h"
#include "game/PlayStateMachine.h"
#include "locate/WindowDiscovery.h"
#include "present/LivePlayCore.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace spw::test {

namespace {

using namespace std::chrono_literals;

LiveDesktop* liveDesktop = nullptr;

constexpr const char* GameTitlePrefix = "Demo Slots | screen";

// Pixels of the hint marker's red inside in the picture.
int markerPixels(const Image& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Pixel p = picture.pixel(x, y);
            if (std::abs(pixelRed(p) - 230) <= 12 && std::abs(pixelGreen(p) - 24) <= 12 &&
                std::abs(pixelBlue(p) - 24) <= 12)
                ++count;
        }
    return count;
}

// Where the browser and the program sit: the program at the left, the browser beside it.
constexpr Point BrowserPosition{260, 20};
constexpr Size BrowserSize{900, 720};
constexpr int ProgramLeft = 10;
constexpr int ProgramTop = 20;

} // namespace

GameTitle parseGameTitle(const std::string& title) {
    GameTitle t;
    GameTitle read;
    if (std::sscanf(title.c_str(),
                    "Demo Slots | screen %d | coins %d | bet %d | tokens %d | spins %d",
                    &read.screen, &read.coins, &read.bet, &read.tokens, &read.spins) == 5)
        t = read;
    return t;
}

LiveSession::LiveSession() {
    setRankImageFile(""); // the rank picture of a run stays in memory
}

LiveSession::~LiveSession() {
    if (m_buttonHeld)
        release();
    if (m_window) {
        m_window->close();
        pumpFor(200ms);
        m_window.reset();
    }
    if (liveDesktop != nullptr)
        liveDesktop->closeBrowser();
    useDefaultRankImageFile();
}

X11Desktop& LiveSession::x11() {
    return liveDesktop->desktop();
}

::testing::AssertionResult LiveSession::openGame(const std::string& query) {
    if (liveDesktop == nullptr)
        return ::testing::AssertionFailure() << "no desktop";
    if (!liveDesktop->openPage(LiveDesktop::demoPage(query)))
        return ::testing::AssertionFailure() << "Chromium did not start\n"
                                             << liveDesktop->browserLog();
    auto shown = waitFor(
        [&] {
            const WindowId w = gameWindow();
            return w != 0 && x11().isVisible(w);
        },
        120s, "Chromium to show the demo game");
    if (!shown)
        return shown << "\nChromium's log:\n" << liveDesktop->browserLog();
    // The first frames after the title changed may still be on their way to the screen.
    pumpFor(500ms);
    return ::testing::AssertionSuccess();
}

bool LiveSession::startBrowser(const std::string& url) {
    return liveDesktop != nullptr && liveDesktop->openPage(url);
}

void LiveSession::setBrowserFlags(std::vector<std::string> flags) {
    if (liveDesktop != nullptr)
        liveDesktop->setBrowserFlags(std::move(flags));
}

bool LiveSession::openWindow(const std::string& url) {
    return liveDesktop != nullptr && liveDesktop->openWindow(url);
}

WindowId LiveSession::waitForWindow(const std::string& text, std::chrono::milliseconds timeout) {
    return liveDesktop == nullptr ? 0 : liveDesktop->waitForTitle(text, timeout);
}

void LiveSession::setBrowserDeviceScale(double scale) {
    if (liveDesktop != nullptr)
        liveDesktop->setBrowserDeviceScale(scale);
}

::testing::AssertionResult LiveSession::closeGame() {
    liveDesktop->closeBrowser();
    return waitFor([&] { return gameWindow() == 0; }, 20s, "the game's window to go");
}

::testing::AssertionResult LiveSession::startProgram(const std::string& settingsText) {
    const std::string path = m_folder.file("settings.ini");
    {
        std::ofstream out(path);
        out << settingsText;
        if (!out)
            return ::testing::AssertionFailure() << "cannot write " << path;
    }
    MainWindowOptions options;
    options.settingsPath = path;
    options.useTray = false;
    m_window =
        std::make_unique<CBaseTemplateDlg>(std::make_unique<LivePlayCore>(), nullptr, options);
    m_window->OnInitDialog();
    m_window->move(ProgramLeft, ProgramTop);
    m_window->show();
    return waitFor([&] { return x11().isVisible(mainWindowHandle()); }, 20s,
                   "the program's window to show");
}

int LiveSession::mostHintMarkerPixels(std::chrono::milliseconds time) {
    const QWidget& panel = window().display();
    const QPoint topLeft = panel.mapToGlobal(QPoint(0, 0));
    const Rect panelRect{topLeft.x(), topLeft.y(), topLeft.x() + panel.width() - 1,
                         topLeft.y() + panel.height() - 1};
    int most = 0;
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        Image grab;
        x11().grabScreen(panelRect, grab);
        most = std::max(most, markerPixels(grab));
        pumpFor(25ms);
    }
    return most;
}

::testing::AssertionResult LiveSession::startMonitoring(const std::string& query,
                                                        const std::string& settingsText) {
    if (auto opened = openGame(query); !opened)
        return opened;
    if (auto started = startProgram(settingsText); !started)
        return started;
    return waitForStatus("Monitoring game...", 40s);
}

::testing::AssertionResult LiveSession::switchAutoPlay(bool on) {
    clickAutoPlay();
    return waitFor([&] { return m_window->autoPlayOn() == on; }, 5s,
                   on ? "AutoPlay to switch on" : "AutoPlay to switch off");
}

WindowId LiveSession::gameWindow() {
    for (WindowId w : x11().topLevelWindows())
        if (x11().windowTitle(w).rfind(GameTitlePrefix, 0) == 0)
            return w;
    return 0;
}

GameTitle LiveSession::title() {
    const WindowId w = gameWindow();
    return w != 0 ? parseGameTitle(x11().windowTitle(w)) : GameTitle{};
}

std::string LiveSession::describe() {
    std::ostringstream out;
    const WindowId w = gameWindow();
    out << "game title: \"" << (w != 0 ? x11().windowTitle(w) : std::string("(no game window)"))
        << "\"";
    if (m_window)
        out << ", status: \"" << m_window->slotText(0).toStdString() << "\", AutoPlay "
            << (m_window->autoPlayOn() ? "on" : "off") << ", actions "
            << m_window->display().actionString();
    return out.str();
}

::testing::AssertionResult LiveSession::waitFor(const std::function<bool()>& done,
                                                std::chrono::milliseconds timeout,
                                                const std::string& what) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return ::testing::AssertionFailure()
                   << "waited " << timeout.count() << " ms for " << what << "; " << describe();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(10ms);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult LiveSession::waitForStatus(const std::string& status,
                                                      std::chrono::milliseconds timeout) {
    return waitFor([&] { return m_window && m_window->slotText(0).toStdString() == status; },
                   timeout, "the status \"" + status + "\"");
}

void LiveSession::pumpFor(std::chrono::milliseconds time) {
    waitFor([] { return false; }, time, "");
}

Image LiveSession::grabPage() {
    Image picture;
    const WindowId w = gameWindow();
    if (w == 0)
        return picture;
    const Rect r = x11().windowRect(w);
    // Below the browser's toolbar, inside the game's 848 x 600 area at the page's top left.
    x11().grabScreen({r.left + 20, r.top + 150, r.left + 700, r.top + 550}, picture);
    return picture;
}

void LiveSession::pressWithControl(Key key) {
    x11().bringToFront(gameWindow());
    pumpFor(500ms);
    x11().sendKey(Key::Control, true);
    x11().sendKey(key, true);
    x11().sendKey(key, false);
    x11().sendKey(Key::Control, false);
    pumpFor(200ms);
}

namespace {
Point centreOf(const QWidget& widget) {
    const QPoint p = widget.mapToGlobal(widget.rect().center());
    return {p.x(), p.y()};
}
} // namespace

Point LiveSession::autoPlayButtonCentre() {
    return centreOf(m_window->autoPlayButton());
}

Point LiveSession::showHintButtonCentre() {
    return centreOf(m_window->showHintButton());
}

void LiveSession::pressAt(Point screen) {
    x11().setCursorPos(screen);
    pumpFor(150ms);
    x11().sendMouseButton(MouseButton::Left, true);
    m_buttonHeld = true;
    pumpFor(50ms);
}

void LiveSession::release() {
    x11().sendMouseButton(MouseButton::Left, false);
    m_buttonHeld = false;
    pumpFor(150ms);
}

void LiveSession::clickAt(Point screen) {
    pressAt(screen);
    pumpFor(100ms);
    release();
}

int runWithLiveDesktop(int argc, char** argv, const std::function<int()>& run) {
    LiveDesktop::Options options;
    options.browserPosition = BrowserPosition;
    options.browserSize = BrowserSize;
    return runWithLiveDesktop(argc, argv, run, options);
}

int runWithLiveDesktop(int argc, char** argv, const std::function<int()>& run,
                       const LiveDesktop::Options& options) {
    LiveDesktop live(options);
    if (!live.ready()) {
        std::fprintf(stderr, "no desktop for the end-to-end tests: %s\n", live.error().c_str());
        return 1;
    }
    // The window goes on the same display that the X11 layer watches.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    liveDesktop = &live;
    live.desktop().setPumpHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    setWindowClassSetter(setX11WindowClass);
    const int status = run();
    setWindowClassSetter({});
    liveDesktop = nullptr;
    return status;
}

} // namespace spw::test

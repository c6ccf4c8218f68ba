// The program's window on a real desktop (scripts/with-desktop: Xvfb and openbox) beside Chromium
// showing the demo game: it finds the game, monitors it, shows a hint and plays. The pictures it
// takes are saved in $SPW_SCREENSHOT_DIR when that is set; the README's come from
//
//   SPW_SCREENSHOT_DIR=$PWD/docs scripts/with-desktop build/tests/app/test_window_desktop

#include <gtest/gtest.h>

#include "app/CBaseTemplateDlg.h"
#include "app/SupportLibrary.h"
#include "app/X11WindowClass.h"
#include "game/PlayStateMachine.h"
#include "locate/WindowDiscovery.h"
#include "platform/x11/X11Desktop.h"
#include "present/LivePlayCore.h"
#include "settings/Settings.h"
#include "skin/QtImage.h"
#include "tests/platform/x11/DesktopUnderTest.h"
#include "tests/support/Chromium.h"
#include "tests/support/ScratchFolder.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace spw::test {
namespace {

using namespace std::chrono_literals;

// Runs the window's event loop until `done` or the time is up.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(5ms);
    }
    return true;
}
void pumpFor(std::chrono::milliseconds time) {
    pumpUntil([] { return false; }, time);
}

std::string demoPage() {
    const std::filesystem::path page =
        std::filesystem::path(SPW_SOURCE_DIR) / "demo" / "game" / "index.html";
    return std::filesystem::exists(page) ? page.string() : std::string();
}

// What the desktop shows of a rectangle, as the program grabs it.
QImage screenPicture(const Rect& rect) {
    Image grab;
    desktop().grabScreen({rect.left, rect.top, rect.right - 1, rect.bottom - 1}, grab);
    return toQImage(grab);
}

void keep(const QImage& picture, const char* name) {
    if (const char* folder = std::getenv("SPW_SCREENSHOT_DIR"); folder && *folder)
        picture.save(QString::fromUtf8(folder) + "/" + name);
}

TEST(WindowOnDesktop, FindsTheDemoGameShowsAHintAndPlays) {
    const std::string page = demoPage();
    ASSERT_FALSE(page.empty()) << "the demo game (demo/game/index.html) is missing";
    std::unique_ptr<X11Desktop> x11;
    ASSERT_TRUE(openDesktopUnderTest(x11));
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "test_window_desktop";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    x11->setPumpHook([] { QCoreApplication::processEvents(); });
    setWindowClassSetter(setX11WindowClass);

    ScratchFolder folder;
    setRankImageFile(""); // the rank picture of this run stays in memory
    Chromium browser(folder.path(), {.x = 260, .y = 20, .width = 900, .height = 720});
    ASSERT_TRUE(browser.openPage("file://" + page));
    WindowId game = 0;
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (WindowId w : x11->topLevelWindows())
                if (x11->windowTitle(w).rfind("Demo Slots", 0) == 0 && x11->isVisible(w))
                    game = w;
            return game != 0;
        },
        120s))
        << "Chromium did not show the demo game";

    MainWindowOptions options;
    options.settingsPath = folder.file("Corvell.ini");
    CBaseTemplateDlg window(std::make_unique<LivePlayCore>(), nullptr, options);
    window.OnInitDialog();
    window.move(10, 20);
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return x11->isVisible(mainWindowHandle()); }, 20s));
    EXPECT_EQ(x11->windowTitle(mainWindowHandle()).rfind("Spinwright 1.1", 0), 0u);
    EXPECT_EQ(CandidateVerdict(mainWindowHandle()), "own window");

    // It finds the game and shows the hint of the first screen: the entrance's ENTER button.
    ASSERT_TRUE(pumpUntil([&] { return window.slotText(0) == "Monitoring game..."; }, 90s))
        << "status: " << window.slotText(0).toStdString();
    ASSERT_TRUE(pumpUntil(
        [&] { return window.display().actionString().find('X') != std::string::npos; }, 30s));
    pumpFor(1500ms);
    const Rect outer = x11->windowRect(mainWindowHandle());
    const QImage expanded = screenPicture(outer);
    keep(expanded, "window-expanded.png");
    // What the desktop shows is the window's own client area: skin, panel and texts.
    const QImage client = window.renderClient();
    const QPoint clientOnScreen = window.client()->mapToGlobal(QPoint(0, 0));
    const QImage shownClient = screenPicture({clientOnScreen.x(), clientOnScreen.y(),
                                              clientOnScreen.x() + 227, clientOnScreen.y() + 40});
    EXPECT_EQ(shownClient.pixel(3, 3), client.pixel(3, 3));
    const Rect game0 = x11->windowRect(game);
    keep(screenPicture({0, 0, std::max(outer.right, game0.right) + 10,
                        std::max(outer.bottom, game0.bottom) + 10}),
         "desktop-monitoring.png");

    // Collapsed: 232 pixels shorter, the button rows and the status strip.
    window.onCollapseExpand();
    ASSERT_TRUE(pumpUntil(
        [&] {
            return x11->windowRect(mainWindowHandle()).height() == outer.height() - COLLAPSE_DELTA;
        },
        10s));
    pumpFor(500ms);
    keep(screenPicture(x11->windowRect(mainWindowHandle())), "window-collapsed.png");
    window.onCollapseExpand();
    ASSERT_TRUE(pumpUntil(
        [&] { return x11->windowRect(mainWindowHandle()).height() == outer.height(); }, 10s));

    // AutoPlay: it plays; the game's title tells its screen, coins and spins.
    const std::string before = x11->windowTitle(game);
    settings().playSpeed = 3;
    window.toggleAutoPlay();
    ASSERT_TRUE(window.autoPlayOn());
    EXPECT_TRUE(pumpUntil([&] { return x11->windowTitle(game) != before; }, 60s))
        << "the game did not change: " << before;
    ASSERT_TRUE(pumpUntil([&] { return window.slotText(0) == "Playing..."; }, 10s));
    // The picture is taken once the panel shows what the play does on the game's next screen.
    const std::string firstScreen = window.display().actionString();
    pumpUntil(
        [&] {
            const std::string& actions = window.display().actionString();
            return actions != firstScreen && actions.find('X') <= LastSpotAction;
        },
        30s);
    // A few spins later the statistics have counted them from the coins the game shows.
    EXPECT_TRUE(pumpUntil([&] { return window.statistics().spinCount() >= 2; }, 90s))
        << window.slotText(2).toStdString() << ", " << window.slotText(4).toStdString();
    pumpFor(300ms);
    keep(screenPicture(x11->windowRect(mainWindowHandle())), "window-autoplay.png");
    const Rect playing = x11->windowRect(game);
    keep(screenPicture({0, 0, std::max(outer.right, playing.right) + 10,
                        std::max(outer.bottom, playing.bottom) + 10}),
         "desktop-autoplay.png");
    window.toggleAutoPlay();
    EXPECT_FALSE(window.autoPlayOn());

    // The bug-report window carries its own class, under which other programs find it.
    {
        BugReportDialog report("hlpmenu", folder.path(), &window);
        report.show();
        EXPECT_TRUE(pumpUntil(
            [&] { return x11->findTopLevelWindow(BugReportClass, BugReportTitle) != 0; }, 10s));
    }

    window.close();
    setWindowClassSetter({});
    useDefaultRankImageFile();
    setDesktop(nullptr);
}

} // namespace
} // namespace spw::test

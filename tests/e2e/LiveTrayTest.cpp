// The program itself (its own binary) in the tray of the xfce desktop, whose panel is a
// StatusNotifierItem host: minimised during automatic play it hides there and plays on, a double
// click on its icon in the panel brings the window back, and the panel's menu for the icon ends it
// with exit status 0.

#include "tests/e2e/LiveDesktop.h"
#include "tests/e2e/ProgramWindow.h"

#include "tests/platform/x11/TestClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>

namespace spw::test {
namespace {

using namespace std::chrono_literals;

// The status notifier items the panel's host holds, as the session bus's watcher lists them.
std::string registeredItems(const ScratchFolder& folder) {
    const std::string log = folder.file("watcher.log");
    std::filesystem::remove(log);
    ChildProcess::run(
        {"dbus-send", "--session", "--print-reply", "--dest=org.kde.StatusNotifierWatcher",
         "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
         "string:org.kde.StatusNotifierWatcher", "string:RegisteredStatusNotifierItems"},
        log);
    return ScratchFolder::read(log);
}

class LiveTray : public ::testing::Test {
protected:
    static LiveDesktop::Options xfce() {
        LiveDesktop::Options options;
        options.windowManager = TestDesktop::WindowManager::Xfce;
        // Room for the shadow Chromium draws around its window under a compositing window manager.
        options.browserSize = {900, 800};
        return options;
    }

    // The xfce panel's window: the dock at the bottom of the screen that holds the notification
    // area alone.
    WindowId panel() {
        for (WindowId w : live.desktop().topLevelWindows())
            if (live.desktop().windowClass(w) == "Xfce4-panel" &&
                live.desktop().windowType(w) == WindowType::Dock)
                return w;
        return 0;
    }

    void clickAt(Point at, MouseButton button, int clicks) {
        X11Desktop& d = live.desktop();
        d.setCursorPos(at);
        std::this_thread::sleep_for(200ms);
        for (int i = 0; i < clicks; ++i) {
            d.sendMouseButton(button, true);
            std::this_thread::sleep_for(30ms);
            d.sendMouseButton(button, false);
            std::this_thread::sleep_for(80ms);
        }
    }

    LiveDesktop live{xfce()};
    ScratchFolder folder;
};

TEST_F(LiveTray, HiddenDuringPlayItPlaysOnAndComesBackFromThePanel) {
    ASSERT_TRUE(live.ready()) << live.error();
    ASSERT_TRUE(live.openPage(LiveDesktop::demoPage("screen=7&coins=200000&seed=3")));
    const WindowId game = live.waitForTitle("Demo Slots | screen 7 |");
    ASSERT_NE(game, 0u) << live.browserLog();
    X11Desktop& d = live.desktop();
    const WindowId bar = panel();
    ASSERT_NE(bar, 0u) << "no xfce panel on the desktop";
    // The panel shrinks to what it holds: its width says whether the icon is in it.
    const int emptyWidth = d.windowRect(bar).width();
    ASSERT_EQ(registeredItems(folder).find("StatusNotifierItem"), std::string::npos);

    const std::string program = folder.file("spinwright");
    std::filesystem::copy_file(SPW_PROGRAM, program);
    std::ofstream(folder.file("Corvell.ini"))
        << "[SPEED]\nPlaySpeed:=1\n[GENERAL]\nAlwaysOnTop:=0\nMinimizeToTray:=1\n";
    ChildProcess spinwright = ChildProcess::start({program}, folder.file("output.log"),
                                                  {{"XDG_CONFIG_HOME", folder.file("config")}});
    ASSERT_TRUE(spinwright.started());
    const auto output = [&] { return ScratchFolder::read(folder.file("output.log")); };

    TestClient client(live.display().c_str());
    ASSERT_TRUE(client.ok());
    const WindowId window = live.waitForTitle("Spinwright 1.1", 30s);
    ASSERT_NE(window, 0u) << output();
    // Time to locate the game, then a click on AutoPlay.
    std::this_thread::sleep_for(6s);
    const auto clickAutoPlay = [&] {
        clickAt(autoPlayButtonCentre(client.insideRect(static_cast<Window>(window))),
                MouseButton::Left, 1);
    };
    clickAutoPlay();
    const std::string before = d.windowTitle(game);
    ASSERT_TRUE(waitUntil([&] { return d.windowTitle(game) != before; }, 60s))
        << "the program did not play: " << before << "\n"
        << output();

    // Minimised: the window goes, its icon comes into the panel as a status notifier item. The
    // panel grows and centres itself again in steps: the icon is where it ends up.
    const auto hideInTray = [&] {
        client.iconify(static_cast<Window>(window));
        Rect last;
        int steady = 0;
        return waitUntil(
            [&] {
                const Rect now = d.windowRect(bar);
                steady = now == last ? steady + 1 : 0;
                last = now;
                return !d.isVisible(window) && now.width() > emptyWidth && steady >= 50;
            },
            15s);
    };
    ASSERT_TRUE(hideInTray()) << "visible " << d.isVisible(window) << ", panel "
                              << d.windowRect(bar).width() << " px wide\n"
                              << output();
    EXPECT_NE(registeredItems(folder).find("StatusNotifierItem"), std::string::npos)
        << registeredItems(folder);
    // It plays on while hidden.
    const std::string hidden = d.windowTitle(game);
    ASSERT_TRUE(waitUntil([&] { return d.windowTitle(game) != hidden; }, 60s))
        << "no play while hidden: " << hidden << "\n"
        << output();
    ASSERT_TRUE(spinwright.running()) << output();

    // A double click on the icon brings the window back, and the icon leaves the panel.
    const auto icon = [&] {
        const Rect r = d.windowRect(bar);
        return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    clickAt(icon(), MouseButton::Left, 2);
    ASSERT_TRUE(waitUntil(
        [&] { return d.isVisible(window) && d.windowRect(bar).width() == emptyWidth; }, 10s))
        << output();

    // Hidden again with automatic play off (its clicks in the game would close the menu), the
    // panel's menu for the icon (Restore, Options, Exit) ends the program.
    std::this_thread::sleep_for(1s);
    clickAutoPlay();
    ASSERT_TRUE(hideInTray()) << output();
    // The panel shows the menu above the icon once it has read it from the program over D-Bus.
    const Point at = icon();
    const Rect above{at.x - 200, at.y - 200, at.x + 200, at.y - 20};
    const auto aboveIcon = [&] {
        Image picture;
        d.grabScreen(above, picture);
        return picture;
    };
    const Image withoutMenu = aboveIcon();
    clickAt(at, MouseButton::Right, 1);
    ASSERT_TRUE(waitUntil([&] { return !(aboveIcon() == withoutMenu); }, 10s))
        << "no menu over the icon\n"
        << output();
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(ChildProcess::run({"xdotool", "key", "--delay", "150", "Up", "Return"},
                                folder.file("xdotool.log")),
              0);
    const auto status = spinwright.waitForEnd(10s);
    ASSERT_TRUE(status.has_value()) << "still running after Exit\n" << output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << output();
    EXPECT_TRUE(waitUntil([&] { return d.windowRect(bar).width() == emptyWidth; }, 5s));
}

} // namespace
} // namespace spw::test

// The program itself (its own binary) playing the demo game on a desktop of the test's own, ended
// by SIGTERM in the middle of automatic play: it ends within a second as closing its window does,
// with the rank picture written and no mouse button left held.

#include "tests/e2e/LiveDesktop.h"
#include "tests/e2e/ProgramWindow.h"

#include "platform/BmpFile.h"
#include "tests/platform/x11/TestClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace spw::test {
namespace {

using namespace std::chrono_literals;

TEST(ProgramSignal, SigtermDuringAutomaticPlayEndsItCleanly) {
    LiveDesktop live;
    ASSERT_TRUE(live.ready()) << live.error();
    ASSERT_TRUE(live.openPage(LiveDesktop::demoPage("screen=7&coins=200000&seed=3")));
    const WindowId game = live.waitForTitle("Demo Slots | screen 7 |");
    ASSERT_NE(game, 0u) << live.browserLog();

    // The program in a folder of its own, with its settings and an earlier run's rank picture.
    ScratchFolder folder;
    const std::string program = folder.file("spinwright");
    std::filesystem::copy_file(SPW_PROGRAM, program);
    std::ofstream(folder.file("Corvell.ini"))
        << "[SPEED]\nPlaySpeed:=1\n[GENERAL]\nAlwaysOnTop:=0\n";
    const Image rank = Image::trueColour(62, 16, 0x303030);
    ASSERT_TRUE(writeBmpFile(rank, folder.file("rank.bmp")));
    const struct timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.file("rank.bmp").c_str(), old, 0), 0);

    ChildProcess spinwright = ChildProcess::start({program}, folder.file("output.log"),
                                                  {{"XDG_CONFIG_HOME", folder.file("config")}});
    ASSERT_TRUE(spinwright.started());

    TestClient client(live.display().c_str());
    ASSERT_TRUE(client.ok());
    X11Desktop& d = live.desktop();
    WindowId window = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (WindowId w : d.topLevelWindows())
                if (d.windowTitle(w).rfind("Spinwright 1.1", 0) == 0 && d.isVisible(w))
                    window = w;
            return window != 0;
        },
        30s));
    // Time to locate the game, then a click on AutoPlay.
    std::this_thread::sleep_for(6s);
    d.setCursorPos(autoPlayButtonCentre(client.insideRect(static_cast<Window>(window))));
    std::this_thread::sleep_for(200ms);
    d.sendMouseButton(MouseButton::Left, true);
    std::this_thread::sleep_for(50ms);
    d.sendMouseButton(MouseButton::Left, false);
    // It plays: the game's spin count goes up.
    const std::string before = d.windowTitle(game);
    ASSERT_TRUE(waitUntil([&] { return d.windowTitle(game) != before; }, 60s))
        << "the program did not play: " << before;
    std::this_thread::sleep_for(1500ms);

    const auto sent = std::chrono::steady_clock::now();
    spinwright.signal(SIGTERM);
    const auto status = spinwright.waitForEnd(5s);
    ASSERT_TRUE(status.has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 1s);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;

    Window rootReturn = None, child = None;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(client.display(), client.root(), &rootReturn, &child, &x, &y, &wx, &wy, &mask);
    EXPECT_EQ(mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(folder.file("rank.bmp").c_str(), &info), 0);
    EXPECT_GT(info.st_mtim.tv_sec, 1'000'000'000) << "the rank picture was not written back";
}

} // namespace
} // namespace spw::test

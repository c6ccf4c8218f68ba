// Chromium on the test desktop (scripts/with-desktop), showing a page of the test's own with a
// known picture: the layer must find it as the frontmost candidate, see it as a browser of the
// Chromium family, and grab the picture exactly.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/x11/X11Desktop.h"

#include "locate/WindowDiscovery.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScratchFolder.h"
#include "tests/platform/x11/TestClient.h"
#include "platform/BmpFile.h"
#include "vision/Capture.h"
#include "vision/TemplateMatch.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace spw {
namespace {

using test::waitUntil;

// Chromium in a process group of its own, ended with everything it started when the test ends.
class Chromium {
public:
    Chromium(const std::string& folder, const std::string& url) {
        const std::string profile = "--user-data-dir=" + folder + "/profile";
        std::vector<std::string> words = {
            "chromium",
            "--no-sandbox", // the tests run as root
            profile,
            "--disable-gpu",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-quic",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--password-store=basic",
            "--force-color-profile=srgb",
            "--window-position=40,30",
            "--window-size=900,700",
            url,
        };
        const std::string log = folder + "/chromium.log";
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setpgid(0, 0);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            std::vector<char*> argv;
            for (auto& w : words)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            ::execvp("chromium", argv.data());
            ::_exit(127);
        }
        if (m_pid > 0)
            ::setpgid(m_pid, m_pid);
    }
    ~Chromium() {
        if (m_pid <= 0)
            return;
        ::kill(-m_pid, SIGTERM);
        if (!waitUntil([&] { return ::waitpid(m_pid, nullptr, WNOHANG) == m_pid; },
                       std::chrono::seconds(10))) {
            ::kill(-m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        // Whatever of the group outlived its leader.
        ::kill(-m_pid, SIGKILL);
    }
    Chromium(const Chromium&) = delete;
    Chromium& operator=(const Chromium&) = delete;

    bool started() const { return m_pid > 0; }
    bool exited() { return ::waitpid(m_pid, nullptr, WNOHANG) == m_pid; }

private:
    pid_t m_pid = -1;
};

TEST(ChromiumSmoke, FoundAsTheFrontmostBrowserAndGrabbedExactly) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0')
        << "no DISPLAY: run this test under scripts/with-desktop";
    std::string error;
    const auto x11 = openX11Desktop(nullptr, error);
    ASSERT_TRUE(x11) << error;
    setDesktop(x11.get());

    const test::ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const Image picture = test::noise(160, 120, 21);
    ASSERT_TRUE(writeBmpFile(picture, folder.file("picture.bmp")));
    const std::string title = "spw-smoke-" + std::to_string(::getpid());
    test::ScratchFolder::write(
        folder.file("page.html"),
        "<!DOCTYPE html><html><head><title>" + title + "</title></head>" +
            "<body style=\"margin:0;background:#203040\">" +
            "<img src=\"picture.bmp\" style=\"position:absolute;left:70px;top:50px\">" +
            "</body></html>\n");
    Chromium chromium(folder.path(), "file://" + folder.file("page.html"));
    ASSERT_TRUE(chromium.started());
    WindowId browser = 0;
    waitUntil(
        [&] {
            for (WindowId w : x11->topLevelWindows())
                if (x11->windowTitle(w).find(title) != std::string::npos && x11->isVisible(w)) {
                    browser = w;
                    return true;
                }
            return chromium.exited();
        },
        std::chrono::seconds(120));
    if (browser == 0) {
        const std::string log = test::ScratchFolder::read(folder.file("chromium.log"));
        FAIL() << "Chromium did not show the page; the end of its log:\n"
               << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    }

    // Window discovery takes it as the frontmost candidate, and its class as Chromium's.
    std::vector<WindowId> candidates;
    ASSERT_TRUE(waitUntil([&] {
        return EnumCandidateWindows(candidates) > 0 && candidates.front() == browser;
    })) << "verdict: "
        << CandidateVerdict(browser);
    resetGameWindow();
    EXPECT_EQ(FindGameWindow(0, 0), browser);
    EXPECT_EQ(x11->windowClass(browser), "Chromium");
    EXPECT_EQ(EquivalentClassName(x11->windowClass(browser)), ChromeBrowserClass);

    // The program's own grab of the window holds the picture, every pixel exact. The page may
    // still be loading, and an infobar may move it down, so it is searched for.
    Point centre{-1, -1};
    const bool found = waitUntil(
        [&] {
            RefreshWindowSnapshot(browser);
            return MatchTemplate(windowSnapshot(), picture, centre);
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(found) << "the picture was not found in a grab of the browser window";
    if (found) {
        const Rect outer = x11->windowRect(browser);
        EXPECT_EQ(windowSnapshot().width(), outer.width() + 1);
        EXPECT_EQ(windowSnapshot().height(), outer.height() + 1);
        EXPECT_EQ(
            windowSnapshot().crop({centre.x - 80, centre.y - 60, centre.x + 79, centre.y + 59}),
            picture);
    }
    clearWindowSnapshot();
    setDesktop(nullptr);
}

} // namespace
} // namespace spw

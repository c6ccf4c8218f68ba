#include "tests/e2e/LiveDesktop.h"

#include "tests/platform/x11/TestClient.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace spw::test {

namespace {

using namespace std::chrono_literals;

// Starts the program in a process group of its own with its output in `log`; -1 when it could
// not be started.
pid_t spawn(std::vector<std::string> words, const std::string& log,
            const std::string& configHome = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        if (!configHome.empty())
            ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid > 0)
        ::setpgid(pid, pid);
    return pid;
}

bool ended(pid_t pid) {
    return ::waitpid(pid, nullptr, WNOHANG) == pid;
}

// Ends the process group led by `pid`: SIGTERM, up to five seconds, then SIGKILL.
void stopGroup(pid_t& pid) {
    if (pid <= 0)
        return;
    ::kill(-pid, SIGTERM);
    if (!waitUntil([&] { return ended(pid); }, 5s)) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // Whatever of the group outlived its leader.
    ::kill(-pid, SIGKILL);
    pid = -1;
}

} // namespace

LiveDesktop::LiveDesktop(Options options)
    : m_options(std::move(options)), m_server(m_options.screen, {"+extension", "MIT-SHM"}) {
    if (!m_server.running()) {
        m_error = "Xvfb did not start: " + m_server.error();
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "spw-live-XXXXXX").string();
    if (const char* made = ::mkdtemp(pattern.data()))
        m_folder = made;
    if (m_folder.empty()) {
        m_error = "no scratch folder";
        return;
    }
    ::setenv("DISPLAY", display().c_str(), 1);

    // openbox reads its settings from $XDG_CONFIG_HOME first; a private one keeps a user's own
    // settings out of the tests.
    m_windowManager =
        spawn({"openbox", "--sm-disable"}, m_folder + "/openbox.log", m_folder + "/config");
    if (m_windowManager <= 0) {
        m_error = "openbox could not be started";
        return;
    }
    TestClient client(display().c_str());
    if (!client.ok()) {
        m_error = "no connection to " + display();
        return;
    }
    if (!waitUntil([&] { return client.windowManagerRuns() || ended(m_windowManager); }, 20s) ||
        !client.windowManagerRuns()) {
        m_error = "openbox did not come up (is it installed? scripts/install-deps)";
        return;
    }
    // openbox announces itself before it has finished starting, and a window mapped in that
    // moment can stay unmapped for good.
    std::this_thread::sleep_for(1s);

    m_desktop = openX11Desktop(display().c_str(), m_error);
    if (m_desktop)
        setDesktop(m_desktop.get());
}

LiveDesktop::~LiveDesktop() {
    closeBrowser();
    if (m_desktop)
        setDesktop(nullptr);
    m_desktop.reset();
    stopGroup(m_windowManager);
    m_server.stop();
    if (!m_folder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
}

std::vector<std::string> LiveDesktop::chromiumCommand(const std::string& url) const {
    return {
        "chromium",
        "--no-sandbox", // the tests may run as root
        "--test-type",  // no infobar about the sandbox flag
        "--user-data-dir=" + m_folder + "/profile",
        "--disable-gpu",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-quic",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--password-store=basic",
        // The demo's sprites reach the screen pixel-exact only without colour management.
        "--force-color-profile=srgb",
        "--window-position=" + std::to_string(m_options.browserPosition.x) + "," +
            std::to_string(m_options.browserPosition.y),
        "--window-size=" + std::to_string(m_options.browserSize.width) + "," +
            std::to_string(m_options.browserSize.height),
        url,
    };
}

bool LiveDesktop::openPage(const std::string& url) {
    if (!ready())
        return false;
    const std::vector<std::string> words = chromiumCommand(url);
    const std::string log = m_folder + "/chromium.log";
    if (browserRunning()) {
        // A second start with the same profile hands its URL to the running browser and ends.
        pid_t messenger = spawn(words, log);
        if (messenger <= 0)
            return false;
        if (!waitUntil([&] { return ended(messenger); }, 30s)) {
            stopGroup(messenger);
            return false;
        }
        return true;
    }
    m_browser = spawn(words, log);
    return m_browser > 0;
}

bool LiveDesktop::openWindow(const std::string& url) {
    if (!ready() || !browserRunning())
        return false;
    std::vector<std::string> words = chromiumCommand(url);
    words.insert(words.end() - 1, "--new-window");
    pid_t messenger = spawn(words, m_folder + "/chromium.log");
    if (messenger <= 0)
        return false;
    if (!waitUntil([&] { return ended(messenger); }, 30s)) {
        stopGroup(messenger);
        return false;
    }
    return true;
}

WindowId LiveDesktop::waitForTitle(const std::string& text, std::chrono::milliseconds timeout,
                                   const std::string& unlike) {
    if (!ready())
        return 0;
    WindowId found = 0;
    waitUntil(
        [&] {
            for (WindowId w : m_desktop->topLevelWindows()) {
                const std::string title = m_desktop->windowTitle(w);
                if (title.find(text) != std::string::npos && (unlike.empty() || title != unlike) &&
                    m_desktop->isVisible(w)) {
                    found = w;
                    return true;
                }
            }
            return !browserRunning();
        },
        timeout);
    return found;
}

void LiveDesktop::closeBrowser() {
    stopGroup(m_browser);
}

bool LiveDesktop::browserRunning() {
    if (m_browser <= 0)
        return false;
    if (ended(m_browser)) {
        ::kill(-m_browser, SIGKILL);
        m_browser = -1;
        return false;
    }
    return true;
}

std::string LiveDesktop::browserLog(std::size_t lastBytes) const {
    std::ifstream in(m_folder + "/chromium.log", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return log.size() > lastBytes ? log.substr(log.size() - lastBytes) : log;
}

std::string LiveDesktop::demoPage(const std::string& query) {
    const std::string page =
        (std::filesystem::path(SPW_SOURCE_DIR) / "demo" / "game" / "index.html").string();
    return "file://" + page + (query.empty() ? "" : "?" + query);
}

} // namespace spw::test

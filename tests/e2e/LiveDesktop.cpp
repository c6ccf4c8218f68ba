#include "tests/e2e/LiveDesktop.h"

#include "tests/platform/x11/TestClient.h"

#include <cstdlib>
#include <filesystem>

namespace spw::test {

LiveDesktop::LiveDesktop(Options options) : m_options(std::move(options)) {
    if (m_options.givenDisplay) {
        const char* given = std::getenv("DISPLAY");
        if (given == nullptr || *given == '\0') {
            m_error = "no desktop given: DISPLAY is not set";
            return;
        }
        m_display = given;
    } else {
        m_server = std::make_unique<TestDesktop>(m_options.screen,
                                                 std::vector<std::string>{"+extension", "MIT-SHM"},
                                                 m_options.windowManager);
        if (!m_server->running()) {
            m_error = "the desktop did not start: " + m_server->error();
            return;
        }
        m_display = m_server->display();
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "spw-live-XXXXXX").string();
    if (const char* made = ::mkdtemp(pattern.data()))
        m_folder = made;
    if (m_folder.empty()) {
        m_error = "no scratch folder";
        return;
    }
    ::setenv("DISPLAY", display().c_str(), 1);
    if (m_server && !m_server->sessionBus().empty())
        ::setenv("DBUS_SESSION_BUS_ADDRESS", m_server->sessionBus().c_str(), 1);
    m_browser = std::make_unique<Chromium>(
        m_folder, Chromium::Placement{m_options.browserPosition.x, m_options.browserPosition.y,
                                      m_options.browserSize.width, m_options.browserSize.height});
    m_desktop = openX11Desktop(display().c_str(), m_error);
    if (m_desktop)
        setDesktop(m_desktop.get());
}

LiveDesktop::~LiveDesktop() {
    closeBrowser();
    if (m_desktop)
        setDesktop(nullptr);
    m_desktop.reset();
    if (m_server)
        m_server->stop();
    if (!m_folder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
}

bool LiveDesktop::openPage(const std::string& url) {
    return ready() && m_browser->openPage(url);
}

bool LiveDesktop::openWindow(const std::string& url) {
    return ready() && m_browser->openWindow(url);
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

void LiveDesktop::setBrowserDeviceScale(double scale) {
    if (m_browser)
        m_browser->setDeviceScale(scale);
}

void LiveDesktop::setBrowserFlags(std::vector<std::string> flags) {
    if (m_browser)
        m_browser->setMoreFlags(std::move(flags));
}

void LiveDesktop::closeBrowser() {
    if (m_browser)
        m_browser->close();
}

bool LiveDesktop::browserRunning() {
    return m_browser && m_browser->running();
}

std::string LiveDesktop::browserLog(std::size_t lastBytes) const {
    return m_browser ? m_browser->log(lastBytes) : std::string();
}

std::string LiveDesktop::demoPage(const std::string& query) {
    const std::string page =
        (std::filesystem::path(SPW_SOURCE_DIR) / "demo" / "game" / "index.html").string();
    return "file://" + page + (query.empty() ? "" : "?" + query);
}

} // namespace spw::test

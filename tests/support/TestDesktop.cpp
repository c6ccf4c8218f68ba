#include "tests/support/TestDesktop.h"

#include <chrono>
#include <sstream>

namespace spw::test {

namespace {

using namespace std::chrono_literals;

// The script tells the display, the server's id and the session bus's address ("-" for none) on a
// line of this start, then waits for its standard input to end.
constexpr const char* Announcement = "desktop ";

} // namespace

TestDesktop::TestDesktop(const std::string& screen, const std::vector<std::string>& serverArguments,
                         WindowManager windowManager) {
    std::vector<std::string> words = {SPW_WITH_DESKTOP, "--screen", screen};
    if (windowManager == WindowManager::Absent)
        words.push_back("--no-wm");
    if (windowManager == WindowManager::Xfce)
        words.insert(words.end(), {"--wm", "xfce"});
    for (const std::string& argument : serverArguments) {
        words.push_back("--xvfb-arg");
        words.push_back(argument);
    }
    words.insert(words.end(), {"--", "sh", "-c",
                               std::string("echo \"") + Announcement +
                                   "$DISPLAY $SPW_XVFB_PID ${DBUS_SESSION_BUS_ADDRESS:--}\"; "
                                   "exec cat >/dev/null"});
    m_script = ChildProcess::startPiped(words);
    if (!m_script.started()) {
        m_error = "scripts/with-desktop could not be started";
        return;
    }
    // with-desktop waits up to ten seconds for each of the server and the window manager, and
    // tries another display number when one is taken.
    std::string said;
    while (const auto line = m_script.readLine(60s)) {
        if (line->rfind(Announcement, 0) == 0) {
            std::istringstream in(line->substr(std::string(Announcement).size()));
            in >> m_display >> m_serverPid >> m_sessionBus;
            // The desktop's own bus only: the one this process was given is not the desktop's.
            if (m_sessionBus == "-" || windowManager != WindowManager::Xfce)
                m_sessionBus.clear();
            if (!m_display.empty() && m_serverPid > 0)
                return;
            m_display.clear();
        }
        said += *line + "\n";
    }
    m_error = said.empty() ? "scripts/with-desktop said nothing within a minute" : said;
    stop();
}

void TestDesktop::stop() {
    // The end of its input ends the waiting command; the script then stops the window manager and
    // the server by their ids, giving each up to five seconds.
    m_script.closeInput();
    if (m_script.started() && !m_script.waitForEnd(15s))
        m_script.stop();
    m_script.stop();
    m_display.clear();
    m_sessionBus.clear();
    m_serverPid = -1;
}

std::string TestDesktop::freeDisplay() {
    ChildProcess script = ChildProcess::startPiped({SPW_WITH_DESKTOP, "--free-display"});
    const auto line = script.readLine(10s);
    return line && line->rfind(':', 0) == 0 ? *line : std::string();
}

} // namespace spw::test

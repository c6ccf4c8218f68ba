#pragma once

// A desktop of a test's own: Xvfb on a free display and, when asked, openbox on it (or the xfce
// desktop: xfwm4 and xfce4-panel with its notification area on a session bus of their own), started
// and stopped by scripts/with-desktop (the one implementation of that, shared with the shell
// scripts), which runs here as a child that waits for its standard input to end. When this object
// goes (or the test's process ends in any way) the script stops the server and the window manager
// by their process ids.
//
//   TestDesktop server("640x480x24");
//   ASSERT_TRUE(server.running()) << server.error();
//   TestClient client(server.display().c_str());

#include "tests/support/ChildProcess.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace spw::test {

class TestDesktop {
public:
    // (Not "None": Xlib makes that a macro.)
    enum class WindowManager { Absent, Openbox, Xfce };

    // `screen` as Xvfb takes it; `serverArguments` are more words for Xvfb's command line.
    explicit TestDesktop(const std::string& screen = "1280x1024x24",
                         const std::vector<std::string>& serverArguments = {},
                         WindowManager windowManager = WindowManager::Absent);
    // Stops it if it still runs.
    ~TestDesktop() { stop(); }
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    // Whether the server (and the window manager) started and answer; error() says why not.
    bool running() const { return !m_display.empty(); }
    const std::string& error() const { return m_error; }
    // ":N"
    const std::string& display() const { return m_display; }
    // The address of the desktop's own session bus (xfce), for the programs started on it; empty
    // for a desktop without one.
    const std::string& sessionBus() const { return m_sessionBus; }
    // The server's process id, for a test that freezes it.
    pid_t serverPid() const { return m_serverPid; }
    // Ends the window manager and the server, and waits for them.
    void stop();

    // A display number that nothing uses at the moment, as ":N".
    static std::string freeDisplay();

private:
    ChildProcess m_script;
    std::string m_display;
    std::string m_sessionBus;
    pid_t m_serverPid = -1;
    std::string m_error;
};

} // namespace spw::test

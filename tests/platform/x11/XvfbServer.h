#pragma once

// An X server of a test's own: Xvfb on a free display number, stopped by its process id. For the
// tests that need a server without a window manager, with other settings, or one they can take
// away.

#include <string>
#include <sys/types.h>
#include <vector>

namespace spw::test {

class XvfbServer {
public:
    // `screen` as Xvfb takes it ("1280x1024x24"); `extraArguments` go on its command line.
    XvfbServer(const std::string& screen = "1280x1024x24",
               std::vector<std::string> extraArguments = {});
    // Stops the server if it still runs.
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Whether the server started and answers; `error` says why not.
    bool running() const { return m_pid > 0; }
    const std::string& error() const { return m_error; }
    // ":N"
    const std::string& display() const { return m_display; }
    // Ends the server (SIGTERM, then SIGKILL) and waits for it.
    void stop();

    // A display number that nothing uses at the moment, as ":N".
    static std::string freeDisplay();

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

} // namespace spw::test

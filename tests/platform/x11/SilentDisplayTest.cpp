// A display whose server accepts the connection and never answers (stopped, or wedged): opening it
// gives up with a clear reason instead of holding the program for ever. The "server" is a
// listening socket of the test's own in the place where X clients look for display :n; no X server
// is needed.

#include "tests/support/InspectTool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace spw {
namespace {

namespace fs = std::filesystem;

class SilentServer {
public:
    SilentServer() {
        // The folder every X server shares: world-writable and sticky, as a server would make it.
        if (::mkdir("/tmp/.X11-unix", 01777) == 0)
            ::chmod("/tmp/.X11-unix", 01777);
        // A display number no X server uses: neither its socket nor its lock file exists.
        for (int n = 917; n < 1000 && m_listener < 0; ++n) {
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(fs::symlink_status(path)) ||
                fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            path.copy(address.sun_path, sizeof address.sun_path - 1);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(fd, 8) == 0) {
                m_listener = fd;
                m_path = path;
                m_display = std::string(":").append(std::to_string(n));
            } else {
                ::close(fd);
            }
        }
        if (m_listener >= 0)
            m_thread = std::thread([this] { acceptAndKeepQuiet(); });
    }
    ~SilentServer() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (const int fd : m_clients)
            ::close(fd);
        if (m_listener >= 0) {
            ::close(m_listener);
            ::unlink(m_path.c_str());
        }
    }
    const std::string& display() const { return m_display; }
    int accepted() const { return m_accepted; }

private:
    void acceptAndKeepQuiet() {
        while (!m_stop) {
            pollfd waiting{m_listener, POLLIN, 0};
            if (::poll(&waiting, 1, 50) > 0) {
                const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    m_clients.push_back(client); // read nothing, answer nothing
                    ++m_accepted;
                }
            }
        }
    }

    int m_listener = -1;
    std::string m_path, m_display;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::vector<int> m_clients;
};

TEST(SilentDisplay, OpeningGivesUpWithAClearReason) {
    SilentServer server;
    ASSERT_FALSE(server.display().empty()) << "no free display number for the silent server";
    // timeout ends a run that hangs (status 124), which is the fault this test is about.
    const test::Outcome o = test::runTool("/usr/bin/env", {"DISPLAY=" + server.display(), "timeout",
                                                           "30", SPW_INSPECT_TOOL, "windows"});
    EXPECT_EQ(o.status, 2) << o.output;
    EXPECT_NE(o.output.find("the X display \"" + server.display() +
                            "\" accepted the connection but did not answer within 5 seconds"),
              std::string::npos)
        << o.output;
    EXPECT_GE(server.accepted(), 1);
}

} // namespace
} // namespace spw

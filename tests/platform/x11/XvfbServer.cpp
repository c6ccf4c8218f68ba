#include "tests/platform/x11/XvfbServer.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace spw::test {

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool displayFree(int n) {
    return !exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
           !exists("/tmp/.X" + std::to_string(n) + "-lock");
}

// Waits for the child to end for up to `tenths` tenths of a second; true when it did.
bool reaped(pid_t pid, int tenths) {
    for (int i = 0; i < tenths; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace

std::string XvfbServer::freeDisplay() {
    std::random_device seed;
    const int start = 500 + static_cast<int>(seed() % 400);
    for (int n = start; n < start + 400; ++n)
        if (displayFree(n))
            return ":" + std::to_string(n);
    return {};
}

XvfbServer::XvfbServer(const std::string& screen, std::vector<std::string> extraArguments) {
    // Another server may take the number between the look and the start; then the next is tried.
    for (int attempt = 0; attempt < 10 && m_pid < 0; ++attempt) {
        const std::string display = freeDisplay();
        if (display.empty())
            break;
        std::vector<std::string> words = {"Xvfb", display,     "-screen", "0",
                                          screen, "-nolisten", "tcp",     "-noreset"};
        words.insert(words.end(), extraArguments.begin(), extraArguments.end());
        const pid_t pid = ::fork();
        if (pid < 0) {
            m_error = "fork failed";
            return;
        }
        if (pid == 0) {
            const int devNull = ::open("/dev/null", O_RDWR);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
            std::vector<char*> argv;
            for (auto& w : words)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            ::execvp("Xvfb", argv.data());
            ::_exit(127);
        }
        // Up to ten seconds for the server to answer.
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                m_error = WIFEXITED(status) && WEXITSTATUS(status) == 127
                              ? "Xvfb is not installed (run scripts/install-deps)"
                              : "Xvfb on " + display + " ended at start";
                break;
            }
            if (Display* d = XOpenDisplay(display.c_str())) {
                XCloseDisplay(d);
                m_pid = pid;
                m_display = display;
                m_error.clear();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (m_error.empty()) {
            ::kill(pid, SIGKILL);
            reaped(pid, 50);
            m_error = "Xvfb on " + display + " did not answer within ten seconds";
            return;
        }
    }
}

XvfbServer::~XvfbServer() {
    stop();
}

void XvfbServer::stop() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    if (!reaped(m_pid, 50)) {
        ::kill(m_pid, SIGKILL);
        reaped(m_pid, 50);
    }
    m_pid = -1;
}

} // namespace spw::test

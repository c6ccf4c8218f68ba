#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace spw::test {

namespace {

using Clock = std::chrono::steady_clock;

// This process's environment with the given variables set, as "NAME=value" words.
std::vector<std::string>
environmentWith(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::vector<std::string> words;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string word = *entry;
        const std::string name = word.substr(0, word.find('='));
        bool replaced = false;
        for (const auto& change : changes)
            replaced = replaced || change.first == name;
        if (!replaced)
            words.push_back(word);
    }
    for (const auto& [name, value] : changes)
        words.push_back(name + "=" + value);
    return words;
}

std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> out;
    for (auto& w : words)
        out.push_back(w.data());
    out.push_back(nullptr);
    return out;
}

void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

ChildProcess ChildProcess::start(std::vector<std::string> words, const std::string& log,
                                 const Environment& environment) {
    return launch(std::move(words), log, environment, false);
}

ChildProcess ChildProcess::startPiped(std::vector<std::string> words) {
    return launch(std::move(words), {}, {}, true);
}

ChildProcess ChildProcess::launch(std::vector<std::string> words, const std::string& logFile,
                                  const Environment& changes, bool pipes) {
    ChildProcess child;
    if (words.empty())
        return child;
    // Everything the child needs is made before the fork: between fork and exec only plain
    // system calls are safe in a process with threads.
    std::vector<std::string> environment = environmentWith(changes);
    std::vector<char*> argv = pointers(words);
    std::vector<char*> envp = pointers(environment);
    const std::string log = logFile.empty() ? "/dev/null" : logFile;
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    if (pipes && (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)) {
        for (int fd : {input[0], input[1], output[0], output[1]})
            if (fd >= 0)
                ::close(fd);
        return child;
    }

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        if (pipes) {
            ::dup2(input[0], STDIN_FILENO);
            ::dup2(output[1], STDOUT_FILENO);
            ::dup2(output[1], STDERR_FILENO);
        } else {
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (in >= 0)
                ::dup2(in, STDIN_FILENO);
            if (out >= 0) {
                ::dup2(out, STDOUT_FILENO);
                ::dup2(out, STDERR_FILENO);
            }
        }
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pipes) {
        ::close(input[0]);
        ::close(output[1]);
        child.m_input = input[1];
        child.m_output = output[0];
    }
    if (pid < 0) {
        child.closePipes();
        return child;
    }
    // Also here, so that a signal to the group cannot come before the child has made it.
    ::setpgid(pid, pid);
    child.m_pid = pid;
    return child;
}

ChildProcess::~ChildProcess() {
    stop();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept {
    *this = std::move(other);
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        stop();
        m_pid = std::exchange(other.m_pid, -1);
        m_status = std::exchange(other.m_status, std::nullopt);
        m_input = std::exchange(other.m_input, -1);
        m_output = std::exchange(other.m_output, -1);
        m_pending = std::exchange(other.m_pending, {});
    }
    return *this;
}

bool ChildProcess::running() {
    if (m_pid <= 0 || m_status)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::waitForEnd(std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (running() && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    running();
    return m_status;
}

int ChildProcess::run(std::vector<std::string> words, const std::string& log) {
    ChildProcess child = start(std::move(words), log);
    if (!child.started())
        return -1;
    int status = 0;
    if (::waitpid(child.m_pid, &status, 0) != child.m_pid)
        return -1;
    child.m_status = status;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::signal(int number) {
    if (m_pid > 0 && !m_status)
        ::kill(m_pid, number);
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    closePipes();
    if (m_pid <= 0)
        return;
    if (running()) {
        ::kill(-m_pid, grace.count() > 0 ? SIGTERM : SIGKILL);
        if (!waitForEnd(grace)) {
            ::kill(-m_pid, SIGKILL);
            int status = 0;
            if (::waitpid(m_pid, &status, 0) == m_pid)
                m_status = status;
        }
    }
    // Whatever of the group outlived its leader.
    ::kill(-m_pid, SIGKILL);
    m_pid = -1;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (true) {
        if (const auto newline = m_pending.find('\n'); newline != std::string::npos) {
            std::string line = m_pending.substr(0, newline);
            m_pending.erase(0, newline + 1);
            return line;
        }
        if (m_output < 0)
            return std::nullopt;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd ready{m_output, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return std::nullopt;
        char buffer[4096];
        const ssize_t got = ::read(m_output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            closeFd(m_output);
            // The last line may have no line end.
            if (m_pending.empty())
                return std::nullopt;
            return std::exchange(m_pending, {});
        }
        m_pending.append(buffer, static_cast<std::size_t>(got));
    }
}

void ChildProcess::closeInput() {
    closeFd(m_input);
}

void ChildProcess::closePipes() {
    closeFd(m_input);
    closeFd(m_output);
}

} // namespace spw::test

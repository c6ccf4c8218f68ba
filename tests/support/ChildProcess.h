#pragma once

// A program a test starts in a process group of its own, and ends with everything it started by
// that group's id: SIGTERM, a grace period, then SIGKILL. Every process the tests start (Chromium,
// the desktop, the program itself, trayer) goes through this one class.
//
//   ChildProcess browser = ChildProcess::start({"chromium", url}, folder + "/chromium.log");
//   ...
//   browser.stop();   // also when it goes out of scope

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace spw::test {

class ChildProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    ChildProcess() = default;
    // Starts `words` (the program looked up in PATH) with its standard input from /dev/null, its
    // standard output and error appended to `log` (empty: /dev/null) and `environment` set on top
    // of this process's; started() says whether that worked.
    static ChildProcess start(std::vector<std::string> words, const std::string& log = {},
                              const Environment& environment = {});
    // Starts `words` with its standard input and output as pipes to this process (standard error
    // goes with the output): see readLine and closeInput.
    static ChildProcess startPiped(std::vector<std::string> words);
    // Ends the group as stop() does.
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // False once it has ended (it is then reaped, and status() holds its wait status).
    bool running();
    std::optional<int> status() const { return m_status; }
    // Its wait status once it has ended within the time.
    std::optional<int> waitForEnd(std::chrono::milliseconds timeout);
    // Runs it to its end: the exit status, or -1 when it could not be started or was killed.
    static int run(std::vector<std::string> words, const std::string& log = {});

    // Sends the signal to it alone, not its group.
    void signal(int number);
    // Ends the group: SIGTERM, up to `grace` for it to end, then SIGKILL; whatever of the group
    // outlives its leader is killed too. A zero grace kills at once.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

    // With pipes: the next line it writes (without the line end) within the time; nothing when it
    // ends its output or the time is up.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // With pipes: closes its standard input, which a program reading it sees as its end.
    void closeInput();

private:
    static ChildProcess launch(std::vector<std::string> words, const std::string& log,
                               const Environment& environment, bool pipes);
    void closePipes();

    pid_t m_pid = -1;
    std::optional<int> m_status;
    int m_input = -1;      // the write end of its standard input
    int m_output = -1;     // the read end of its standard output and error
    std::string m_pending; // read but not yet answered by readLine
};

} // namespace spw::test

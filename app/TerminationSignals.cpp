#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace spw {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
// Set by the first signal; a second one finds it set.
volatile std::sig_atomic_t g_requested = 0;

extern "C" void onTerminationSignal(int signal) {
    if (g_requested != 0) {
        // The clean end is taking too long for the user: end now, as the signal would have.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    g_requested = 1;
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe means a request is already waiting; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals() {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    g_requested = 0;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readPending(); });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_installed = true;
    for (int signal : Signals)
        if (::sigaction(signal, &action, nullptr) != 0)
            m_installed = false;
}

TerminationSignals::~TerminationSignals() {
    for (int signal : Signals)
        ::signal(signal, SIG_DFL);
    delete m_notifier;
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::setHandler(std::function<void(int signal)> handler) {
    m_handler = std::move(handler);
    if (m_handler && m_pending != 0)
        m_handler(std::exchange(m_pending, 0));
}

void TerminationSignals::readPending() {
    unsigned char number = 0;
    while (::read(g_pipe[0], &number, 1) == 1) {
        if (m_handler)
            m_handler(number);
        else
            m_pending = number;
    }
}

} // namespace spw

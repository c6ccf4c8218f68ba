#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace spw {

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in the terminal, a closed terminal) as requests to
// end the program. The signal handler only writes the signal's number into a pipe; the event loop
// reads it and calls the handler given here, where the program ends the way closing its window
// does. A second signal, while the first is still being handled, ends the process at once with
// the signal's default action.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers. Only one object may exist at a time.
    TerminationSignals();
    // Puts the default actions back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or the handlers could not be set up (the signals then keep their
    // default actions).
    bool installed() const { return m_installed; }
    // Called on the event loop with the signal's number; a signal that came before the handler
    // was given is handed to it at once.
    void setHandler(std::function<void(int signal)> handler);

private:
    void readPending();

    bool m_installed = false;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void(int)> m_handler;
    int m_pending = 0;
};

} // namespace spw

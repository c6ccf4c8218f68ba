#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QTimer;

namespace spw {

// The main window's timers, by id, as window timers behave: each repeats until stopped, and
// starting one that runs restarts it with the new period. Ticks arrive on the user-interface
// thread through the handler.
//
// In the program Qt runs them on real time. Tests switch them to the desktop's clock instead
// (clocked): nothing then fires by itself; the test moves the clock and fires what is due.
class WindowTimers : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int id)>;

    explicit WindowTimers(Handler handler, QObject* parent = nullptr);
    ~WindowTimers() override;

    void start(int id, std::uint32_t milliseconds);
    void stop(int id);
    bool isActive(int id) const;
    // The period of a running timer, 0 for one that does not run.
    std::uint32_t interval(int id) const;

    // Runs every timer on desktop().tickCount() from now on (the running ones are restarted).
    void setClocked(bool clocked);
    bool clocked() const { return m_clocked; }

    struct Due {
        int id = 0;
        std::uint32_t tick = 0; // when it fires, on the desktop's clock
    };
    // Clocked: the timer that fires next (the earliest deadline, the lower id on a tie).
    std::optional<Due> nextDue() const;
    // Clocked: fires one timer as its tick arrives; a repeating one is due again a period later.
    void fire(int id);

private:
    struct Entry {
        std::uint32_t period = 0;
        std::uint32_t started = 0; // clocked: the tick of the latest start or firing
        std::unique_ptr<QTimer> timer;
    };

    Handler m_handler;
    std::map<int, Entry> m_running;
    bool m_clocked = false;
};

} // namespace spw

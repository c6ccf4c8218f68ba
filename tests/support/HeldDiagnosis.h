#pragma once

// A diagnosis worker that holds before it starts, until the test lets it go: for the tests that
// show the location, and the window over it, going on while a diagnosis runs.

#include "game/DiagnosisWorker.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace spw::test {

class HeldDiagnosis {
public:
    HeldDiagnosis() {
        setDiagnosisLauncher([this](std::function<void()> body) {
            ++m_started;
            m_threads.emplace_back([this, body = std::move(body)] {
                {
                    std::unique_lock<std::mutex> guard(m_lock);
                    m_released.wait(guard, [this] { return m_go; });
                }
                body();
                ++m_finished;
            });
            return true;
        });
    }
    // Lets every held diagnosis run and waits for it; the launcher stays this one's until the
    // fixture puts its own back.
    ~HeldDiagnosis() {
        release();
        finish();
    }
    HeldDiagnosis(const HeldDiagnosis&) = delete;
    HeldDiagnosis& operator=(const HeldDiagnosis&) = delete;

    // Diagnoses handed to the worker, and those that have run to their end.
    int started() const { return m_started; }
    int finished() const { return m_finished; }
    void release() {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_go = true;
        }
        m_released.notify_all();
    }
    // Waits for every diagnosis released to end.
    void finish() {
        for (std::thread& t : m_threads)
            if (t.joinable())
                t.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_released;
    bool m_go = false;
    std::atomic<int> m_started{0};
    std::atomic<int> m_finished{0};
    std::vector<std::thread> m_threads;
};

} // namespace spw::test

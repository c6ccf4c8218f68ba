#include "game/DiagnosisWorker.h"

#include "play/DetachedThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace spw {

// Everything the worker reads and writes. The worker co-owns it, so a diagnosis that is still
// running when the location forgets it writes into memory that is still there.
struct DiagnosisWorker::Job {
    Image picture;
    std::vector<DiagnosisAnchor> anchors;
    WindowId window = 0;
    std::uint64_t grabPrint = 0;
    std::atomic<bool> cancelled{false};

    std::mutex lock;
    std::condition_variable done;
    bool finished = false;    // guarded by lock
    DiagnosisOutcome outcome; // written under lock before finished is set

    void run() {
        const auto start = std::chrono::steady_clock::now();
        Diagnosis d = DiagnoseGamePicture(picture, anchors, &cancelled);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        {
            const std::lock_guard<std::mutex> guard(lock);
            outcome.diagnosis = std::move(d);
            outcome.window = window;
            outcome.grabPrint = grabPrint;
            outcome.tookMs = static_cast<std::uint32_t>(took.count());
            outcome.cancelled = cancelled.load();
            finished = true;
        }
        done.notify_all();
        // The grab is not needed any more, whoever lets go of the job last.
        picture = Image();
    }
};

namespace {

DiagnosisLauncher& launcher() {
    static DiagnosisLauncher current;
    return current;
}

} // namespace

DiagnosisWorker::~DiagnosisWorker() {
    stop();
}

bool DiagnosisWorker::start(Image picture, std::vector<DiagnosisAnchor> anchors, WindowId window,
                            std::uint64_t grabPrint) {
    if (m_job) {
        const std::lock_guard<std::mutex> guard(m_job->lock);
        if (!m_job->finished)
            return false;
    }
    auto job = std::make_shared<Job>();
    job->picture = std::move(picture);
    job->anchors = std::move(anchors);
    job->window = window;
    job->grabPrint = grabPrint;
    std::function<void()> body = [job] { job->run(); };
    const bool started = launcher() ? launcher()(std::move(body)) : startDetachedThread(body);
    m_job = started ? std::move(job) : nullptr;
    return started;
}

std::optional<DiagnosisOutcome> DiagnosisWorker::collect() {
    if (!m_job)
        return std::nullopt;
    std::optional<DiagnosisOutcome> outcome;
    {
        const std::lock_guard<std::mutex> guard(m_job->lock);
        if (!m_job->finished)
            return std::nullopt;
        outcome = std::move(m_job->outcome);
    }
    m_job.reset();
    return outcome;
}

void DiagnosisWorker::cancel() {
    if (m_job)
        m_job->cancelled.store(true);
}

void DiagnosisWorker::stop() {
    if (!m_job)
        return;
    m_job->cancelled.store(true);
    std::unique_lock<std::mutex> guard(m_job->lock);
    m_job->done.wait(guard, [this] { return m_job->finished; });
    guard.unlock();
    m_job.reset();
}

DiagnosisWorker& diagnosisWorker() {
    static DiagnosisWorker worker;
    return worker;
}

void setDiagnosisLauncher(DiagnosisLauncher replacement) {
    launcher() = std::move(replacement);
}

} // namespace spw

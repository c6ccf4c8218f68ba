#pragma once

// The diagnosis of a window grab (why is the game not found?) takes long enough on a large screen
// that it runs on a thread of its own, so that the window goes on answering meanwhile. The
// location hands it its own copies of the grab and the anchors and picks the answer up at a later
// call on the user-interface thread; nothing else is shared with the worker.

#include "locate/Diagnosis.h"
#include "platform/Desktop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace spw {

struct DiagnosisOutcome {
    Diagnosis diagnosis;
    // The window whose grab was looked at, and the grab's fingerprint.
    WindowId window = 0;
    std::uint64_t grabPrint = 0;
    // How long the diagnosis took, in milliseconds.
    std::uint32_t tookMs = 0;
    // Told to stop before it finished: the diagnosis is incomplete.
    bool cancelled = false;
};

// One diagnosis at a time, started and collected on the user-interface thread.
class DiagnosisWorker {
public:
    DiagnosisWorker() = default;
    // Stops a running diagnosis early and waits for it, which takes a moment at most.
    ~DiagnosisWorker();
    DiagnosisWorker(const DiagnosisWorker&) = delete;
    DiagnosisWorker& operator=(const DiagnosisWorker&) = delete;

    // Starts diagnosing the picture on a thread of its own. An answer not collected yet is thrown
    // away. False, and nothing started, while a diagnosis still runs or when no thread could be
    // made.
    bool start(Image picture, std::vector<DiagnosisAnchor> anchors, WindowId window,
               std::uint64_t grabPrint);
    // A diagnosis was started and its answer has not been collected.
    bool pending() const { return m_job != nullptr; }
    // The finished diagnosis's answer, once; nothing while it runs or when none was started.
    std::optional<DiagnosisOutcome> collect();
    // Tells a running diagnosis to stop early and returns at once; its answer comes back marked
    // cancelled.
    void cancel();
    // Cancels and waits for the running diagnosis, then forgets it (a fresh start).
    void stop();

private:
    struct Job;
    std::shared_ptr<Job> m_job;
};

// The process's worker, used by the location.
DiagnosisWorker& diagnosisWorker();

// A seam for tests: runs the body of a diagnosis somewhere (the default: a detached thread that
// co-owns everything the body touches); false when it could not. An empty launcher puts the
// default back.
using DiagnosisLauncher = std::function<bool(std::function<void()> body)>;
void setDiagnosisLauncher(DiagnosisLauncher launcher);

} // namespace spw

#pragma once

#include <functional>

namespace spw {

// Seams for the engine's tests. The program never calls these.

// Starts the body of a grid scan on a thread of its own; false when no thread could be made. The
// default detaches a new std::thread.
using WorkerLauncher = std::function<bool(std::function<void()> body)>;
bool startDetachedWorker(std::function<void()> body);
// Replaces the launcher; an empty one puts the default back.
void setWorkerLauncher(WorkerLauncher launcher);
// Blocks until no scan is running. Returns at once when none was started.
void waitForAnalysis();
// Waits for a running scan, then puts every piece of engine state back to its start value.
void resetEngineForTests();

} // namespace spw

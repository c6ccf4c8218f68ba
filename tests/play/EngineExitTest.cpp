// A grid scan that is still running when the program ends must not touch freed memory. This
// program starts a scan, holds it, and lets it run only after the engine's process-wide state has
// been destroyed on the way out; the sanitizer builds report any access to that state as an error.
#include "EngineTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <unistd.h>

namespace {

std::promise<void> g_release;
std::promise<void> g_scanned;

// Registered before the engine's state exists, so it runs after that state has been destroyed.
// It ends the process itself once the scan is done, so that the promises are never destroyed while
// the worker may still be inside set_value.
void runHeldScanAfterStaticsAreGone() {
    g_release.set_value();
    g_scanned.get_future().wait();
    std::puts("the held scan finished after the engine's state was destroyed");
    std::fflush(stdout);
    _exit(EXIT_SUCCESS);
}

} // namespace

int main() {
    using namespace spw;
    std::atexit(runHeldScanAfterStaticsAreGone);

    setWorkerLauncher([go = g_release.get_future().share()](std::function<void()> body) {
        std::thread([body = std::move(body), go] {
            go.wait();
            body();
            g_scanned.set_value();
        }).detach();
        return true;
    });
    grid() = test::gridOf(test::MoveAtCell7);
    Engine engine;
    if (!engine.nextMove(test::actionString()).empty() || !engineBusy()) {
        std::fputs("the scan did not start\n", stderr);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

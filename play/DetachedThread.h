#pragma once

// Starting a worker that runs on by itself: the engine's grid scan and the location's diagnosis.
// Whatever the body touches it must co-own, since nobody waits for it.

#include <functional>
#include <system_error>
#include <thread>
#include <utility>

namespace spw {

// Starts the body on a detached thread of its own; false when no thread could be made.
inline bool startDetachedThread(std::function<void()> body) {
    try {
        std::thread(std::move(body)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace spw

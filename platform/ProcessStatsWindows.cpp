#include "platform/ProcessStats.h"

#include <windows.h>

#include <psapi.h>

namespace spw {

namespace {

bool memoryCounters(PROCESS_MEMORY_COUNTERS_EX& counters) {
    counters = {};
    counters.cb = sizeof counters;
    return ::GetProcessMemoryInfo(::GetCurrentProcess(),
                                  reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                  sizeof counters) != 0;
}

} // namespace

long residentKb() {
    PROCESS_MEMORY_COUNTERS_EX counters;
    return memoryCounters(counters) ? static_cast<long>(counters.WorkingSetSize / 1024) : -1;
}

long heapInUseKb() {
    // The commit charge (PagefileUsage, the same figure as PrivateUsage, which Wine leaves 0).
    PROCESS_MEMORY_COUNTERS_EX counters;
    return memoryCounters(counters) ? static_cast<long>(counters.PagefileUsage / 1024) : -1;
}

int openHandles() {
    // A running process always holds handles: a count of none is Wine's, which counts nothing.
    DWORD count = 0;
    return ::GetProcessHandleCount(::GetCurrentProcess(), &count) && count > 0
               ? static_cast<int>(count)
               : -1;
}

} // namespace spw

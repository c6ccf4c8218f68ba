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
    PROCESS_MEMORY_COUNTERS_EX counters;
    return memoryCounters(counters) ? static_cast<long>(counters.PrivateUsage / 1024) : -1;
}

int openHandles() {
    DWORD count = 0;
    return ::GetProcessHandleCount(::GetCurrentProcess(), &count) ? static_cast<int>(count) : -1;
}

} // namespace spw

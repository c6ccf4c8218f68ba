#pragma once

// How much of the machine the running process holds, for the soak's leak checks.

namespace spw {

// The process's resident memory in KiB (VmRSS on Linux, the working set on Windows); -1 when it
// cannot be read.
long residentKb();
// The memory the allocator has handed out and not taken back, in KiB (glibc's mallinfo2; on Windows
// the process's committed private memory, which holds the heaps). Beside the resident memory it
// tells a leak (both grow) from pages kept for reuse (only the resident memory grows).
long heapInUseKb();
// The open file descriptors (Linux) or kernel handles (Windows); -1 when they cannot be counted
// (under Wine).
int openHandles();

} // namespace spw

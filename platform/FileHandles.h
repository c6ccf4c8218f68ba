#pragma once

// What the shared part of the file module (Files.cpp) asks of each platform's side
// (FilesPosix.cpp, FilesWindows.cpp). Only the platform layer includes this.

#include <cstddef>
#include <cstdint>
#include <string>

namespace spw::files {

// Reads up to `count` bytes from an open handle into `into`: the number read, 0 at the end of the
// file, or -1 with a short reason ("permission denied").
std::int64_t readFromHandle(std::intptr_t handle, std::uint8_t* into, std::size_t count,
                            std::string& reason);
void closeHandle(std::intptr_t handle);

// "<path>: the file is 2 MiB, larger than the limit of 1 MiB".
std::string overBudget(const std::string& path, std::uint64_t size, std::uint64_t budget);

} // namespace spw::files

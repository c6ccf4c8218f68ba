#include "platform/Files.h"

#include "platform/FileHandles.h"

#include <algorithm>

// The part of the file module that is the same on every platform; FilesPosix.cpp and
// FilesWindows.cpp open, read, close and replace the files themselves.

namespace spw {

std::string files::overBudget(const std::string& path, std::uint64_t size, std::uint64_t budget) {
    return path + ": the file is " + describeByteCount(size) + ", larger than the limit of " +
           describeByteCount(budget);
}

std::string describeByteCount(std::uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// --- reading ------------------------------------------------------------------------------------

InputFile::~InputFile() {
    close();
}

InputFile::InputFile(InputFile&& other) noexcept
    : m_handle(other.m_handle), m_size(other.m_size), m_budget(other.m_budget),
      m_readSoFar(other.m_readSoFar), m_path(std::move(other.m_path)) {
    other.m_handle = -1;
}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        m_size = other.m_size;
        m_budget = other.m_budget;
        m_readSoFar = other.m_readSoFar;
        m_path = std::move(other.m_path);
        other.m_handle = -1;
    }
    return *this;
}

void InputFile::close() {
    if (m_handle != -1)
        files::closeHandle(m_handle);
    m_handle = -1;
}

bool InputFile::read(std::vector<std::uint8_t>& into, std::uint64_t count, std::string& error) {
    if (m_handle == -1) {
        error = m_path + ": the file is not open";
        return false;
    }
    // One byte past the budget is read on purpose, so that a file grown since it was opened is
    // noticed rather than cut short.
    const std::uint64_t allowed = m_budget + 1 - m_readSoFar;
    count = std::min(count, allowed);
    const std::size_t start = into.size();
    into.resize(start + static_cast<std::size_t>(count));
    std::size_t got = 0;
    while (got < count) {
        std::string reason;
        const std::int64_t n = files::readFromHandle(m_handle, into.data() + start + got,
                                                     static_cast<std::size_t>(count - got), reason);
        if (n < 0) {
            into.resize(start + got);
            error = m_path + ": cannot read the file (" + reason + ")";
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    into.resize(start + got);
    m_readSoFar += got;
    if (m_readSoFar > m_budget) {
        into.resize(into.size() - 1);
        error = path() + ": the file grew larger than the limit of " + describeByteCount(m_budget);
        return false;
    }
    error.clear();
    return true;
}

bool InputFile::readAll(std::vector<std::uint8_t>& into, std::string& error) {
    // The size from the open is only a hint: the file may have changed since.
    into.reserve(into.size() + static_cast<std::size_t>(m_size - std::min(m_size, m_readSoFar)));
    for (;;) {
        const std::size_t before = into.size();
        if (!read(into, 1u << 16, error))
            return false;
        if (into.size() == before)
            return true;
    }
}

bool readFileBytes(const std::string& path, std::uint64_t maxBytes,
                   std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    InputFile file;
    if (!file.open(path, maxBytes, error) || !file.readAll(bytes, error)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool readTextFile(const std::string& path, std::uint64_t maxBytes, std::string& text,
                  std::string& error) {
    std::vector<std::uint8_t> bytes;
    const bool ok = readFileBytes(path, maxBytes, bytes, error);
    text.assign(bytes.begin(), bytes.end());
    return ok;
}

bool checkReadableFile(const std::string& path, std::uint64_t maxBytes, std::string& error) {
    InputFile file;
    return file.open(path, maxBytes, error);
}

// --- writing ------------------------------------------------------------------------------------

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string error;
    return writeFileAtomically(path, bytes, error);
}

} // namespace spw

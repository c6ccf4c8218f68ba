#pragma once

#include "platform/Folders.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace spw::test {

// A sparse file this large costs nothing to make: the budgets refuse it from its size alone. Wine
// refuses to grow a file past 4 GiB, so the Windows build uses that.
#ifdef _WIN32
inline constexpr std::uint64_t HugeSparseFileSize = 4ull << 30;
#else
inline constexpr std::uint64_t HugeSparseFileSize = 1ull << 40;
#endif

// A fresh folder under the system's temporary folder for one test, removed with everything in it
// at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        // A random name made exclusively: create_directory answers false for a name that exists.
        std::random_device random;
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        for (int attempt = 0; attempt < 64 && m_path.empty() && !error; ++attempt) {
            const std::filesystem::path folder =
                base / ("spw-test-" + std::to_string(random()) + std::to_string(random()));
            if (std::filesystem::create_directory(folder, error))
                m_path = pathToUtf8(folder);
        }
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(pathFromUtf8(m_path), error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const {
        return pathToUtf8(pathFromUtf8(m_path) / pathFromUtf8(name));
    }

    // The names in the folder, sorted, so a stray temporary file shows.
    std::string listing() const {
        std::set<std::string> sorted;
        for (const auto& entry : std::filesystem::directory_iterator(pathFromUtf8(m_path)))
            sorted.insert(pathToUtf8(entry.path().filename()));
        std::string names;
        for (const std::string& name : sorted)
            names += (names.empty() ? "" : " ") + name;
        return names;
    }

    static std::string read(const std::string& path) {
        std::ifstream in(pathFromUtf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(pathFromUtf8(path), std::ios::binary) << text;
    }

private:
    std::string m_path;
};

} // namespace spw::test

#pragma once

// Reading and writing the program's files: one way to open a file for reading (a regular file of a
// bounded size, opened without ever blocking) and one way to replace a file safely.

#include "platform/Folders.h"

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spw {

// How large each kind of file the program reads may be. A file over its budget is refused before
// anything is read, so a huge or sparse file costs neither time nor memory.
inline constexpr std::uint64_t SettingsFileBudget = 1u << 20;     // the settings file
inline constexpr std::uint64_t GlyphTableFileBudget = 1u << 20;   // a glyph table (--table)
inline constexpr std::uint64_t RankPictureFileBudget = 64u << 10; // "rank.bmp"
// A start-up sound: over a minute of CD-quality wave audio.
inline constexpr std::uint64_t SoundFileBudget = 16u << 20;
// A picture handed to spinwright-inspect: its pixel count is checked from the header before any
// pixel memory is allocated, and the file may hold no more than such a picture needs.
inline constexpr std::uint64_t PicturePixelBudget = 64u << 20;
inline constexpr std::uint64_t PictureFileBudget = PicturePixelBudget * 4 + (64u << 10);

// "1 MiB", "64 KiB", "300 bytes": a budget as a reason names it.
std::string describeByteCount(std::uint64_t bytes);

// A file opened for reading: its handle closes with it.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path`, which must be a regular file of at most `maxBytes` bytes. The open never waits:
    // a FIFO, a device, a socket or a folder is refused with a reason that says what it is (on
    // Windows also a device name such as NUL or CON, a pipe and a reparse point). False and a
    // one-line reason naming the file otherwise.
    bool open(const std::string& path, std::uint64_t maxBytes, std::string& error);

    // The file's size when it was opened.
    std::uint64_t size() const { return m_size; }
    const std::string& path() const { return m_path; }

    // Reads up to `count` more bytes (fewer at the end of the file) and appends them to `into`.
    // Never reads past the budget given to open, even when the file grows meanwhile. False and a
    // reason on a read error.
    bool read(std::vector<std::uint8_t>& into, std::uint64_t count, std::string& error);
    // The rest of the file; false when it turns out larger than the budget.
    bool readAll(std::vector<std::uint8_t>& into, std::string& error);

    void close();

private:
    // The descriptor on POSIX, the HANDLE on Windows; -1 (INVALID_HANDLE_VALUE) when closed.
    std::intptr_t m_handle = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_budget = 0;
    std::uint64_t m_readSoFar = 0;
    std::string m_path;
};

// The whole of a regular file of at most `maxBytes` bytes. False and a reason naming the file
// (missing, a folder, a FIFO, over the budget ...) otherwise; `bytes` is then empty.
bool readFileBytes(const std::string& path, std::uint64_t maxBytes,
                   std::vector<std::uint8_t>& bytes, std::string& error);
bool readTextFile(const std::string& path, std::uint64_t maxBytes, std::string& text,
                  std::string& error);

// For a path handed to another library, which opens it itself (a sound played by Qt): true when
// `path` is, right now, a regular file of at most `maxBytes` bytes that can be opened for reading.
// The check opens the file the same non-blocking way and closes it at once. False and a one-line
// reason naming the file otherwise.
bool checkReadableFile(const std::string& path, std::uint64_t maxBytes, std::string& error);

// Replaces the file at `path` with `bytes` so that the old file stays whole whatever happens: a
// temporary file with an unpredictable name made exclusively in the same folder, written, flushed
// to disk, given the old file's permission bits (on Windows its attributes), then renamed over the
// target. A target that is a symbolic link is replaced where the link points; a link that points
// nowhere is left alone and refused, and so is a target that is a folder, a device, a FIFO or a
// socket (nothing is opened there). On Windows a read-only file is refused too, as Windows refuses
// to replace it. A write past the file-size limit (`ulimit -f`) is reported, not fatal. The
// temporary file is removed on every failure, and temporary files of the same target that an
// earlier save left when it was killed are removed before the write. False and a one-line reason
// naming the file when it could not be written.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& error);
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Before a long job whose result is written at the end: true when writeFileAtomically would, as
// far as can be told now, be able to write `path` (it is absent or a regular file, or a link to
// one; its folder exists and may be written). False and the reason writeFileAtomically would give
// otherwise. Nothing is created.
bool checkFileCanBeWritten(const std::string& path, std::string& error);

// The same for a folder that files will be written into: it exists, is a folder, and a file can
// be made in it (tried with a file removed at once). False and a one-line reason naming it
// otherwise.
bool checkFolderCanBeWritten(const std::string& folder, std::string& error);

// Appends `bytes` to the file at `path`, creating it when it is missing: for a log, which grows a
// line at a time, byte for byte (no line-end translation on any platform). The open never waits,
// and a FIFO, a device, a socket or a folder is refused. False and a one-line reason naming the
// file otherwise.
bool appendToFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

// Whether nothing at all is at `path`: no file, folder, link (not even a dangling one) and, on
// Windows, no device name such as NUL. A path that cannot be looked at counts as something there.
bool isMissing(const std::string& path);

// Removes the file at `path`; true when it is gone (also when it was never there).
bool removeFile(const std::string& path);

// Makes a write past the file-size limit fail with EFBIG instead of ending the process with
// SIGXFSZ (POSIX; Windows has no such signal). writeFileAtomically does this itself; the program's
// start-up may call it so that every other write (logs, PNG output) behaves the same. Leaves a
// handler someone else installed alone.
void ignoreFileSizeSignal();

// The calendar parts of `when` in the user's time zone, for names and dates of files the user
// reads (localtime_r on POSIX, localtime_s on Windows: safe beside other threads).
std::tm localCalendarParts(std::time_t when);

} // namespace spw

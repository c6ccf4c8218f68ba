#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spw {

// The text of a profile file ("[SECTION]" header lines, "key=value" entry lines), read and edited
// line by line so that an edit changes one entry and leaves every other byte of the file alone.
//
// Reading rules: section and key names are compared ignoring ASCII case; whitespace around names
// and values is ignored; a value written inside one pair of double quotes reads without them; lines
// starting with ';' are comments; entries above the first header belong to no section; where a
// key occurs twice in a section the first one counts. A UTF-8 byte-order mark before the first line
// is ignored. Lines end in "\n" or "\r\n"; each line keeps its own ending.
class ProfileText {
public:
    ProfileText() = default;
    explicit ProfileText(std::string_view text);

    // The value of the first entry `key` in a section named `section`; nothing when there is none.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Replaces the first entry `key` of the section, or adds it after the section's last non-blank
    // line, or adds the section with the entry at the end of the text. New lines take the ending
    // of the text's first line ("\n" in a text that has none). False, and nothing changed, when the
    // entry could not be read back as written: an empty or padded name, a section name holding
    // ']', a key holding '=' or starting with '[' or ';', or a line break or NUL anywhere.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

    std::string text() const;

private:
    struct Line {
        std::string content; // without its ending
        std::string ending;  // "\n", "\r\n", or "" for a last line that has none
    };
    std::string_view parsed(std::size_t index) const;
    std::string newline() const;

    std::vector<Line> m_lines;
};

// The integer read of a profile value: an optional sign and the leading decimal digits ("12abc" is
// 12, "abc" is 0), saturated to the range of int. An empty value gives `absent`, as a missing one.
int profileInt(std::string_view value, int absent);

// One entry to write.
struct ProfileEntry {
    std::string_view section;
    std::string_view key;
    std::string value;
};

// A profile file read once, whole: its entries, or why it could not be read.
struct ProfileReading {
    enum class State { Missing, Read, Unreadable };
    State state = State::Missing;
    ProfileText profile;  // empty unless Read
    std::string original; // the file's text as read
    std::string reason;   // Unreadable: one line naming the file (a folder, a FIFO, too large ...)

    std::optional<std::string> value(std::string_view section, std::string_view key) const {
        return profile.value(section, key);
    }
};

// The accessor for one profile file. It keeps nothing but the path: every read opens the file
// afresh, and every write reads the file, edits it in memory and replaces it through a temporary
// file beside it, so a crash or a full disk during a save leaves the old file whole. The file is
// opened the safe way (platform/Files.h): only a regular file within SettingsFileBudget is read;
// anything else reads as Unreadable, which answers every key with its default and is never
// overwritten.
class CConfig {
public:
    // The settings file: "Corvell.ini" in settingsFolder().
    CConfig();
    explicit CConfig(std::string path);
    virtual ~CConfig() = default;

    const std::string& path() const { return m_path; }

    // The whole file, read once; a load answers every key from this.
    ProfileReading readProfile() const;

    // Missing or unreadable file, section or key: the default.
    int getInt(std::string_view section, std::string_view key, int defaultValue) const;
    std::string getString(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;

    // False when the file could not be written; the file is then as it was. The folder of the file
    // is made when missing. A file that exists but cannot be read is never overwritten, as that
    // would throw away its other lines.
    bool writeInt(std::string_view section, std::string_view key, int value);
    bool writeString(std::string_view section, std::string_view key, std::string_view text);
    // Several entries at once, in order, with a single replacement of the file: either all of them
    // reach the file or none does.
    bool writeEntries(std::span<const ProfileEntry> entries);
    // Why the last write failed, in one line; empty after a write that succeeded.
    const std::string& lastError() const { return m_lastError; }

private:
    std::optional<std::string> read(std::string_view section, std::string_view key) const;

    std::string m_path;
    std::string m_lastError;
};

} // namespace spw

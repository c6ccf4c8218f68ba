#include "settings/Config.h"

#include "platform/Files.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>

namespace spw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Blanks = " \t\r\v\f";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(Blanks) - first + 1);
}

// Whether a file's text can be taken for a settings file: nothing but blanks, or a "[SECTION]"
// header line somewhere in it, and no NUL byte.
bool looksLikeProfile(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        return false;
    bool blank = true;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = trim(text.substr(start, end - start));
        if (!line.empty() && line.front() == '[' && line.find(']') != std::string_view::npos)
            return true;
        blank = blank && line.empty();
        start = end + 1;
    }
    return blank;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// The section name of a header line, or nothing when the line is not a header.
std::optional<std::string_view> headerName(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim(line.substr(1, close - 1));
}

struct EntryLine {
    std::string_view key;
    std::string_view value;
};

std::optional<EntryLine> entryOf(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '[')
        return std::nullopt;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    EntryLine entry{trim(line.substr(0, equals)), trim(line.substr(equals + 1))};
    if (entry.key.empty())
        return std::nullopt;
    if (entry.value.size() >= 2 && entry.value.front() == '"' && entry.value.back() == '"')
        entry.value = entry.value.substr(1, entry.value.size() - 2);
    return entry;
}

bool holdsLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool isPadded(std::string_view s) {
    return trim(s).size() != s.size();
}

// The value as it must stand in the file to read back unchanged: quoted when its own edges would
// otherwise be trimmed or taken for quotes.
std::string storedValue(std::string_view value) {
    const bool quote =
        isPadded(value) || (value.size() >= 2 && value.front() == '"' && value.back() == '"');
    if (!quote)
        return std::string(value);
    // Appended piece by piece: GCC 12 at -O3 takes `"\"" + std::string(value)` for an overlapping
    // copy and warns (-Wrestrict) where nothing overlaps.
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

} // namespace

// --- ProfileText -------------------------------------------------------------------------------

ProfileText::ProfileText(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            m_lines.push_back({std::string(text.substr(start)), ""});
            break;
        }
        const bool crlf = end > start && text[end - 1] == '\r';
        const auto contentEnd = crlf ? end - 1 : end;
        m_lines.push_back(
            {std::string(text.substr(start, contentEnd - start)), crlf ? "\r\n" : "\n"});
        start = end + 1;
    }
}

std::string_view ProfileText::parsed(std::size_t index) const {
    std::string_view content = m_lines[index].content;
    if (index == 0 && content.starts_with(ByteOrderMark))
        content.remove_prefix(ByteOrderMark.size());
    return content;
}

std::string ProfileText::newline() const {
    for (const Line& line : m_lines)
        if (!line.ending.empty())
            return line.ending;
    return "\n";
}

std::optional<std::string> ProfileText::value(std::string_view section,
                                              std::string_view key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string_view line = parsed(i);
        if (const auto name = headerName(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto entry = entryOf(line); entry && sameName(entry->key, key))
            return std::string(entry->value);
    }
    return std::nullopt;
}

bool ProfileText::setValue(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || isPadded(section) || holdsLineBreakOrNul(section) ||
        section.find(']') != std::string_view::npos)
        return false;
    if (key.empty() || isPadded(key) || holdsLineBreakOrNul(key) ||
        key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';')
        return false;
    if (holdsLineBreakOrNul(value))
        return false;
    const std::string entryText = std::string(key) + "=" + storedValue(value);

    bool inSection = false;
    bool inFirstSection = false;
    std::optional<std::size_t> insertAfter; // in the first section of that name
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string_view line = parsed(i);
        if (const auto name = headerName(line)) {
            inSection = sameName(*name, section);
            inFirstSection = inSection && !insertAfter;
            if (inFirstSection)
                insertAfter = i;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto entry = entryOf(line); entry && sameName(entry->key, key)) {
            m_lines[i].content = entryText;
            return true;
        }
        if (inFirstSection && !trim(line).empty())
            insertAfter = i;
    }

    const std::string ending = newline();
    if (!m_lines.empty() && m_lines.back().ending.empty())
        m_lines.back().ending = ending;
    if (insertAfter) {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(*insertAfter + 1),
                       {entryText, ending});
        return true;
    }
    if (!m_lines.empty() && !trim(parsed(m_lines.size() - 1)).empty())
        m_lines.push_back({"", ending});
    m_lines.push_back({"[" + std::string(section) + "]", ending});
    m_lines.push_back({entryText, ending});
    return true;
}

std::string ProfileText::text() const {
    std::string out;
    for (const Line& line : m_lines) {
        out += line.content;
        out += line.ending;
    }
    return out;
}

int profileInt(std::string_view value, int absent) {
    if (value.empty())
        return absent;
    std::size_t i = 0;
    bool negative = false;
    if (value[0] == '+' || value[0] == '-') {
        negative = value[0] == '-';
        ++i;
    }
    // Accumulated as a negative number, whose range reaches the minimum of int.
    constexpr std::int64_t Lowest = std::numeric_limits<int>::min();
    std::int64_t number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = number * 10 - (value[i] - '0');
        if (number < Lowest) {
            number = Lowest;
            break;
        }
    }
    if (negative)
        return static_cast<int>(number);
    return number < -std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                     : static_cast<int>(-number);
}

// --- CConfig -----------------------------------------------------------------------------------

CConfig::CConfig() : m_path(settingsFilePath()) {}

CConfig::CConfig(std::string path) : m_path(std::move(path)) {}

ProfileReading CConfig::readProfile() const {
    ProfileReading reading;
    if (isMissing(m_path)) {
        reading.state = ProfileReading::State::Missing;
        return reading;
    }
    std::string text;
    if (!readTextFile(m_path, SettingsFileBudget, text, reading.reason)) {
        reading.state = ProfileReading::State::Unreadable;
        return reading;
    }
    reading.state = ProfileReading::State::Read;
    reading.profile = ProfileText(text);
    reading.original = std::move(text);
    return reading;
}

std::optional<std::string> CConfig::read(std::string_view section, std::string_view key) const {
    return readProfile().value(section, key);
}

int CConfig::getInt(std::string_view section, std::string_view key, int defaultValue) const {
    const auto value = read(section, key);
    return value ? profileInt(*value, defaultValue) : defaultValue;
}

std::string CConfig::getString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
    return read(section, key).value_or(std::string(defaultValue));
}

bool CConfig::writeInt(std::string_view section, std::string_view key, int value) {
    return writeString(section, key, std::to_string(value));
}

bool CConfig::writeString(std::string_view section, std::string_view key, std::string_view text) {
    const ProfileEntry entry{section, key, std::string(text)};
    return writeEntries({&entry, 1});
}

bool CConfig::writeEntries(std::span<const ProfileEntry> entries) {
    ProfileReading reading = readProfile();
    if (reading.state == ProfileReading::State::Unreadable) {
        m_lastError = reading.reason + "; it was left alone";
        return false;
    }
    ProfileText& profile = reading.profile;
    for (const ProfileEntry& entry : entries)
        if (!profile.setValue(entry.section, entry.key, entry.value)) {
            m_lastError = std::string(entry.section) + " " + std::string(entry.key) +
                          ": the value cannot be stored (it holds a line break or a NUL)";
            return false;
        }
    const std::string after = profile.text();
    if (after == reading.original && reading.state == ProfileReading::State::Read)
        return true;

    // A settings file that is a link (to a file kept with the user's other dotfiles, say) stays
    // a link: the file it points to is the one replaced (writeFileAtomically follows it, and
    // refuses a link that points nowhere).
    const fs::path target = pathFromUtf8(m_path);
    std::error_code error;
    const bool link = fs::is_symlink(fs::symlink_status(target, error));
    // A link can point anywhere: at a file that is no settings file (a copy of a system file, a
    // document) the settings' lines are not added, and the user is told why.
    if (link && reading.state == ProfileReading::State::Read &&
        !looksLikeProfile(reading.original)) {
        m_lastError = m_path + ": is a link to " + pathToUtf8(fs::weakly_canonical(target, error)) +
                      ", which does not look like a settings file (it has no [SECTION] line); it "
                      "was left alone";
        return false;
    }
    if (!link && target.has_parent_path() &&
        !makeSettingsFolder(pathToUtf8(target.parent_path()), &m_lastError))
        return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(after.data());
    if (!writeFileAtomically(m_path, {bytes, after.size()}, m_lastError))
        return false;
    m_lastError.clear();
    return true;
}

} // namespace spw

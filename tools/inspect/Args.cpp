#include "tools/inspect/Command.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace spw::inspect {

Args::Args(std::vector<std::string> words, const std::vector<std::string>& flags) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.rfind("--", 0) != 0 || w.size() == 2) {
            m_positional.push_back(w);
            continue;
        }
        // "--name value" and "--name=value" alike.
        const std::size_t equals = w.find('=');
        const std::string name = w.substr(2, equals == std::string::npos ? equals : equals - 2);
        if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
            if (equals != std::string::npos)
                throw UsageError("--" + name + " takes no value");
            m_flags[name] = true;
            continue;
        }
        if (equals == std::string::npos && i + 1 >= words.size())
            throw UsageError("--" + name + " needs a value");
        if (m_options.count(name) != 0)
            throw UsageError("--" + name + " is given twice");
        m_options[name] = equals == std::string::npos ? words[++i] : w.substr(equals + 1);
    }
}

const std::string& Args::positional(std::size_t i) const {
    if (i >= m_positional.size())
        throw UsageError("missing argument");
    return m_positional[i];
}

std::optional<std::string> Args::option(const std::string& name) const {
    auto it = m_options.find(name);
    if (it == m_options.end())
        return std::nullopt;
    return it->second;
}

int Args::intOption(const std::string& name, int fallback) const {
    const auto text = option(name);
    return text ? parseInt(*text, "--" + name) : fallback;
}

int Args::intOption(const std::string& name, int fallback, int low, int high) const {
    const auto text = option(name);
    return text ? parseIntBetween(*text, "--" + name, low, high) : fallback;
}

std::optional<Rect> Args::rectOption(const std::string& name) const {
    const auto text = option(name);
    if (!text)
        return std::nullopt;
    return parseRect(*text);
}

std::optional<Colour> Args::colourOption(const std::string& name) const {
    const auto text = option(name);
    if (!text)
        return std::nullopt;
    return parseColour(*text);
}

void Args::allowOnly(const std::vector<std::string>& names) const {
    const auto known = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    for (const auto& [name, value] : m_options)
        if (!known(name))
            throw UsageError("unknown option --" + name);
    for (const auto& [name, value] : m_flags)
        if (!known(name))
            throw UsageError("unknown option --" + name);
}

int parseInt(const std::string& text, const std::string& what) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (!text.empty() && ec == std::errc::result_out_of_range && ptr == end)
        throw UsageError(what + " is out of range: '" + text + "'");
    if (text.empty() || ec != std::errc() || ptr != end)
        throw UsageError(what + " must be a whole number, not '" + text + "'");
    return value;
}

int parseIntBetween(const std::string& text, const std::string& what, int low, int high) {
    const auto outside = [&] {
        return UsageError(what + " must be a whole number from " + std::to_string(low) + " to " +
                          std::to_string(high) + ", not '" + text + "'");
    };
    int value = 0;
    try {
        value = parseInt(text, what);
    } catch (const UsageError&) {
        // A number too large for an int is outside the range too; anything else is no number.
        std::size_t digits = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        if (digits < text.size() &&
            std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            throw outside();
        throw;
    }
    if (value < low || value > high)
        throw outside();
    return value;
}

int parseCoordinate(const std::string& text, const std::string& what) {
    return parseIntBetween(text, what, -CoordinateLimit, CoordinateLimit);
}

Point parsePoint(const std::string& text, const std::string& what) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
        throw InputError(what + " is not X,Y: " + text);
    return {parseCoordinate(text.substr(0, comma), what),
            parseCoordinate(text.substr(comma + 1), what)};
}

Rect parseRect(const std::string& text) {
    int v[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        if ((i < 3) != (comma != std::string::npos))
            throw UsageError("a rectangle is L,T,R,B, not '" + text + "'");
        v[i] = parseCoordinate(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
            "a rectangle's side");
        start = comma + 1;
    }
    return {v[0], v[1], v[2], v[3]};
}

Colour parseColour(const std::string& text) {
    const auto hex = [&](const std::string& digits) {
        unsigned value = 0;
        const char* end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, value, 16);
        if (digits.empty() || digits.size() > 6 || ec != std::errc() || ptr != end)
            throw UsageError("a colour is #RRGGBB or 0xBBGGRR, not '" + text + "'");
        return value;
    };
    if (text.size() == 7 && text[0] == '#') {
        const unsigned rgb = hex(text.substr(1));
        return makeColour(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                          static_cast<int>(rgb & 0xFF));
    }
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return hex(text.substr(2));
    throw UsageError("a colour is #RRGGBB or 0xBBGGRR, not '" + text + "'");
}

} // namespace spw::inspect

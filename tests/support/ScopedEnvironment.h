#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace spw::test {

// Sets or clears environment variables for one scope and puts the old values back.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    // One variable set (or cleared, for a null value) from the start.
    ScopedEnvironment(const char* name, const char* value) { set(name, value); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const char* name, const std::optional<std::string>& value) {
        if (m_saved.count(name) == 0) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        put(name, value);
    }
    void set(const char* name, const char* value) {
        set(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    void set(const char* name, const std::string& value) {
        set(name, std::optional<std::string>(value));
    }

    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_saved)
            put(name.c_str(), value);
    }

private:
    static void put(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
        // An empty value removes the variable from the C runtime's environment.
        ::_putenv_s(name, value ? value->c_str() : "");
#else
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
#endif
    }

    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace spw::test

/*
 * Set and Unset note a variable's earlier value before changing it, and the destructor writes the
 * noted values back.
 */
#pragma once
// Environment variables set for one test and put back as they were when it ends.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace KXTest {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment()
    {
        for (const auto& [name, previous] : m_saved) {
            if (previous)
                setenv(name.c_str(), previous->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::string& value)
    {
        Save(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name)
    {
        Save(name);
        unsetenv(name.c_str());
    }

private:
    void Save(const std::string& name)
    {
        // Only the first change of a name is noted: after Set("A", "1") and Set("A", "2") the map
        // still holds what A was before both.
        if (m_saved.count(name) != 0)
            return;
        const char* value = std::getenv(name.c_str());
        // nullopt marks a variable that was not set, so it is unset again rather than left as an
        // empty string.
        m_saved[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }

    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace KXTest

/*
 * Changes environment variables and undoes the changes on destruction. Each change first records
 * the value it replaces, and the destructor plays these records back.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

// Sets and unsets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() {
        // Newest first, so that the oldest record wins when a name was changed twice. With A=x,
        // setting 1 and then 2 records x and 1; going back restores 1, then x.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }
    // A copy would restore the same values a second time.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::string& value) {
        Save(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Save(name);
        ::unsetenv(name.c_str());
    }
    // Null unsets.
    void Assign(const std::string& name, const char* value) {
        if (value != nullptr) {
            Set(name, value);
        } else {
            Unset(name);
        }
    }

private:
    void Save(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        // Copies the text, because a later setenv may invalidate the pointer from getenv. An unset
        // variable is kept apart from an empty one, so it is unset again and not left empty.
        _saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

} // namespace Testing

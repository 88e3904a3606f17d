/*
 * Keeps one process-wide list of named reset functions: owners add theirs, usually during static
 * initialisation, and ResetAll runs them in registration order.
 */
#include "platform/core/SessionState.h"

namespace Platform {

namespace {
struct Entry {
    std::string_view name;
    SessionState::Reset reset;
};

// Constructed on first use: owners register from static initialisers in any order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

bool SessionState::Register(std::string_view name, Reset reset) {
    for (const Entry& entry : Entries()) {
        if (entry.name == name) {
            return true;
        }
    }
    Entries().push_back(Entry{name, reset});
    return true;
}

// The language does not fix the order of registration across source files, so no reset may count
// on another having run first.
void SessionState::ResetAll() {
    for (const Entry& entry : Entries()) {
        entry.reset();
    }
}

std::vector<std::string_view> SessionState::Names() {
    std::vector<std::string_view> names;
    for (const Entry& entry : Entries()) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace Platform

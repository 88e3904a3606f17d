#pragma once

#include <string_view>

namespace Platform {

// An engine invariant that must hold in every build: when it does not, the file, the line, the
// condition and the message go to stderr and the log, and the process aborts. Unlike assert it is
// never compiled out, because a broken invariant here means memory the engine no longer owns.
#define PLATFORM_CHECK(condition, message)                                                                   \
    ((condition) ? static_cast<void>(0) : ::Platform::CheckFailed(__FILE__, __LINE__, #condition, (message)))

[[noreturn]] void CheckFailed(const char* file, int line, const char* condition, std::string_view message);

} // namespace Platform

#include "platform/core/Check.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>

namespace Platform {

void CheckFailed(const char* file, int line, const char* condition, std::string_view message) {
    const std::string text =
        fmt::format("{}:{}: engine check failed: {} ({})", file, line, message, condition);
    // Always to stderr: an installed sink (a test's capture) would otherwise swallow the reason.
    std::fprintf(stderr, "[fatal] %s\n", text.c_str());
    std::fflush(stderr);
    if (Log::HasSink()) {
        Log::Error(text);
    }
    std::abort();
}

} // namespace Platform

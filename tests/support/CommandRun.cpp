/*
 * Builds one shell command line, reads its output through a pipe to the end and turns the wait
 * status into an exit code.
 */
#include "support/CommandRun.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace Testing {

CommandResult RunQuorvane(const std::string& arguments, bool withErrors, const std::string& prefix) {
    const std::string command = (prefix.empty() ? std::string() : prefix + " ") + QUORVANE_BINARY + " " +
                                arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 1024> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    // Only a normal exit has a code; a shell ended by a signal gives -1, the same as a pipe that
    // never opened.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace Testing

#pragma once

#include <string>

namespace Testing {

// What a command printed and how it ended.
struct CommandResult {
    int exitCode = -1;
    std::string output;
};

// Runs the game's executable with the arguments through the shell. With `withErrors` standard
// error is captured too; otherwise it is discarded, so the output holds only what the game prints
// for scripts. A non-empty `prefix` goes before the executable (environment settings, a wrapper
// such as xvfb-run).
CommandResult RunQuorvane(const std::string& arguments, bool withErrors = true,
                          const std::string& prefix = "");

} // namespace Testing

// The command line: the input is split into arguments at newlines.
#include "app/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Each newline ends one argument, so two in a row give an empty one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{"quorvane"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    // The tail after the last newline counts too: "a\nb" gives "a" and "b", and an empty input
    // gives one empty argument.
    arguments.push_back(current);
    std::vector<char*> argv;
    // These pointers lead into the strings, so `arguments` must not change after this loop.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // Ends the array as main's argv ends; argc leaves it out.
    argv.push_back(nullptr);
    Quorvane::CommandLine options;
    options.Parse(static_cast<int>(arguments.size()), argv.data());
    return 0;
}

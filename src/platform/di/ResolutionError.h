#pragma once

#include <stdexcept>

namespace Platform {

// Thrown by the container when a binding cannot be made or a dependency cannot be supplied
// (missing binding, duplicate binding, a cycle, a template without the wanted component).
// The message names the type that asked and the type that is missing.
class ResolutionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Platform

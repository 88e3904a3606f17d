#pragma once

#include <string>

namespace Platform {

// Shader programs from GLSL source: compiled and linked in one call, with the driver's message
// when either step fails. Needs the GL context current.
class GlProgram {
public:
    // The linked program in `program`, or false with the message in `error` (nothing is left behind).
    static bool Link(const std::string& vertex, const std::string& fragment, unsigned& program,
                     std::string& error);
};

} // namespace Platform

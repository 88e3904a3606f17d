// clang-format off
#include <epoxy/gl.h>
// clang-format on

#include "platform/render/GlProgram.h"

#include <fmt/format.h>

namespace Platform {

namespace {

// On success the caller owns the shader object. On failure it is deleted and set to 0, so only the
// message is left to pass on.
bool Compile(GLenum stage, const std::string& source, GLuint& shader, std::string& error) {
    shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return true;
    }
    // Longer messages are cut to fit, with the terminating zero included.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error =
        fmt::format("{} shader does not compile: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    glDeleteShader(shader);
    shader = 0;
    return false;
}

} // namespace

bool GlProgram::Link(const std::string& vertex, const std::string& fragment, unsigned& program,
                     std::string& error) {
    GLuint vs = 0;
    GLuint fs = 0;
    if (!Compile(GL_VERTEX_SHADER, vertex, vs, error)) {
        return false;
    }
    if (!Compile(GL_FRAGMENT_SHADER, fragment, fs, error)) {
        // The vertex shader has already compiled by now, so this exit has to free it.
        glDeleteShader(vs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: it lives until the program lets go of it. Doing
    // this before the link check covers both outcomes, and deleting the program later frees the
    // shaders too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        return true;
    }
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = fmt::format("shader program does not link: {}", log);
    glDeleteProgram(program);
    program = 0;
    return false;
}

} // namespace Platform

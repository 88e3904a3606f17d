// clang-format off
// epoxy first: it must come before anything that pulls in the system GL headers.
#include <epoxy/gl.h>
// clang-format on

#include "platform/render/GlRenderer.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

namespace Platform {

namespace {

constexpr const char* WorldVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uBendForward; // the camera's forward, flattened onto the ground
uniform vec3 uBendRight;
uniform float uBend;
uniform float uBendH;
out vec3 vWorld;    // bent: what the eye sees
out vec3 vSurface;  // unbent: where patterns stick
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vSurface = world.xyz;
    float ahead = max(dot(world.xyz - uCameraPosition, uBendForward), 0.0);
    float curve = ahead * ahead * BEND_SCALE;
    world.xyz += vec3(0.0, uBend * curve, 0.0) + uBendRight * (uBendH * curve);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* WorldFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vSurface;
uniform vec3 uCameraPosition;
uniform vec4 uColor;
uniform vec4 uStripeColor;
uniform float uStripeWidth;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogEnabled;
uniform int uFogMode; // 0 linear, 1 exponential, 2 exponential squared
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toEye = uCameraPosition - vWorld;
    if (dot(normal, toEye) < 0.0) normal = -normal;
    vec3 base = uColor.rgb;
    if (uStripeWidth > 0.0 && mod(floor((vSurface.x + vSurface.z) / uStripeWidth), 2.0) >= 1.0) {
        base = uStripeColor.rgb;
    }
    float diffuse = max(dot(normal, -uLightDirection), 0.0);
    vec3 lit = base * (uAmbient + uLightColor * diffuse);
    float fog = 0.0;
    if (uFogEnabled != 0) {
        float d = length(toEye);
        float visible;
        if (uFogMode == 0) {
            float span = uFogEnd - uFogStart;
            visible = span > 0.0 ? (uFogEnd - d) / span : (d < uFogEnd ? 1.0 : 0.0);
        } else if (uFogMode == 1) {
            visible = exp(-uFogDensity * d);
        } else {
            float x = uFogDensity * d;
            visible = exp(-x * x);
        }
        fog = 1.0 - clamp(visible, 0.0, 1.0);
    }
    fragColor = vec4(mix(lit, uFogColor, fog), 1.0);
}
)";

// One triangle that covers the screen; the gradient runs from the bottom edge to the top one.
constexpr const char* SkyVertexShader = R"(#version 330 core
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vHeight = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr const char* SkyFragmentShader = R"(#version 330 core
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uBottom.rgb, uTop.rgb, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)";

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
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error =
        fmt::format("{} shader does not compile: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    glDeleteShader(shader);
    shader = 0;
    return false;
}

bool Link(const std::string& vertex, const std::string& fragment, GLuint& program, std::string& error) {
    GLuint vs = 0;
    GLuint fs = 0;
    if (!Compile(GL_VERTEX_SHADER, vertex, vs, error)) {
        return false;
    }
    if (!Compile(GL_FRAGMENT_SHADER, fragment, fs, error)) {
        glDeleteShader(vs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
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

std::string WithBendScale(const char* source) {
    std::string text(source);
    const std::string define = fmt::format("#define BEND_SCALE {:.6f}\n", GlRenderer::BendScale);
    text.insert(text.find('\n') + 1, define);
    return text;
}

void SetColor3(GLint location, const Vector4& color) {
    glUniform3f(location, color.x, color.y, color.z);
}

} // namespace

GlRenderer::GlRenderer(SceneManager& scenes) : _scenes(scenes) {}

GlRenderer::~GlRenderer() {
    if (!_ready) {
        return;
    }
    for (GpuMesh& mesh : _meshes) {
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    glDeleteVertexArrays(1, &_skyVertexArray);
    glDeleteProgram(_worldProgram);
    glDeleteProgram(_skyProgram);
}

bool GlRenderer::Initialise(std::string& error) {
    if (_ready) {
        return true;
    }
    if (!Link(WithBendScale(WorldVertexShader), WorldFragmentShader, _worldProgram, error) ||
        !Link(SkyVertexShader, SkyFragmentShader, _skyProgram, error)) {
        return false;
    }
    const auto at = [this](const char* name) { return glGetUniformLocation(_worldProgram, name); };
    _u = Uniforms{at("uModel"),       at("uViewProjection"), at("uCameraPosition"), at("uBendForward"),
                  at("uBendRight"),   at("uBend"),           at("uBendH"),          at("uColor"),
                  at("uStripeColor"), at("uStripeWidth"),    at("uLightDirection"), at("uLightColor"),
                  at("uAmbient"),     at("uFogMode"),        at("uFogEnabled"),     at("uFogDensity"),
                  at("uFogStart"),    at("uFogEnd"),         at("uFogColor")};
    _skyTop = glGetUniformLocation(_skyProgram, "uTop");
    _skyBottom = glGetUniformLocation(_skyProgram, "uBottom");
    glGenVertexArrays(1, &_skyVertexArray);

    for (std::size_t i = 0; i < _meshes.size(); ++i) {
        const PrimitiveMesh data = PrimitiveMesh::Build(static_cast<PrimitiveType>(i));
        GpuMesh& mesh = _meshes[i];
        glGenVertexArrays(1, &mesh.vertexArray);
        glBindVertexArray(mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.positions.size() * sizeof(Vector3)),
                     data.positions.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
        mesh.indexCount = static_cast<int>(data.indices.size());
    }
    glBindVertexArray(0);
    _ready = true;
    return true;
}

void GlRenderer::SetViewport(int width, int height) {
    if (width > 0 && height > 0) {
        _width = width;
        _height = height;
    }
}

void GlRenderer::DrawSky() {
    const RenderSettings::Values& settings = RenderSettings::Current();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(_skyProgram);
    glUniform4fv(_skyTop, 1, glm::value_ptr(settings.skyTopColor));
    glUniform4fv(_skyBottom, 1, glm::value_ptr(settings.skyBottomColor));
    glBindVertexArray(_skyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::Render() {
    CountFrame();
    if (!_ready) {
        return;
    }
    glViewport(0, 0, _width, _height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky();

    _draws.Collect(_scenes);
    Camera* camera = _draws.GetCamera();
    if (camera == nullptr) {
        glBindVertexArray(0);
        return;
    }
    camera->SetAspect(_width, _height);
    const Transform& eye = camera->GetTransform();
    const Vector3 eyePosition = eye.Position();
    Vector3 forward = eye.Forward();
    forward.y = 0.0f;
    forward = glm::dot(forward, forward) > 1e-8f ? glm::normalize(forward) : Math::Forward;
    const Vector3 right = glm::cross(Math::Up, forward); // left-handed: up x forward is right
    const Matrix4x4 viewProjection = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();

    const RenderSettings::Values& settings = RenderSettings::Current();
    const Vector3 light = glm::dot(settings.lightDirection, settings.lightDirection) > 1e-8f
                              ? glm::normalize(settings.lightDirection)
                              : -Math::Up;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glUseProgram(_worldProgram);
    glUniformMatrix4fv(_u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_u.cameraPosition, 1, glm::value_ptr(eyePosition));
    glUniform3fv(_u.bendForward, 1, glm::value_ptr(forward));
    glUniform3fv(_u.bendRight, 1, glm::value_ptr(right));
    static const ShaderGlobals::Id bendId = ShaderGlobals::PropertyToId("_Bend");
    static const ShaderGlobals::Id bendHId = ShaderGlobals::PropertyToId("_BendH");
    glUniform1f(_u.bend, ShaderGlobals::GetGlobalFloat(bendId));
    glUniform1f(_u.bendH, ShaderGlobals::GetGlobalFloat(bendHId));
    glUniform3fv(_u.lightDirection, 1, glm::value_ptr(light));
    SetColor3(_u.lightColor, settings.lightColor);
    SetColor3(_u.ambient, settings.ambientColor);
    glUniform1i(_u.fogEnabled, settings.fog ? 1 : 0);
    glUniform1i(_u.fogMode, static_cast<int>(settings.fogMode));
    glUniform1f(_u.fogDensity, settings.fogDensity);
    glUniform1f(_u.fogStart, settings.fogStartDistance);
    glUniform1f(_u.fogEnd, settings.fogEndDistance);
    SetColor3(_u.fogColor, settings.fogColor);

    for (const DrawItem& item : _draws.Items()) {
        const GpuMesh& mesh = _meshes[static_cast<std::size_t>(item.mesh)];
        glUniformMatrix4fv(_u.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniform4fv(_u.color, 1, glm::value_ptr(item.color));
        glUniform4fv(_u.stripeColor, 1, glm::value_ptr(item.stripeColor));
        glUniform1f(_u.stripeWidth, item.stripeWidth);
        glBindVertexArray(mesh.vertexArray);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

void GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    const std::size_t row = static_cast<std::size_t>(_width) * 4u;
    rgba.resize(row * static_cast<std::size_t>(_height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads bottom-up; images run top-down.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(_height) - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
}

} // namespace Platform

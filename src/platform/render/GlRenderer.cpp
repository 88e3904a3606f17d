// clang-format off
// epoxy first: it must come before anything that pulls in the system GL headers.
#include <epoxy/gl.h>
// clang-format on

#include "platform/render/GlRenderer.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

namespace Platform {

namespace {

// The bend shifts a point sideways and up or down by the square of its distance ahead along
// uBendForward: 40 ahead moves four times as far as 20. Behind the camera the distance is held at
// 0, so nothing moves there. Only vertices are moved, so a surface curves as finely as its mesh is
// divided. The layout locations are used as numbers in UploadMesh, ApplyLook, DrawItems and
// Initialise and must change together with them.
constexpr const char* WorldVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
// Per instance (or one value for a whole draw of lines or particles).
layout(location = 3) in mat4 aModel; // 3 to 6
layout(location = 7) in vec4 aBaseColor;
layout(location = 8) in vec4 aStripeColor;
layout(location = 9) in vec4 aLook; // stripe width, dissolve, offset x and y
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uBendForward; // the camera's forward, flattened onto the ground
uniform vec3 uBendRight;
uniform float uBend;
uniform float uBendH;
out vec3 vWorld;    // bent: what the eye sees
out vec3 vSurface;  // unbent: where patterns stick
out vec4 vColor;
out vec2 vUv;
flat out vec4 vBaseColor;
flat out vec4 vStripeColor;
flat out vec4 vLook;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vSurface = world.xyz;
    float ahead = max(dot(world.xyz - uCameraPosition, uBendForward), 0.0);
    float curve = ahead * ahead * BEND_SCALE;
    world.xyz += vec3(0.0, uBend * curve, 0.0) + uBendRight * (uBendH * curve);
    vWorld = world.xyz;
    vColor = aColor;
    vUv = aUv;
    vBaseColor = aBaseColor;
    vStripeColor = aStripeColor;
    vLook = aLook;
    gl_Position = uViewProjection * world;
}
)";

// Shader kinds as in MaterialShader: 0 lit, 1 unlit, 2 transparent, 3 dissolve, 4 scrolling, 6 road.
constexpr const char* WorldFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vSurface;
in vec4 vColor;
in vec2 vUv;
flat in vec4 vBaseColor;
flat in vec4 vStripeColor;
flat in vec4 vLook;
uniform vec3 uCameraPosition;
uniform int uShader;
uniform int uStripeAlongUv; // lines: stripes run along their length
uniform int uParticle;      // soft round quads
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
// 0..1, one value per sixth of a metre cell. An integer hash, because GLSL leaves sin()'s precision
// at world-sized arguments to the driver: a fract(sin(x)) pattern would differ between machines.
float Noise(vec3 p) {
    uvec3 c = uvec3(ivec3(floor(p * 6.0)));
    uint h = c.x * 0x8da6b343u ^ c.y * 0xd8163841u ^ c.z * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return float(h >> 8) * (1.0 / 16777216.0);
}
void main() {
    float stripeWidth = vLook.x;
    if (uShader == 3 && Noise(vSurface) < vLook.y) discard;
    vec4 base = vBaseColor * vColor;
    if (stripeWidth > 0.0 && uShader != 6) {
        float along = uStripeAlongUv != 0 ? vUv.x : vSurface.x + vSurface.z;
        if (mod(floor(along / stripeWidth + vLook.z * 2.0), 2.0) >= 1.0) {
            base = vec4(vStripeColor.rgb, base.a);
        }
    }
    if (uShader == 6) {
        // Unbent world x: the road's centre line is x = 0 whatever the bend shows.
        float x = abs(vSurface.x);
        float lane = vLook.z;
        float edge = 0.5 * vLook.w;
        vec3 paint = vStripeColor.rgb;
        if (x > edge) {
            bool kerb = x < edge + 0.4;
            bool block = mod(floor(vSurface.z * 0.5), 2.0) >= 1.0;
            base.rgb = kerb ? (block ? paint : base.rgb * 0.35) : base.rgb * 0.8 + 0.06;
        } else if (x > edge - 0.2 - stripeWidth && x < edge - 0.2) {
            base.rgb = paint;
        } else if (x < edge - 0.5 && abs(mod(x, lane) - 0.5 * lane) < 0.5 * stripeWidth &&
                   mod(vSurface.z, 6.0) < 3.0) {
            base.rgb = paint;
        }
    }
    if (uParticle != 0) {
        base.a *= 1.0 - smoothstep(0.4, 1.0, length(vUv));
        if (base.a < 0.004) discard;
    }
    vec3 toEye = uCameraPosition - vWorld;
    vec3 color = base.rgb;
    if (uShader == 0 || uShader == 3 || uShader == 4 || uShader == 6) {
        vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(normal, toEye) < 0.0) normal = -normal;
        float diffuse = max(dot(normal, -uLightDirection), 0.0);
        color = base.rgb * (uAmbient + uLightColor * diffuse);
    }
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
    fragColor = vec4(mix(color, uFogColor, fog), uShader == 2 || uParticle != 0 ? base.a : 1.0);
}
)";

// One triangle that covers the screen. Without a skybox the gradient runs from the bottom edge to
// the top one; with one, each pixel looks along its view ray.
constexpr const char* SkyVertexShader = R"(#version 330 core
out vec2 vCorner;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vCorner = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Takes each pixel's point on the far plane back to world space and keeps the direction from the
// eye to it. The colour runs outward from the horizon: a ray with dir.y 0.5 has t = 0.5 * 1.5 =
// 0.75, three quarters of the way to the top colour. A uSunCos of 1 or more switches the sun off.
constexpr const char* SkyFragmentShader = R"(#version 330 core
in vec2 vCorner;
uniform int uSkybox;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform vec3 uSunDirection; // toward the sun
uniform vec4 uSunColor;
uniform float uSunCos;
out vec4 fragColor;
void main() {
    if (uSkybox == 0) {
        fragColor = vec4(mix(uBottom.rgb, uTop.rgb, clamp(vCorner.y * 0.5 + 0.5, 0.0, 1.0)), 1.0);
        return;
    }
    vec4 far = uInverseViewProjection * vec4(vCorner, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    // Eases out of the horizon colour with a finite slope (a square root would leave it a hairline)
    // and flattens toward the zenith and the nadir.
    float t = clamp(abs(dir.y), 0.0, 1.0);
    t = t * (2.0 - t);
    vec3 sky = mix(uHorizon.rgb, dir.y >= 0.0 ? uTop.rgb : uBottom.rgb, t);
    if (uSunCos < 1.0 && dot(dir, uSunDirection) >= uSunCos) sky = uSunColor.rgb;
    fragColor = vec4(sky, 1.0);
}
)";

// Writes the bend constant into the source, so the shader and the C++ code share one value. GLSL
// wants #version ahead of other code, so the define goes in after the first line break, and the
// source must begin with its #version line.
std::string WithBendScale(const char* source) {
    std::string text(source);
    const std::string define = fmt::format("#define BEND_SCALE {:.6f}\n", GlRenderer::BendScale);
    text.insert(text.find('\n') + 1, define);
    return text;
}

// Drops the alpha: the shader declares these uniforms as vec3, and a call with four values would
// be a GL error that leaves them unset.
void SetColor3(GLint location, const Vector4& color) {
    glUniform3f(location, color.x, color.y, color.z);
}

// The three names keep their old values, so the caller must not use them again; ForgetIdleMeshes
// erases the whole cache entry.
void DeleteMesh(GLuint& vertexArray, GLuint& vertexBuffer, GLuint& indexBuffer) {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

// The per-instance inputs: the model matrix's four columns, the colour, the stripe colour and the look.
constexpr GLuint FirstInstanceAttribute = 3;
// Locations 3 to 9, as the matrix takes four and each vector one. The count must agree with the
// layout in WorldVertexShader and with Instance, which DrawItems reads as seven Vector4 in a row.
constexpr GLuint InstanceAttributes = 7;

// Positions in attribute 0, indices as unsigned ints, the instance inputs enabled (each draw points
// them at its instances); the vertex array stays bound.
void UploadMesh(std::span<const Vector3> positions, std::span<const std::uint32_t> indices,
                GLuint& vertexArray, GLuint& vertexBuffer, GLuint& indexBuffer) {
    glGenVertexArrays(1, &vertexArray);
    // Bound before the rest, because a vertex array records the index buffer and the attribute
    // pointers that are set while it is bound.
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vector3)),
                 positions.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    for (GLuint i = 0; i < InstanceAttributes; ++i) {
        glEnableVertexAttribArray(FirstInstanceAttribute + i);
        // A divisor of 1 moves these inputs on once per instance instead of once per vertex.
        glVertexAttribDivisor(FirstInstanceAttribute + i, 1);
    }
}

// The finest level counts as present for any type. Coarser ones are built only for types that
// report divisions at level 0.
bool HasMesh(PrimitiveType type, int detail) {
    return detail == PrimitiveMesh::Finest || PrimitiveMesh::Divisions(type, 0) != 0;
}

} // namespace

// Makes no GL call. Initialise does that work, and until it has succeeded Render draws nothing.
GlRenderer::GlRenderer(SceneManager& scenes) : _scenes(scenes) {}

// GL names can be deleted only while their context is current, so the renderer has to be destroyed
// before the context is.
GlRenderer::~GlRenderer() {
    if (!_ready) {
        return;
    }
    for (auto& details : _meshes) {
        for (GpuMesh& mesh : details) {
            // Levels that HasMesh turned down were never uploaded and have no array to delete.
            if (mesh.vertexArray != 0) {
                DeleteMesh(mesh.vertexArray, mesh.vertexBuffer, mesh.indexBuffer);
            }
        }
    }
    for (auto& [key, cached] : _triangleMeshes) {
        DeleteMesh(cached.gpu.vertexArray, cached.gpu.vertexBuffer, cached.gpu.indexBuffer);
    }
    glDeleteVertexArrays(1, &_skyVertexArray);
    glDeleteBuffers(1, &_dynamicBuffer);
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_dynamicArray);
    glDeleteProgram(_worldProgram);
    glDeleteProgram(_skyProgram);
}

// Creates what lives as long as the renderer: both programs with their uniform locations, the
// buffer for lines and particles, the instance buffer and the built-in meshes. It needs the GL
// context current. Once it has succeeded, another call returns true and does nothing.
bool GlRenderer::Initialise(std::string& error) {
    if (_ready) {
        return true;
    }
    if (!GlProgram::Link(WithBendScale(WorldVertexShader), WorldFragmentShader, _worldProgram, error) ||
        !GlProgram::Link(SkyVertexShader, SkyFragmentShader, _skyProgram, error)) {
        return false;
    }
    const auto at = [this](const char* name) { return glGetUniformLocation(_worldProgram, name); };
    // Filled by position, so the order here must follow the members of Uniforms. A uniform that
    // the driver optimised away gets -1, which the glUniform calls silently ignore.
    _u = Uniforms{at("uViewProjection"), at("uCameraPosition"), at("uBendForward"),    at("uBendRight"),
                  at("uBend"),           at("uBendH"),          at("uLightDirection"), at("uLightColor"),
                  at("uAmbient"),        at("uFogMode"),        at("uFogEnabled"),     at("uFogDensity"),
                  at("uFogStart"),       at("uFogEnd"),         at("uFogColor"),       at("uShader"),
                  at("uStripeAlongUv"),  at("uParticle")};
    const auto sky = [this](const char* name) { return glGetUniformLocation(_skyProgram, name); };
    _sky = SkyUniforms{
        sky("uSkybox"), sky("uInverseViewProjection"), sky("uEye"),      sky("uTop"),   sky("uHorizon"),
        sky("uBottom"), sky("uSunDirection"),          sky("uSunColor"), sky("uSunCos")};
    // The core profile does not draw without a vertex array, so the sky has an empty one; its
    // corners come from gl_VertexID.
    glGenVertexArrays(1, &_skyVertexArray);

    glGenVertexArrays(1, &_dynamicArray);
    // Only locations 0 to 2 are enabled in this array. With 3 to 9 left off, the shader reads the
    // constant values that ApplyLook sets, the same for each vertex of a draw.
    glBindVertexArray(_dynamicArray);
    glGenBuffers(1, &_dynamicBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
    glEnableVertexAttribArray(0);
    // The pointer remembers the buffer's name and not its storage, so UploadDynamic can reallocate
    // the buffer without setting the attributes again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, uv)));

    glGenBuffers(1, &_instanceBuffer);
    for (std::size_t i = 0; i < _meshes.size(); ++i) {
        // The enum's value is the index into _meshes, and DrawItems finds the mesh by the same
        // number.
        const auto type = static_cast<PrimitiveType>(i);
        for (int detail = 0; detail < PrimitiveMesh::DetailLevels; ++detail) {
            if (!HasMesh(type, detail)) {
                continue;
            }
            const PrimitiveMesh data = PrimitiveMesh::Build(type, detail);
            GpuMesh& mesh = _meshes[i][static_cast<std::size_t>(detail)];
            UploadMesh(data.positions, data.indices, mesh.vertexArray, mesh.vertexBuffer, mesh.indexBuffer);
            mesh.indexCount = static_cast<int>(data.indices.size());
        }
    }
    // Unbound so that later calls cannot alter the last mesh's array by accident.
    glBindVertexArray(0);
    _ready = true;
    return true;
}

// Sizes of zero or less, such as a minimised window may report, leave the last good size in place,
// which also keeps the camera's aspect finite.
void GlRenderer::SetViewport(int width, int height) {
    if (width > 0 && height > 0) {
        _width = width;
        _height = height;
    }
}

// Fills the background from the skybox material when there is one and a camera to give the view
// rays, and otherwise with the plain gradient of the settings. It leaves its own program bound,
// with blending and depth writes off, so Render sets these again before it goes on.
void GlRenderer::DrawSky(const Camera* camera) {
    static const ShaderGlobals::Id topId = ShaderGlobals::PropertyToId("_TopColor");
    static const ShaderGlobals::Id horizonId = ShaderGlobals::PropertyToId("_HorizonColor");
    static const ShaderGlobals::Id bottomId = ShaderGlobals::PropertyToId("_BottomColor");
    static const ShaderGlobals::Id sunColorId = ShaderGlobals::PropertyToId("_SunColor");
    static const ShaderGlobals::Id sunSizeId = ShaderGlobals::PropertyToId("_SunSize");
    const RenderSettings::Values& settings = RenderSettings::Current();
    // With a camera the sky fills what the opaque world left at the far plane; without one, all.
    if (camera == nullptr) {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(_skyProgram);
    const Material* skybox = settings.skybox.Get();
    if (skybox != nullptr && camera != nullptr) {
        // Projection times view takes the world to clip space; the shader needs the way back.
        const Matrix4x4 inverse = glm::inverse(camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
        const Vector3 eye = camera->GetTransform().Position();
        // A direction shorter than 0.0001 is too small to normalise, so the light then shines
        // straight down. SetUniforms falls back in the same way, which keeps the sun in the sky in
        // line with the light on the ground.
        const Vector3 light = glm::dot(settings.lightDirection, settings.lightDirection) > 1e-8f
                                  ? glm::normalize(settings.lightDirection)
                                  : -Math::Up;
        const float sunSize = skybox->HasProperty(sunSizeId) ? skybox->GetFloat(sunSizeId) : 0.0f;
        glUniform1i(_sky.skybox, 1);
        glUniformMatrix4fv(_sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
        glUniform3fv(_sky.eye, 1, glm::value_ptr(eye));
        glUniform4fv(_sky.top, 1, glm::value_ptr(skybox->GetColor(topId)));
        glUniform4fv(_sky.horizon, 1, glm::value_ptr(skybox->GetColor(horizonId)));
        glUniform4fv(_sky.bottom, 1, glm::value_ptr(skybox->GetColor(bottomId)));
        glUniform3fv(_sky.sunDirection, 1, glm::value_ptr(-light));
        glUniform4fv(_sky.sunColor, 1, glm::value_ptr(skybox->GetColor(sunColorId)));
        // The size is the angle in degrees from the sun's centre to its rim: 5 gives a cosine of
        // about 0.996, and rays with at least that cosine fall in the disc. No cosine reaches 2,
        // so that value means no sun.
        glUniform1f(_sky.sunCos, sunSize > 0.0f ? std::cos(glm::radians(sunSize)) : 2.0f);
    } else {
        glUniform1i(_sky.skybox, 0);
        glUniform4fv(_sky.top, 1, glm::value_ptr(settings.skyTopColor));
        glUniform4fv(_sky.bottom, 1, glm::value_ptr(settings.skyBottomColor));
    }
    glBindVertexArray(_skyVertexArray);
    // The corners come out as (-1, -1), (3, -1) and (-1, 3), so the triangle reaches past the
    // screen on two sides and covers it without a seam along a diagonal.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Gives lines and particles the inputs that DrawItems takes from the instance buffer. Their
// vertices are already in world space, so the model matrix is the identity.
void GlRenderer::ApplyLook(const DrawLook& look) {
    const Matrix4x4 identity(1.0f);
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttrib4fv(FirstInstanceAttribute + i, glm::value_ptr(identity[static_cast<int>(i)]));
    }
    glVertexAttrib4fv(FirstInstanceAttribute + 4, glm::value_ptr(look.color));
    glVertexAttrib4fv(FirstInstanceAttribute + 5, glm::value_ptr(look.stripeColor));
    glVertexAttrib4f(FirstInstanceAttribute + 6, look.stripeWidth, look.dissolve, look.offset.x,
                     look.offset.y);
    ApplyShader(look);
}

// Picks the blend state by the queue, not by the shader kind, so a lit material in the transparent
// queue also draws without depth writes. Both branches set the blend switch and the depth mask, so
// a draw does not depend on the one before it.
void GlRenderer::ApplyShader(const DrawLook& look) {
    glUniform1i(_u.shader, static_cast<int>(look.shader));
    if (look.Transparent()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // A see-through surface must not hide what is drawn after it and lies behind it. The depth
        // test stays on, so solid things in front still cover it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Finds the mesh by its key and uploads it only when the key is new. The frame stamp on each use
// is what keeps ForgetIdleMeshes from deleting it.
const GlRenderer::GpuMesh& GlRenderer::TriangleMesh(const DrawItem& item) {
    const auto [at, added] = _triangleMeshes.try_emplace(item.meshKey);
    CachedMesh& cached = at->second;
    cached.lastFrame = _frame;
    if (added) {
        // Triangles pointing outside the vertices are left out; the collider reports them.
        const std::size_t vertexCount = item.vertices.size();
        _uploadIndices.clear();
        // Testing i + 2 leaves out an incomplete last triangle: 7 indices give two triangles.
        for (std::size_t i = 0; i + 2 < item.triangles.size(); i += 3) {
            const int a = item.triangles[i];
            const int b = item.triangles[i + 1];
            const int c = item.triangles[i + 2];
            const auto inside = [vertexCount](int index) {
                return index >= 0 && static_cast<std::size_t>(index) < vertexCount;
            };
            if (inside(a) && inside(b) && inside(c)) {
                _uploadIndices.insert(_uploadIndices.end(),
                                      {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                       static_cast<std::uint32_t>(c)});
            }
        }
        UploadMesh(item.vertices, _uploadIndices, cached.gpu.vertexArray, cached.gpu.vertexBuffer,
                   cached.gpu.indexBuffer);
        // This is 0 when no triangle was usable. The entry is kept all the same, so the indices
        // are not checked again each frame, and DrawItems skips it.
        cached.gpu.indexCount = static_cast<int>(_uploadIndices.size());
    }
    return cached.gpu;
}

// Arrays that are refilled get a new key, so without this step their old uploads would pile up. A
// mesh last drawn in frame 10 goes in frame 10 + MeshIdleFrames + 1. Culled items do not renew
// their stamp, so a mesh long out of view is uploaded again when it returns.
void GlRenderer::ForgetIdleMeshes() {
    for (auto it = _triangleMeshes.begin(); it != _triangleMeshes.end();) {
        if (_frame - it->second.lastFrame > static_cast<std::uint64_t>(MeshIdleFrames)) {
            GpuMesh& gpu = it->second.gpu;
            DeleteMesh(gpu.vertexArray, gpu.vertexBuffer, gpu.indexBuffer);
            // erase returns the next entry, so this branch must not step on as well.
            it = _triangleMeshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Writes one instance per item in list order, so item 12 is instance 12 and DrawItems can find a
// run's data from its first index. It has to run after Cull and Sort, and the list must not change
// until the frame's last DrawItems.
void GlRenderer::UploadInstances() {
    _instances.clear();
    for (const DrawItem& item : _draws.Items()) {
        const DrawLook& look = item.look;
        _instances.push_back(
            Instance{item.model, look.color, look.stripeColor,
                     Vector4(look.stripeWidth, look.dissolve, look.offset.x, look.offset.y)});
    }
    if (_instances.empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // With room for 100, 101 items ask for max(101, 150) = 150, and up to 150 then fit without a
    // new allocation.
    if (_instances.size() > _instanceCapacity) {
        // Grows by half again, so a slowly growing crowd does not reallocate every frame.
        _instanceCapacity = std::max(_instances.size(), _instanceCapacity + _instanceCapacity / 2);
        // Passing no data only reserves the storage; the call below fills the part that is in use.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity * sizeof(Instance)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)),
                    _instances.data());
}

// Render calls this twice over the same list, for the opaque items and later for the blended ones.
// DrawLines runs in between, feeds locations 1 and 2 from arrays and changes the stripe switch, so
// each call sets these inputs anew.
void GlRenderer::DrawItems(bool transparent) {
    // Built-in meshes have no colour or texture coordinates: white and zero.
    glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib2f(2, 0.0f, 0.0f);
    glUniform1i(_u.stripeAlongUv, 0);
    glUniform1i(_u.particle, 0);
    const std::span<const DrawItem> items = _draws.Items();
    for (std::size_t first = 0; first < items.size();) {
        // A run of one mesh and shader in the sorted list is one draw; blended items are sorted far
        // to near, and a draw's instances are drawn in order, so their order holds.
        const DrawItem& item = items[first];
        std::size_t end = first + 1;
        // Five boxes followed by three spheres of one shader make two draws, starting at instances
        // 0 and 5. With the instance shortcut off, the loop does not run and each item is a draw
        // of its own.
        while (_shortcuts.instance && end < items.size() && items[end].SameMesh(item) &&
               items[end].look.shader == item.look.shader &&
               items[end].look.Transparent() == item.look.Transparent()) {
            ++end;
        }
        const std::size_t count = end - first;
        // Taken before first moves on to the next run. Moving it here, ahead of the checks, lets
        // them use continue without getting stuck on the same run.
        const std::size_t offset = first * sizeof(Instance);
        first = end;
        if (item.look.Transparent() != transparent) {
            continue;
        }
        // TriangleMesh may upload at this point and then binds its own array and buffers, so the
        // binds for the draw have to come after it.
        const GpuMesh& mesh =
            item.triangles.empty()
                ? _meshes[static_cast<std::size_t>(item.mesh)][static_cast<std::size_t>(item.detail)]
                : TriangleMesh(item);
        if (mesh.indexCount == 0) {
            continue;
        }
        ApplyShader(item.look);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        // GL 3.3 has no draw call that starts at a given instance, so the pointers are moved to
        // the run's first one instead. Location 3 + i reads the Vector4 that lies i * 16 bytes
        // into each Instance.
        for (GLuint i = 0; i < InstanceAttributes; ++i) {
            glVertexAttribPointer(FirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(offset + i * sizeof(Vector4)));
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++_meshDrawCalls;
    }
}

// Writes from the start of the buffer and leaves the dynamic array bound, so the caller can draw
// from vertex 0 straight away. Each call overwrites the data of the one before, so every upload
// needs its draw before the next.
void GlRenderer::UploadDynamic(std::span<const ColorVertex> vertices) {
    glBindVertexArray(_dynamicArray);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex));
    if (vertices.size() > _dynamicCapacity) {
        // Grows by half again, so a slowly growing line does not reallocate every frame.
        _dynamicCapacity = std::max(vertices.size(), _dynamicCapacity + _dynamicCapacity / 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_dynamicCapacity * sizeof(ColorVertex)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
}

// The strips are built for the current eye in each frame and are already in world space. Lines are
// drawn in the order they were collected, as Cull and Sort work on the items only.
void GlRenderer::DrawLines(const Vector3& eye) {
    glUniform1i(_u.stripeAlongUv, 1);
    glUniform1i(_u.particle, 0);
    for (LineRenderer* line : _draws.Lines()) {
        const std::span<const ColorVertex> strip = line->BuildStrip(eye);
        if (strip.empty()) {
            continue;
        }
        const Material* material = line->SharedMaterial();
        DrawLook look = DrawLook::Of(material, Vector4(1.0f), nullptr);
        // Without a material the look is plain white, so an unlit line shows just its vertex
        // colours.
        if (material == nullptr) {
            look.shader = MaterialShader::Unlit;
        }
        ApplyLook(look);
        UploadDynamic(strip);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(strip.size()));
    }
}

// Turns each particle into a square that faces the camera, spanned by the camera's right and up
// axes. The squares of one system go out in one draw, in the order in which the system lists its
// particles.
void GlRenderer::DrawParticles(const Vector3& right, const Vector3& up) {
    glUniform1i(_u.stripeAlongUv, 0);
    glUniform1i(_u.particle, 1);
    for (ParticleSystem* system : _draws.ParticleSystems()) {
        const std::span<const ParticleSystem::Particle> particles = system->Particles();
        const std::size_t needed = particles.size() * 6;
        // The scratch array only grows: 100 particles need 600 vertices, and a smaller system
        // after them reuses the front part. The count n keeps the leftovers out of the draw.
        if (_quadVertices.size() < needed) {
            _quadVertices.resize(needed);
        }
        std::size_t n = 0;
        for (const ParticleSystem::Particle& particle : particles) {
            // The corners lie half a size from the middle along both axes. Their texture
            // coordinates run from -1 to 1, so the shader can fade by the distance from the
            // middle, starting at 0.4 and ending at 1.
            const float half = 0.5f * system->CurrentSize(particle);
            const Vector3 r = right * half;
            const Vector3 u = up * half;
            const ColorVertex corners[4] = {
                {particle.position - r - u, particle.color, Vector2(-1.0f, -1.0f)},
                {particle.position + r - u, particle.color, Vector2(1.0f, -1.0f)},
                {particle.position + r + u, particle.color, Vector2(1.0f, 1.0f)},
                {particle.position - r + u, particle.color, Vector2(-1.0f, 1.0f)}};
            // Two triangles that share the edge from corner 0 to corner 2.
            for (const int corner : {0, 1, 2, 0, 2, 3}) {
                _quadVertices[n++] = corners[corner];
            }
        }
        const Material* material = system->SharedMaterial();
        DrawLook look = DrawLook::Of(material, Vector4(1.0f), nullptr);
        if (material == nullptr) {
            // Both are needed: the shader kind makes the fragment shader put out its alpha, while
            // the queue decides what Transparent answers.
            look.shader = MaterialShader::Transparent;
            look.queue = Material::TransparentQueue;
        }
        ApplyLook(look);
        // Soft edges need blending whatever the material says; the depth buffer stays as it is.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        UploadDynamic(std::span<const ColorVertex>(_quadVertices.data(), n));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(n));
    }
}

// Sets what stays the same for all world draws of a frame, so the world program must be in use.
// The bend comes from the view volume that also does the culling, so both work with the same
// values.
void GlRenderer::SetUniforms(const ViewVolume& view) {
    const RenderSettings::Values& settings = RenderSettings::Current();
    const Vector3 light = glm::dot(settings.lightDirection, settings.lightDirection) > 1e-8f
                              ? glm::normalize(settings.lightDirection)
                              : -Math::Up;
    glUniformMatrix4fv(_u.viewProjection, 1, GL_FALSE, glm::value_ptr(view.ViewProjection()));
    glUniform3fv(_u.cameraPosition, 1, glm::value_ptr(view.Eye()));
    glUniform3fv(_u.bendForward, 1, glm::value_ptr(view.BendForward()));
    glUniform3fv(_u.bendRight, 1, glm::value_ptr(view.BendRight()));
    glUniform1f(_u.bend, view.Bend());
    glUniform1f(_u.bendH, view.BendH());
    glUniform3fv(_u.lightDirection, 1, glm::value_ptr(light));
    SetColor3(_u.lightColor, settings.lightColor);
    SetColor3(_u.ambient, settings.ambientColor);
    glUniform1i(_u.fogEnabled, settings.fog ? 1 : 0);
    glUniform1i(_u.fogMode, static_cast<int>(settings.fogMode));
    glUniform1f(_u.fogDensity, settings.fogDensity);
    glUniform1f(_u.fogStart, settings.fogStartDistance);
    glUniform1f(_u.fogEnd, settings.fogEndDistance);
    SetColor3(_u.fogColor, settings.fogColor);
}

// Draws one frame: opaque items, sky, lines, transparent items, then particles. Blended draws mix
// with what is already in the picture, so the solid world and the sky have to be there before
// them.
void GlRenderer::Render() {
    CountFrame();
    if (!_ready) {
        return;
    }
    // The clock of the mesh cache, which counts only the frames that get this far.
    ++_frame;
    _meshDrawCalls = 0;
    ForgetIdleMeshes();
    glViewport(0, 0, _width, _height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    // glClear obeys the depth mask, and a frame without a camera ends with the mask off, so it has
    // to be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    _draws.Collect(_scenes);
    Camera* camera = _draws.GetCamera();
    if (camera == nullptr) {
        DrawSky(nullptr);
        glBindVertexArray(0);
        return;
    }
    // The view volume is built from this camera, whose projection depends on the aspect, so it is
    // set first: 1080 by 1920 gives 0.5625.
    camera->SetAspect(_width, _height);
    static const ShaderGlobals::Id bendId = ShaderGlobals::PropertyToId("_Bend");
    static const ShaderGlobals::Id bendHId = ShaderGlobals::PropertyToId("_BendH");
    const ViewVolume view(*camera, ShaderGlobals::GetGlobalFloat(bendId),
                          ShaderGlobals::GetGlobalFloat(bendHId));
    // Culling first leaves fewer items to pick details for, sort and upload.
    if (_shortcuts.cull) {
        _draws.Cull(view);
    }
    // With this shortcut off, the items keep the finest detail they were created with.
    if (_shortcuts.coarse) {
        _draws.PickDetails(view);
    }
    _draws.Sort(view.Eye());
    UploadInstances();

    // Switched on in each frame, because DrawSky turns the test off when there is no camera and GL
    // keeps that state.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glUseProgram(_worldProgram);
    SetUniforms(view);

    DrawItems(false);
    // The sky after the opaque world, only where nothing stands (depth still at the far plane):
    // the software renderer shades each pixel once instead of twice under the road.
    glDepthFunc(GL_LEQUAL);
    // The sky sits at depth 1, the value the buffer was cleared to, so the test has to accept
    // equal depths; GL_LESS would reject it everywhere.
    glDepthMask(GL_FALSE);
    DrawSky(camera);
    // DrawSky bound its own program. Uniform values are stored in the program object, so binding
    // the world program again brings back what SetUniforms sent.
    glUseProgram(_worldProgram);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    const Transform& eye = camera->GetTransform();
    DrawLines(view.Eye());
    DrawItems(true);
    DrawParticles(eye.Right(), eye.Up());
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Reads the framebuffer that is bound, at the size of the viewport. It belongs after Render and
// before the buffers are swapped, since a swap leaves the back buffer undefined.
void GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    const std::size_t row = static_cast<std::size_t>(_width) * 4u;
    rgba.resize(row * static_cast<std::size_t>(_height));
    // Asks for rows without padding, which is what the row size above assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads bottom-up; images run top-down.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(_height) - 1; top < bottom; ++top, --bottom) {
        // Rows trade places in pairs from the outside in: of 5 rows, 0 and 4 swap, then 1 and 3,
        // and row 2 stays. The loop ends where the two meet, so no pair is swapped back.
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
}

} // namespace Platform

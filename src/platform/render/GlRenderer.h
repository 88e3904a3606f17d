#pragma once

#include "platform/render/ColorVertex.h"
#include "platform/render/DrawList.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/ViewVolume.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class SceneManager;

// Draws every loaded scene with OpenGL 3.3 core through the first active camera: the sky (skybox
// material or gradient) behind everything, then the opaque primitives by queue and shader, the line
// renderers, the transparent primitives from far to near and the particles, each with its material
// (lit by the one directional light) and fogged toward the horizon (RenderSettings). The vertex shader bends
// the world by the shader globals "_Bend" (the horizon sinks) and "_BendH" (the road curves sideways), each
// times the square of the distance ahead of the camera, so the straight road looks curved.
//
// What the bent view cannot show is not drawn, small primitives use coarser meshes (ViewVolume), and
// each run of items with one mesh and shader is one instanced draw: the model matrix and the look's
// values go per instance into one buffer that only grows. The software renderer's cost per frame
// follows the triangles it is given and the draw calls, not the objects.
//
// Needs the GL context current on the calling thread from Initialise to destruction.
class GlRenderer final : public Renderer {
public:
    // Metres of sink (or sideways shift) per unit of bend at one metre ahead, growing with the square.
    static constexpr float BendScale = ViewVolume::BendScale;
    // Frames a mesh collider's uploaded triangles stay on the GPU without being drawn.
    static constexpr int MeshIdleFrames = 120;

    // The work the renderer saves, each of which must leave the picture as it is; off, for comparing
    // frames: every item drawn, each in a draw of its own, at the finest detail.
    struct Shortcuts {
        bool cull = true;
        bool instance = true;
        bool coarse = true;
    };

    explicit GlRenderer(SceneManager& scenes);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and uploads the meshes; false with the driver's message.
    bool Initialise(std::string& error);

    void Render() override;
    void SetViewport(int width, int height) override;
    int Width() const { return _width; }
    int Height() const { return _height; }

    DrawList& Draws() { return _draws; }
    void SetShortcuts(const Shortcuts& shortcuts) { _shortcuts = shortcuts; }

    // The frame last drawn, RGBA rows from top to bottom (read before the window swaps buffers).
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;

    // Mesh collider meshes uploaded and kept: each distinct one once.
    std::size_t CachedMeshCount() const { return _triangleMeshes.size(); }
    // Draw calls of the world's meshes in the frame last drawn (lines and particles not counted).
    int MeshDrawCalls() const { return _meshDrawCalls; }
    // Instances the GPU buffer has room for; it grows only when a frame needs more.
    std::size_t InstanceCapacity() const { return _instanceCapacity; }

private:
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
    };
    struct Uniforms {
        int viewProjection = -1, cameraPosition = -1, bendForward = -1, bendRight = -1, bend = -1, bendH = -1,
            lightDirection = -1, lightColor = -1, ambient = -1, fogMode = -1, fogEnabled = -1,
            fogDensity = -1, fogStart = -1, fogEnd = -1, fogColor = -1, shader = -1, stripeAlongUv = -1,
            particle = -1;
    };
    // One drawn item's values, as the vertex shader reads them per instance.
    struct Instance {
        Matrix4x4 model;
        Vector4 color;
        Vector4 stripeColor;
        Vector4 look; // stripe width, dissolve, offset x and y
    };
    struct SkyUniforms {
        int skybox = -1, inverseViewProjection = -1, eye = -1, top = -1, horizon = -1, bottom = -1,
            sunDirection = -1, sunColor = -1, sunCos = -1;
    };

    struct CachedMesh {
        GpuMesh gpu;
        std::uint64_t lastFrame = 0;
    };
    struct KeyHash {
        std::size_t operator()(const TriangleMeshKey& key) const { return key.Hash(); }
    };

    const GpuMesh& TriangleMesh(const DrawItem& item);
    void ForgetIdleMeshes();
    void DrawSky(const Camera* camera);
    void SetUniforms(const ViewVolume& view);
    // The shader and the blending of a look.
    void ApplyShader(const DrawLook& look);
    // A look for a draw without instances (lines, particles): its values as the shader's constant inputs.
    void ApplyLook(const DrawLook& look);
    void UploadInstances();
    void DrawItems(bool transparent);
    void DrawLines(const Vector3& eye);
    void DrawParticles(const Vector3& right, const Vector3& up);
    void UploadDynamic(std::span<const ColorVertex> vertices);

    SceneManager& _scenes;
    DrawList _draws;
    // By primitive type and detail; types with one mesh for every detail fill only the finest.
    std::array<std::array<GpuMesh, PrimitiveMesh::DetailLevels>, 5> _meshes{};
    unsigned _worldProgram = 0;
    unsigned _skyProgram = 0;
    unsigned _skyVertexArray = 0;
    SkyUniforms _sky;
    Uniforms _u;
    unsigned _dynamicArray = 0;
    unsigned _dynamicBuffer = 0;
    std::size_t _dynamicCapacity = 0;       // vertices the GPU buffer holds
    std::vector<ColorVertex> _quadVertices; // particle quads, kept between frames
    std::unordered_map<TriangleMeshKey, CachedMesh, KeyHash> _triangleMeshes;
    std::vector<std::uint32_t> _uploadIndices; // scratch for the next upload
    std::vector<Instance> _instances;          // this frame's, in draw order; kept between frames
    unsigned _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;
    int _meshDrawCalls = 0;
    Shortcuts _shortcuts;
    std::uint64_t _frame = 0;
    int _width = 720;
    int _height = 1280;
    bool _ready = false;
};

} // namespace Platform

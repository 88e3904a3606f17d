#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class SceneManager;

// Draws every loaded scene with OpenGL 3.3 core through the first active camera: a vertical sky
// gradient behind everything, then flat-shaded primitives lit by the one directional light and
// fogged toward the horizon (RenderSettings). The vertex shader bends the world by the shader
// globals "_Bend" (the horizon sinks) and "_BendH" (the road curves sideways), each times the
// square of the distance ahead of the camera, so the straight road looks curved.
//
// Needs the GL context current on the calling thread from Initialise to destruction.
class GlRenderer final : public Renderer {
public:
    // Metres of sink (or sideways shift) per unit of bend at one metre ahead, growing with the square.
    static constexpr float BendScale = 0.001f;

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

    // The frame last drawn, RGBA rows from top to bottom (read before the window swaps buffers).
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;

private:
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
    };
    struct Uniforms {
        int model = -1, viewProjection = -1, cameraPosition = -1, bendForward = -1, bendRight = -1, bend = -1,
            bendH = -1, color = -1, stripeColor = -1, stripeWidth = -1, lightDirection = -1, lightColor = -1,
            ambient = -1, fogMode = -1, fogEnabled = -1, fogDensity = -1, fogStart = -1, fogEnd = -1,
            fogColor = -1;
    };

    void DrawSky();

    SceneManager& _scenes;
    DrawList _draws;
    std::array<GpuMesh, 5> _meshes{};
    unsigned _worldProgram = 0;
    unsigned _skyProgram = 0;
    unsigned _skyVertexArray = 0;
    int _skyTop = -1;
    int _skyBottom = -1;
    Uniforms _u;
    int _width = 720;
    int _height = 1280;
    bool _ready = false;
};

} // namespace Platform

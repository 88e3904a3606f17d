#pragma once

#include <cstddef>
#include <string>

struct ImDrawData;

namespace Platform {

class UiRenderer;

// Draws the UI's ImGui draw data with OpenGL 3.3: one shader, one vertex array whose buffers only
// grow (each frame's vertices go in with glBufferSubData), the font atlas as a texture and the
// images' sprites by their texture names. Keeps no memory per frame, which the stock ImGui
// renderer does not manage on Mesa. Needs the GL context current from Initialise until it is
// destroyed.
class GlUiRenderer {
public:
    GlUiRenderer() = default;
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // Compiles the shader and uploads the UI's font atlas; false with the driver's message.
    bool Initialise(UiRenderer& ui, std::string& error);
    // Draws over what is on the framebuffer (pixels), blended, without depth.
    void Draw(const ImDrawData* data, int framebufferWidth, int framebufferHeight);

    bool Ready() const { return _program != 0; }
    // Bytes of the vertex and index buffers (they grow to the largest frame).
    std::size_t BufferBytes() const { return _vertexCapacity + _indexCapacity; }

private:
    unsigned _program = 0;
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    unsigned _fontTexture = 0;
    int _projection = -1;
    int _texture = -1;
    std::size_t _vertexCapacity = 0;
    std::size_t _indexCapacity = 0;
};

} // namespace Platform

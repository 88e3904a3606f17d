// clang-format off
#include <epoxy/gl.h>
// clang-format on

#include "platform/render/GlUiRenderer.h"

#include "platform/render/GlProgram.h"
#include "platform/ui/UiRenderer.h"

#include <cstdint>
#include <imgui.h>

namespace Platform {

namespace {

// Attribute locations 0, 1 and 2 must match the glVertexAttribPointer calls in Initialise.
// Positions arrive in ImGui display units and uProjection maps them to clip space.
constexpr const char* VertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Multiplying by the vertex colour lets one shader serve both text from the font atlas and tinted
// sprites.
constexpr const char* FragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

// Grows a buffer to hold `bytes`, doubling so that a UI that grows settles after a few frames.
void Reserve(GLenum target, std::size_t bytes, std::size_t& capacity) {
    if (bytes <= capacity) {
        return;
    }
    // Starts at 64 KiB: a first request for 200000 bytes goes 65536, 131072, 262144 and stops
    // there.
    std::size_t grown = capacity > 0 ? capacity : 64 * 1024;
    while (grown < bytes) {
        grown *= 2;
    }
    // This reallocates the buffer bound to `target` and drops its contents, so the caller binds
    // first and uploads afterwards, as Draw does for each list.
    glBufferData(target, static_cast<GLsizeiptr>(grown), nullptr, GL_DYNAMIC_DRAW);
    capacity = grown;
}

} // namespace

// A zero program means Initialise never got as far as making GL objects, so there is nothing to
// delete and no GL call is made.
GlUiRenderer::~GlUiRenderer() {
    if (_program == 0) {
        return;
    }
    glDeleteTextures(1, &_fontTexture);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteProgram(_program);
}

bool GlUiRenderer::Initialise(UiRenderer& ui, std::string& error) {
    // A repeated call succeeds without work; the font atlas is not uploaded again, even for
    // another `ui`.
    if (_program != 0) {
        return true;
    }
    GLuint program = 0;
    if (!GlProgram::Link(VertexShader, FragmentShader, program, error)) {
        error = "UI " + error;
        return false;
    }
    // Stored only after a successful link, so a failed call leaves Ready false and Draw idle, and
    // Initialise can be called again.
    _program = program;
    _projection = glGetUniformLocation(program, "uProjection");
    _texture = glGetUniformLocation(program, "uTexture");

    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    // The vertex array must be bound first: it records the index buffer binding and, through each
    // glVertexAttribPointer, the vertex buffer bound at that moment.
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), offset(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), offset(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // ImGui packs a colour into four bytes; GL_TRUE normalises them, so 255 reaches the shader as
    // 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          offset(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    // The font atlas the UI built; its texture name becomes the atlas's texture id.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // GetIO reads the current context, so the UI's own is made current for the atlas work and the
    // caller's is put back before returning.
    ImGui::SetCurrentContext(ui.Context());
    ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    fonts.GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &_fontTexture);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Draw casts this id back to a GL texture name, so the font and the sprites take the same path
    // through the command loop.
    fonts.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(_fontTexture)));
    ImGui::SetCurrentContext(previous);
    return true;
}

void GlUiRenderer::Draw(const ImDrawData* data, int framebufferWidth, int framebufferHeight) {
    if (_program == 0 || data == nullptr || data->CmdListsCount == 0 || framebufferWidth <= 0 ||
        framebufferHeight <= 0) {
        return;
    }
    // Framebuffer pixels per display unit: a 1280 wide display on a 2560 pixel framebuffer gives
    // 2. Only the scissor needs it, as the projection works in display units.
    const float scaleX = static_cast<float>(framebufferWidth) / data->DisplaySize.x;
    const float scaleY = static_cast<float>(framebufferHeight) / data->DisplaySize.y;
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own source factor of one so that coverage accumulates: 0.5 drawn over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);

    // Display space (top left origin, y down) to clip space.
    const float l = data->DisplayPos.x;
    const float r = data->DisplayPos.x + data->DisplaySize.x;
    const float t = data->DisplayPos.y;
    const float b = data->DisplayPos.y + data->DisplaySize.y;
    // Column by column, as GL expects without transposing. For an 800 x 600 display at the origin,
    // x = 800 gives 2 - 1 = 1, y = 0 gives 1 (top) and y = 600 gives -2 + 1 = -1 (bottom).
    const float projection[16] = {
        2.0f / (r - l), 0.0f, 0.0f, 0.0f,  0.0f, 2.0f / (t - b),    0.0f,
        0.0f,           0.0f, 0.0f, -1.0f, 0.0f, (r + l) / (l - r), (t + b) / (b - t),
        0.0f,           1.0f};
    glUseProgram(_program);
    glUniformMatrix4fv(_projection, 1, GL_FALSE, projection);
    // The sampler reads unit 0, which the next call makes active so that the loop's texture binds
    // land there.
    glUniform1i(_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vertexArray);
    // The vertex array does not keep the GL_ARRAY_BUFFER binding, and the uploads below write to
    // whatever is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);

    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList& list = *data->CmdLists[n];
        const std::size_t vertexBytes = static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert);
        const std::size_t indexBytes = static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx);
        // Room comes before the upload, because glBufferSubData cannot write past the end of a
        // buffer. Every list starts again at offset 0 and is drawn before the next one overwrites
        // it.
        Reserve(GL_ARRAY_BUFFER, vertexBytes, _vertexCapacity);
        Reserve(GL_ELEMENT_ARRAY_BUFFER, indexBytes, _indexCapacity);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), list.VtxBuffer.Data);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), list.IdxBuffer.Data);
        for (int c = 0; c < list.CmdBuffer.Size; ++c) {
            const ImDrawCmd& command = list.CmdBuffer[c];
            // Commands with a user callback are skipped, and the callback is not called.
            if (command.UserCallback != nullptr || command.ElemCount == 0) {
                continue;
            }
            // Clip rectangles are in display space, so the display origin comes off before scaling
            // to pixels.
            const float x0 = (command.ClipRect.x - l) * scaleX;
            const float y0 = (command.ClipRect.y - t) * scaleY;
            const float x1 = (command.ClipRect.z - l) * scaleX;
            const float y1 = (command.ClipRect.w - t) * scaleY;
            // An empty or inverted rectangle shows nothing, and glScissor rejects negative sizes.
            if (x1 <= x0 || y1 <= y0) {
                continue;
            }
            // GL's scissor counts from the bottom left.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(framebufferHeight) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(command.GetTexID())));
            // IdxOffset counts indices and GL wants bytes: 300 with 16-bit indices is byte 600.
            // VtxOffset is added to each index, so 16-bit indices can address a list of more than
            // 65536 vertices.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<const void*>(command.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(command.VtxOffset));
        }
    }
    // Depth writes come back on because the mask also blocks depth clears. Depth testing and
    // culling stay off, and the viewport and program stay as set here, so later passes cannot
    // count on their earlier values.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace Platform

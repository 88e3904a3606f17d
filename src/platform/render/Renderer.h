#pragma once

#include "platform/core/EngineModule.h"

#include <cstdint>

namespace Platform {

// Draws the world once per frame, at the end of the engine's frame (after deferred destroys).
// The window presents what it drew; headless runs use the null renderer.
class Renderer : public EngineModule {
public:
    void EndFrame() final { Render(); }

    // Draws the current world into the viewport.
    virtual void Render() = 0;
    // Size of the drawable area in pixels; the active camera's aspect follows it.
    virtual void SetViewport(int width, int height) = 0;
    // Frames drawn so far.
    std::uint64_t FrameCount() const { return _frames; }

protected:
    void CountFrame() { ++_frames; }

private:
    std::uint64_t _frames = 0;
};

} // namespace Platform

#pragma once

#include "platform/render/Renderer.h"

namespace Platform {

// Draws nothing: headless runs and tests keep the same frame order without a GL context.
class NullRenderer final : public Renderer {
public:
    void Render() override { CountFrame(); }
    void SetViewport(int width, int height) override {
        _width = width;
        _height = height;
    }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    int _width = 720;
    int _height = 1280;
};

} // namespace Platform

#pragma once

#include "platform/math/Math.h"

#include <imgui.h>
#include <string_view>

namespace Platform {

// Picture files for images, provided by the side that owns textures (the GL renderer). A sprite
// is named by its file under assets/sprites ("icons/star.png"); the uv rectangle lets several
// sprites share one texture.
class ISpriteSource {
public:
    struct Sprite {
        ImTextureID texture = nullptr;
        Vector2 uvMin{0.0f, 0.0f};
        Vector2 uvMax{1.0f, 1.0f};
        Vector2 size{0.0f, 0.0f}; // in pixels, for keeping the aspect
    };

    virtual ~ISpriteSource() = default;
    // False when there is no such sprite (the image then draws a plain rectangle).
    virtual bool Find(std::string_view name, Sprite& sprite) = 0;
};

} // namespace Platform

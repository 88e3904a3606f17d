// clang-format off
#include <epoxy/gl.h>
// clang-format on

#include "platform/render/GlSpriteSource.h"

#include "platform/assets/AssetPath.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <fmt/format.h>
#include <memory>
#include <stb_image.h>

namespace Platform {

// Turns sprite names into OpenGL textures on first request and keeps them until destruction. Find
// answers from the cache and calls Load on a miss; a texture of 0 marks an entry that failed to
// load, which LoadedCount and the destructor skip. The GL context must be current for a Find that
// misses and for destruction.
GlSpriteSource::GlSpriteSource(std::filesystem::path assetsRoot) : _root(std::move(assetsRoot)) {}

GlSpriteSource::~GlSpriteSource() {
    for (auto& [name, entry] : _entries) {
        if (entry.texture != 0) {
            glDeleteTextures(1, &entry.texture);
        }
    }
}

std::size_t GlSpriteSource::LoadedCount() const {
    std::size_t count = 0;
    for (const auto& [name, entry] : _entries) {
        count += entry.texture != 0 ? 1 : 0;
    }
    return count;
}

// On false the caller's sprite is left untouched.
bool GlSpriteSource::Find(std::string_view name, Sprite& sprite) {
    auto it = _entries.find(name);
    if (it == _entries.end()) {
        // A failed load is stored too, so a bad name is read and logged once, not on every call.
        it = _entries.emplace(std::string(name), Load(name)).first;
    }
    if (it->second.texture == 0) {
        return false;
    }
    sprite.texture = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(it->second.texture));
    sprite.uvMin = {0.0f, 0.0f};
    sprite.uvMax = {1.0f, 1.0f};
    sprite.size = it->second.size;
    return true;
}

GlSpriteSource::Entry GlSpriteSource::Load(std::string_view name) const {
    std::string relative;
    std::string problem;
    if (!AssetPath::Normalize(fmt::format("sprites/{}", name), relative, problem)) {
        Log::Error(fmt::format("sprite '{}': {}", name, problem));
        return {};
    }
    const std::filesystem::path path = _root / relative;
    int width = 0;
    int height = 0;
    int channels = 0;
    struct Free {
        void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
    };
    // The 4 forces RGBA output whatever the file holds, matching the GL_RGBA upload below; the
    // pointer frees the pixels on every return.
    const std::unique_ptr<unsigned char, Free> pixels(
        stbi_load(path.string().c_str(), &width, &height, &channels, 4));
    if (pixels == nullptr) {
        Log::Error(fmt::format("{}: cannot read the sprite ({})", relative, stbi_failure_reason()));
        return {};
    }
    Entry entry;
    entry.size = Vector2(static_cast<float>(width), static_cast<float>(height));
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    // This filter samples mipmaps, so the texture is incomplete until glGenerateMipmap has run
    // after the upload.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed: 3 pixels take 12 bytes. This is context state and stays at 1
    // afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return entry;
}

} // namespace Platform

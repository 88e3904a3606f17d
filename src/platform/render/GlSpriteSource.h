#pragma once

#include "platform/ui/ISpriteSource.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Platform {

// Pictures for UI images: PNG files under the assets folder's "sprites/", each uploaded once as
// a GL texture the first time an image asks for it. A name that leaves the sprites folder, a
// missing file or a broken picture logs one error naming the file and draws as a plain rectangle.
// Needs the GL context current from the first Find until it is destroyed.
class GlSpriteSource final : public ISpriteSource {
public:
    explicit GlSpriteSource(std::filesystem::path assetsRoot);
    ~GlSpriteSource() override;
    GlSpriteSource(const GlSpriteSource&) = delete;
    GlSpriteSource& operator=(const GlSpriteSource&) = delete;

    bool Find(std::string_view name, Sprite& sprite) override;
    std::size_t LoadedCount() const;

private:
    struct Entry {
        unsigned texture = 0; // 0: could not be loaded
        Vector2 size{0.0f};
    };
    Entry Load(std::string_view name) const;

    std::filesystem::path _root;
    std::map<std::string, Entry, std::less<>> _entries;
};

} // namespace Platform

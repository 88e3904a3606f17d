#pragma once

#include "platform/core/FieldVisitor.h"
#include "platform/math/Math.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class AssetDatabase;

// Project-wide physics data: gravity, the names of the 32 layers and which layers collide.
// Loaded from assets/physics.json (see File for the format) or filled in by code (tests).
//
// A default-constructed settings object has gravity (0, -9.81, 0), layer 0 named "Default" and every
// layer colliding with every other.
class PhysicsSettings {
public:
    static constexpr int LayerCount = 32;
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

    PhysicsSettings();

    const Vector3& Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity) { _gravity = gravity; }

    // Empty for an unnamed or out-of-range layer.
    const std::string& LayerName(int layer) const;
    void SetLayerName(int layer, std::string name);
    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // The mask of the named layers; unknown names add nothing.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    bool LayersCollide(int a, int b) const;
    // Symmetric: a with b is b with a.
    void SetLayersCollide(int a, int b, bool collide);
    void SetAllLayersCollide(bool collide);
    // The layers that a body on `layer` collides with, as a mask; 0 for an out-of-range layer.
    std::uint32_t CollisionMask(int layer) const;

    // The file's form (assets/physics.json), read by the field reader like every designer file:
    //   {
    //     "gravity": [0, -9.81, 0],                      optional; must point down
    //     "layers": { "Default": 0, "Ground": 1, ... },  layer names and their indices 0..31
    //     "collisions": { "Ground": ["Truck", ...], ... } pairs that collide; a pair listed once
    //   }                                                 (either way round) collides both ways
    // Layers that are never paired collide with nothing.
    struct File {
        Vector3 gravity{0.0f, -9.81f, 0.0f};
        std::map<std::string, int> layers;
        std::map<std::string, std::vector<std::string>> collisions;
        void Fields(FieldVisitor& v);
    };

    // Reads the settings file through the asset database. On failure returns nothing and sets
    // `error` to a message that names the file, the JSON path and the problem.
    static std::optional<PhysicsSettings> Load(AssetDatabase& assets, std::string_view path,
                                               std::string& error);
    // The same from text; `source` names it in error messages.
    static std::optional<PhysicsSettings> Parse(std::string_view text, std::string_view source,
                                                std::string& error);
    // The settings a file describes, or nothing with an error for each layer it gets wrong.
    static std::optional<PhysicsSettings> FromFile(const File& file, std::string_view source,
                                                   std::string& error);

private:
    static bool ValidLayer(int layer) { return layer >= 0 && layer < LayerCount; }

    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    std::array<std::string, LayerCount> _names;
    std::array<std::uint32_t, LayerCount> _masks;
};

} // namespace Platform

/*
 * Holds gravity, the layer names and one 32-bit collision mask per layer, and fills them from a
 * settings file. Load and Parse differ only in where the text comes from: both read it into a
 * File, whose Fields method checks the form, and pass that to FromFile, which checks that names
 * and indices fit together. The masks are kept symmetric by SetLayersCollide, so a lookup needs
 * the row of just one of the two layers.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/JsonPath.h"
#include "platform/assets/SceneFileLoader.h"

#include <cmath>
#include <fmt/format.h>

namespace Platform {

namespace {

// LayerName returns a reference, so the answer for an invalid layer needs a string that outlives
// the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

} // namespace

PhysicsSettings::PhysicsSettings() {
    _names[0] = "Default";
    _masks.fill(AllLayers);
}

const std::string& PhysicsSettings::LayerName(int layer) const {
    return ValidLayer(layer) ? _names[static_cast<std::size_t>(layer)] : EmptyName();
}

void PhysicsSettings::SetLayerName(int layer, std::string name) {
    if (ValidLayer(layer)) {
        _names[static_cast<std::size_t>(layer)] = std::move(name);
    }
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
    // Unnamed layers are stored as empty strings; without this check an empty name would match the
    // first of them. If two layers share a name, the lower index wins.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < LayerCount; ++i) {
        if (_names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::uint32_t PhysicsSettings::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // Layers 0 and 3 give 1 | 8 = 9. The unsigned 1 keeps the shift to bit 31 well
            // defined.
            mask |= 1u << static_cast<unsigned>(layer);
        }
    }
    return mask;
}

bool PhysicsSettings::LayersCollide(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        return false;
    }
    return (_masks[static_cast<std::size_t>(a)] & (1u << static_cast<unsigned>(b))) != 0;
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        return;
    }
    // Sets or clears the pair in both rows: for layers 1 and 3, row 1 changes bit 3 (value 8) and
    // row 3 changes bit 1 (value 2). With a equal to b, both references name the same row and the
    // result still holds.
    const std::uint32_t bitA = 1u << static_cast<unsigned>(a);
    const std::uint32_t bitB = 1u << static_cast<unsigned>(b);
    std::uint32_t& maskA = _masks[static_cast<std::size_t>(a)];
    std::uint32_t& maskB = _masks[static_cast<std::size_t>(b)];
    if (collide) {
        maskA |= bitB;
        maskB |= bitA;
    } else {
        maskA &= ~bitB;
        maskB &= ~bitA;
    }
}

void PhysicsSettings::SetAllLayersCollide(bool collide) {
    _masks.fill(collide ? AllLayers : 0u);
}

std::uint32_t PhysicsSettings::CollisionMask(int layer) const {
    return ValidLayer(layer) ? _masks[static_cast<std::size_t>(layer)] : 0u;
}

namespace {

// Gravity is what makes the truck fall off the road and lose: it has to pull down.
struct PointsDown : FieldRule {
    // The finite checks are needed beside the sign check, since negative infinity is also below
    // zero. Sideways gravity passes as long as y is negative.
    bool Accepts(const Vector3& g) const {
        return std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z) && g.y < 0.0f;
    }
    std::string Expected() const { return "gravity pointing down (a negative y), e.g. [0, -9.81, 0]"; }
};

} // namespace

void PhysicsSettings::File::Fields(FieldVisitor& v) {
    v("gravity", gravity, PointsDown{});
    v("layers", layers, Required{"the layer names with their indices 0..31, e.g. {\"Default\": 0}"});
    v("collisions", collisions);
}

std::optional<PhysicsSettings> PhysicsSettings::Load(AssetDatabase& assets, std::string_view path,
                                                     std::string& error) {
    File file;
    if (!assets.LoadRecord(path, file, error)) {
        return std::nullopt;
    }
    return FromFile(file, path, error);
}

std::optional<PhysicsSettings> PhysicsSettings::Parse(std::string_view text, std::string_view source,
                                                      std::string& error) {
    File file;
    ComponentRegistry registry;
    SceneFileLoader loader(std::string(source), registry, nullptr);
    if (!loader.ReadRecord(text, [&file](FieldVisitor& v) { file.Fields(v); }, error)) {
        return std::nullopt;
    }
    return FromFile(file, source, error);
}

// Collects every problem it meets instead of stopping at the first, so a designer sees them all in
// one message. `error` is written only on failure.
std::optional<PhysicsSettings> PhysicsSettings::FromFile(const File& file, std::string_view source,
                                                         std::string& error) {
    std::vector<std::string> errors;
    auto fail = [&](const std::string& path, std::string_view problem) {
        errors.push_back(JsonPath::Describe(source, path, problem));
    };
    PhysicsSettings settings;
    // Undoes the constructor's defaults so that the file alone decides. Without the clear, a file
    // that names layer 0 would be told the index is already taken; without the reset, layers that
    // are never paired would collide with everything.
    settings._names[0].clear();
    settings.SetAllLayersCollide(false);
    settings._gravity = file.gravity;
    for (const auto& [name, index] : file.layers) {
        const std::string path = JsonPath::Member("/layers", name);
        if (name.empty()) {
            fail(path, "a layer name cannot be empty");
        } else if (!ValidLayer(index)) {
            fail(path, fmt::format("expected a layer index from 0 to 31, got {}", index));
        } else if (std::string& slot = settings._names[static_cast<std::size_t>(index)]; !slot.empty()) {
            fail(path, fmt::format("layer index {} is already named \"{}\"", index, slot));
        } else {
            slot = name;
        }
    }
    // Runs after the layers, because names are looked up in what that loop stored. A pair listed
    // from both sides just sets the same bits twice.
    for (const auto& [name, partners] : file.collisions) {
        const std::string path = JsonPath::Member("/collisions", name);
        const int layer = settings.NameToLayer(name);
        if (layer < 0) {
            fail(path, fmt::format("unknown layer \"{}\" (not in /layers)", name));
            continue;
        }
        for (std::size_t i = 0; i < partners.size(); ++i) {
            const int other = settings.NameToLayer(partners[i]);
            if (other < 0) {
                fail(JsonPath::Element(path, i),
                     fmt::format("unknown layer \"{}\" (not in /layers)", partners[i]));
            } else {
                settings.SetLayersCollide(layer, other, true);
            }
        }
    }
    if (!errors.empty()) {
        error = JsonPath::Lines(errors);
        return std::nullopt;
    }
    return settings;
}

} // namespace Platform

#include "platform/physics/PhysicsSettings.h"

#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Platform {

namespace {

using Json = nlohmann::json;

const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

// A JSON pointer segment ("/" and "~" escaped) so that paths in messages can be pasted into tools.
std::string PathSegment(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

const char* TypeName(const Json& value) {
    return value.type_name();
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

std::optional<PhysicsSettings> PhysicsSettings::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = fmt::format("{}: cannot open the physics settings file", path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path, error);
}

std::optional<PhysicsSettings> PhysicsSettings::Parse(std::string_view text, std::string_view source,
                                                      std::string& error) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        error = fmt::format("{}: not valid JSON: {}", source, e.what());
        return std::nullopt;
    }
    auto fail = [&](std::string_view path, std::string_view what) {
        error = fmt::format("{}: {}: {}", source, path.empty() ? "/" : path, what);
        return std::nullopt;
    };
    if (!root.is_object()) {
        return fail("", fmt::format("expected an object, found {}", TypeName(root)));
    }

    PhysicsSettings settings;
    settings._names[0].clear();
    settings.SetAllLayersCollide(false);

    for (const auto& [key, value] : root.items()) {
        if (key != "gravity" && key != "layers" && key != "collisions") {
            return fail("/" + PathSegment(key),
                        "unknown member (expected \"gravity\", \"layers\" or \"collisions\")");
        }
    }

    if (const auto gravity = root.find("gravity"); gravity != root.end()) {
        if (!gravity->is_array() || gravity->size() != 3) {
            return fail("/gravity", "expected an array of three numbers");
        }
        float xyz[3] = {};
        for (std::size_t i = 0; i < 3; ++i) {
            const Json& component = (*gravity)[i];
            if (!component.is_number()) {
                return fail(fmt::format("/gravity/{}", i),
                            fmt::format("expected a number, found {}", TypeName(component)));
            }
            xyz[i] = component.get<float>();
        }
        settings._gravity = Vector3(xyz[0], xyz[1], xyz[2]);
    }

    const auto layers = root.find("layers");
    if (layers == root.end()) {
        return fail("/layers", "missing: the layer names are required");
    }
    if (!layers->is_object()) {
        return fail("/layers", fmt::format("expected an object of layer names and indices, found {}",
                                           TypeName(*layers)));
    }
    for (const auto& [name, index] : layers->items()) {
        const std::string path = "/layers/" + PathSegment(name);
        if (name.empty()) {
            return fail(path, "a layer name cannot be empty");
        }
        if (!index.is_number_integer()) {
            return fail(path,
                        fmt::format("expected a layer index (an integer 0..31), found {}", TypeName(index)));
        }
        const long long value = index.get<long long>();
        if (value < 0 || value >= LayerCount) {
            return fail(path, fmt::format("layer index {} is outside 0..31", value));
        }
        std::string& slot = settings._names[static_cast<std::size_t>(value)];
        if (!slot.empty()) {
            return fail(path, fmt::format("layer index {} is already named \"{}\"", value, slot));
        }
        slot = name;
    }

    if (const auto collisions = root.find("collisions"); collisions != root.end()) {
        if (!collisions->is_object()) {
            return fail("/collisions", fmt::format("expected an object of layer names and lists, found {}",
                                                   TypeName(*collisions)));
        }
        for (const auto& [name, partners] : collisions->items()) {
            const std::string path = "/collisions/" + PathSegment(name);
            const int layer = settings.NameToLayer(name);
            if (layer < 0) {
                return fail(path, fmt::format("unknown layer \"{}\" (not in /layers)", name));
            }
            if (!partners.is_array()) {
                return fail(path,
                            fmt::format("expected an array of layer names, found {}", TypeName(partners)));
            }
            for (std::size_t i = 0; i < partners.size(); ++i) {
                const Json& partner = partners[i];
                const std::string itemPath = fmt::format("{}/{}", path, i);
                if (!partner.is_string()) {
                    return fail(itemPath, fmt::format("expected a layer name, found {}", TypeName(partner)));
                }
                const int other = settings.NameToLayer(partner.get<std::string>());
                if (other < 0) {
                    return fail(itemPath, fmt::format("unknown layer \"{}\" (not in /layers)",
                                                      partner.get<std::string>()));
                }
                settings.SetLayersCollide(layer, other, true);
            }
        }
    }
    return settings;
}

} // namespace Platform

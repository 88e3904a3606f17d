#include "platform/render/Material.h"

#include "platform/assets/AssetKinds.h"

#include <fmt/format.h>

namespace Platform {

namespace {

int DefaultQueue(MaterialShader shader) {
    return shader == MaterialShader::Transparent ? Material::TransparentQueue : Material::OpaqueQueue;
}

bool ReadNumber(const Json& json, float& value) {
    if (!json.is_number()) {
        return false;
    }
    value = json.get<float>();
    return true;
}

// A number is a float (in x); an array of 2 to 4 numbers a vector. A colour written with three
// numbers is opaque.
bool ReadProperty(const Json& json, Vector4& value, std::string& problem) {
    if (float x = 0.0f; ReadNumber(json, x)) {
        value = Vector4(x, 0.0f, 0.0f, 0.0f);
        return true;
    }
    if (json.is_array() && json.size() >= 2 && json.size() <= 4) {
        value = Vector4(0.0f, 0.0f, 0.0f, json.size() == 3 ? 1.0f : 0.0f);
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (!ReadNumber(json[i], value[static_cast<int>(i)])) {
                problem = fmt::format("element {} must be a number, got {}", i, JsonTypeName(json[i]));
                return false;
            }
        }
        return true;
    }
    problem = fmt::format("expected a number or an array of 2 to 4 numbers, got {}",
                          json.is_array() ? fmt::format("an array of {}", json.size()) : JsonTypeName(json));
    return false;
}

} // namespace

Material::Material(MaterialShader shader, std::string name)
    : _name(std::move(name)), _shader(shader), _renderQueue(DefaultQueue(shader)) {}

std::unique_ptr<Material> Material::CopyOf(const Material& source) {
    auto copy = std::make_unique<Material>(source._shader, source._name);
    copy->_renderQueue = source._renderQueue;
    static_cast<ShaderPropertyStore&>(*copy) = source;
    return copy;
}

void Material::SetShader(MaterialShader shader) {
    _shader = shader;
    _renderQueue = DefaultQueue(shader);
    Touch();
}

std::unique_ptr<Material> Material::FromJson(const Json& document, std::string& error) {
    if (!document.is_object()) {
        error = fmt::format("expected an object, got {}", JsonTypeName(document));
        return nullptr;
    }
    auto material = std::make_unique<Material>();
    for (auto it = document.begin(); it != document.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "shader") {
            bool found = false;
            if (value.is_string()) {
                for (const EnumEntry& entry : EnumInfo<MaterialShader>::entries) {
                    if (value.get_ref<const std::string&>() == entry.name) {
                        material->SetShader(static_cast<MaterialShader>(entry.value));
                        found = true;
                    }
                }
            }
            if (!found) {
                error = fmt::format("/shader: expected one of Lit, Unlit, Transparent, Dissolve, Scrolling, "
                                    "Skybox, got {}",
                                    JsonDump(value, false));
                return nullptr;
            }
        }
    }
    for (auto it = document.begin(); it != document.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "shader") {
            continue;
        }
        if (key == "name") {
            if (!value.is_string()) {
                error = fmt::format("/name: expected a string, got {}", JsonTypeName(value));
                return nullptr;
            }
            material->SetName(value.get<std::string>());
        } else if (key == "renderQueue") {
            if (!value.is_number_integer()) {
                error = fmt::format("/renderQueue: expected an integer, got {}", JsonTypeName(value));
                return nullptr;
            }
            material->SetRenderQueue(value.get<int>());
        } else if (key == "properties") {
            if (!value.is_object()) {
                error = fmt::format("/properties: expected an object, got {}", JsonTypeName(value));
                return nullptr;
            }
            for (auto property = value.begin(); property != value.end(); ++property) {
                Vector4 parsed{0.0f};
                std::string problem;
                if (!ReadProperty(property.value(), parsed, problem)) {
                    error = fmt::format("/properties/{}: {}", property.key(), problem);
                    return nullptr;
                }
                material->SetVector(property.key(), parsed);
            }
        } else {
            error = fmt::format("/{}: unknown member (allowed: name, shader, renderQueue, properties)", key);
            return nullptr;
        }
    }
    return material;
}

void Material::RegisterAssetKind() {
    AssetKinds::Register<Material>([](const Json& document, std::string& error) -> std::unique_ptr<Object> {
        return FromJson(document, error);
    });
}

namespace {
// Material.cpp is linked wherever materials are used, so every program that can hold a
// Ref<Material> can also read one from a file.
[[maybe_unused]] const bool MaterialKindRegistered = (Material::RegisterAssetKind(), true);
} // namespace

} // namespace Platform

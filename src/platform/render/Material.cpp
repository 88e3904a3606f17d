/*
 * Builds materials from scratch, from another material or from a JSON asset, and keeps the render
 * queue in step with the shader. Loading has two stages: the field reader takes the plain members,
 * then the free-form properties are parsed by hand, with both adding to one error list. A material
 * comes out only if that list stays empty. A static initialiser registers the loader with the
 * asset system, so no caller has to.
 */
#include "platform/render/Material.h"

#include "platform/assets/AssetKinds.h"
#include "platform/assets/JsonFieldReader.h"
#include "platform/assets/JsonPath.h"

#include <fmt/format.h>

namespace Platform {

namespace {

// Only Transparent gets the later queue; Skybox too starts in the opaque one.
int DefaultQueue(MaterialShader shader) {
    return shader == MaterialShader::Transparent ? Material::TransparentQueue : Material::OpaqueQueue;
}

// Leaves `value` alone when the JSON is not a number, which lets ReadProperty fill a vector
// element by element.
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
        // Elements not given stay 0, except the fourth of a three-number array: [1, 0, 0] becomes
        // (1, 0, 0, 1), while [0.5, 2] becomes (0.5, 2, 0, 0).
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

// The constructor sets the shader's default queue, so the source's queue is copied afterwards to
// keep one set by hand.
std::unique_ptr<Material> Material::CopyOf(const Material& source) {
    auto copy = std::make_unique<Material>(source._shader, source._name);
    copy->_renderQueue = source._renderQueue;
    // Assigns only the property store part; the copy keeps its own Object base.
    static_cast<ShaderPropertyStore&>(*copy) = source;
    return copy;
}

void Material::SetShader(MaterialShader shader) {
    _shader = shader;
    // Replaces a queue set by hand, so call SetRenderQueue after SetShader, not before.
    _renderQueue = DefaultQueue(shader);
    Touch();
}

namespace {

// The members the field reader takes; "properties" maps names to a number or 2 to 4 numbers,
// which no field type is, so its values are read below.
struct MaterialFile {
    std::string name = "Material";
    MaterialShader shader = MaterialShader::Lit;
    // This 0 is a placeholder: FromJson uses the value only if the file has the member.
    int renderQueue = 0;
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("shader", shader);
        v("renderQueue", renderQueue);
    }
};

} // namespace

std::unique_ptr<Material> Material::FromJson(const Json& document, std::string_view file,
                                             std::string& error) {
    std::vector<std::string> errors;
    MaterialFile read;
    JsonFieldReader reader(document, file, "", errors);
    // Tells the reader that this member is expected, so that Finish does not report it as unknown.
    reader.Allow({"properties"});
    read.Fields(reader);
    reader.Finish();
    auto material = std::make_unique<Material>(read.shader, read.name);
    // Without the member the constructor's default stands, so a Transparent material that names no
    // queue stays at 3000.
    if (document.is_object() && document.contains("renderQueue")) {
        material->SetRenderQueue(read.renderQueue);
    }
    if (auto properties = document.is_object() ? document.find("properties") : document.end();
        document.is_object() && properties != document.end()) {
        if (!properties->is_object()) {
            errors.push_back(JsonPath::Describe(
                file, "/properties", "expected an object, got " + JsonFieldReader::Describe(*properties)));
        } else {
            // A bad property is noted and the loop goes on, so one load reports every faulty
            // property together.
            for (auto property = properties->begin(); property != properties->end(); ++property) {
                Vector4 parsed{0.0f};
                std::string problem;
                if (ReadProperty(property.value(), parsed, problem)) {
                    material->SetVector(property.key(), parsed);
                } else {
                    errors.push_back(
                        JsonPath::Describe(file, JsonPath::Member("/properties", property.key()), problem));
                }
            }
        }
    }
    // One error from either stage discards the whole material; a partly read one is never
    // returned.
    if (!errors.empty()) {
        error = JsonPath::Lines(errors);
        return nullptr;
    }
    return material;
}

void Material::RegisterAssetKind() {
    // The lambda adapts the return type: the registry's loader yields a unique_ptr to Object.
    AssetKinds::Register<Material>(
        [](const Json& document, std::string_view file, std::string& error) -> std::unique_ptr<Object> {
            return FromJson(document, file, error);
        });
}

namespace {
// Material.cpp is linked wherever materials are used, so every program that can hold a
// Ref<Material> can also read one from a file.
[[maybe_unused]] const bool MaterialKindRegistered = (Material::RegisterAssetKind(), true);
} // namespace

} // namespace Platform

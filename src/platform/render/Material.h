#pragma once

#include "platform/core/EnumInfo.h"
#include "platform/core/Object.h"
#include "platform/json/Json.h"
#include "platform/math/Math.h"
#include "platform/render/ShaderGlobals.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// How a material draws. Lit: flat-shaded by the directional light. Unlit: its colour as it is.
// Transparent: unlit, blended by the colour's alpha, drawn after everything opaque, back to front.
// Dissolve: lit, with fragments cut away by a fixed noise wherever the noise is below "_Dissolve"
// (0 whole, 1 gone). Scrolling: lit diagonal stripes of "_BaseColor" and "_StripeColor",
// "_StripeWidth" wide, shifted along by "_Offset".x (lines: along their length). Skybox: the sky
// behind the world, "_TopColor" overhead, "_HorizonColor" at the horizon, "_BottomColor" below,
// and a sun disc of "_SunColor" and angular radius "_SunSize" (degrees) against the light.
enum class MaterialShader { Lit, Unlit, Transparent, Dissolve, Scrolling, Skybox };

template <>
struct EnumInfo<MaterialShader> {
    static constexpr std::array entries{EnumEntry{0, "Lit"},         EnumEntry{1, "Unlit"},
                                        EnumEntry{2, "Transparent"}, EnumEntry{3, "Dissolve"},
                                        EnumEntry{4, "Scrolling"},   EnumEntry{5, "Skybox"}};
};

// A shader kind and its named properties (floats, vectors and colours share one slot type, by
// ShaderGlobals ids). Shared materials come from asset files; a renderer's GetMaterial hands out its
// own copy. Reading a property the material lacks gives 0, as an unset shader uniform would.
class Material final : public Object {
public:
    static constexpr int OpaqueQueue = 2000;
    static constexpr int TransparentQueue = 3000;

    explicit Material(MaterialShader shader = MaterialShader::Lit, std::string name = "Material");

    // A new material with the same shader, queue and values; its name is the source's.
    static std::unique_ptr<Material> CopyOf(const Material& source);

    // From an asset file: {"shader": "Lit", "renderQueue": 2000, "properties": {"_BaseColor":
    // [1, 0, 0, 1], "_Dissolve": 0.5}}; null with `error` naming the member (a JSON pointer).
    static std::unique_ptr<Material> FromJson(const Json& document, std::string& error);
    // Lets Ref<Material> fields read {"asset": "materials/Road.json"}; done once at start-up.
    static void RegisterAssetKind();

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    MaterialShader Shader() const { return _shader; }
    // Also puts the queue back to the shader's default.
    void SetShader(MaterialShader shader);
    int RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    bool IsTransparent() const { return _renderQueue >= TransparentQueue; }

    void SetFloat(ShaderGlobals::Id id, float value) { SetVector(id, Vector4(value, 0.0f, 0.0f, 0.0f)); }
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderGlobals::PropertyToId(name), value); }
    void SetVector(ShaderGlobals::Id id, const Vector4& value);
    void SetVector(std::string_view name, const Vector4& value) {
        SetVector(ShaderGlobals::PropertyToId(name), value);
    }
    void SetColor(ShaderGlobals::Id id, const Vector4& value) { SetVector(id, value); }
    void SetColor(std::string_view name, const Vector4& value) { SetVector(name, value); }

    float GetFloat(ShaderGlobals::Id id) const { return GetVector(id).x; }
    float GetFloat(std::string_view name) const { return GetFloat(ShaderGlobals::Find(name)); }
    Vector4 GetVector(ShaderGlobals::Id id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(ShaderGlobals::Find(name)); }
    Vector4 GetColor(ShaderGlobals::Id id) const { return GetVector(id); }
    Vector4 GetColor(std::string_view name) const { return GetVector(name); }
    bool HasProperty(ShaderGlobals::Id id) const { return IndexOf(id) >= 0; }
    bool HasProperty(std::string_view name) const { return HasProperty(ShaderGlobals::Find(name)); }
    bool TryGet(ShaderGlobals::Id id, Vector4& value) const;

    // Bumped by every change, so a renderer can tell its cached values are stale.
    unsigned Version() const { return _version; }

private:
    int IndexOf(ShaderGlobals::Id id) const;

    struct Entry {
        ShaderGlobals::Id id;
        Vector4 value;
    };
    std::string _name;
    MaterialShader _shader;
    int _renderQueue;
    std::vector<Entry> _properties; // grows only when a new name is set
    unsigned _version = 0;
};

} // namespace Platform

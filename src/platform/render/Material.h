#pragma once

#include "platform/core/EnumInfo.h"
#include "platform/core/Object.h"
#include "platform/json/Json.h"
#include "platform/math/Math.h"
#include "platform/render/ShaderPropertyStore.h"

#include <array>
#include <memory>
#include <string>

namespace Platform {

// How a material draws. Lit: flat-shaded by the directional light. Unlit: its colour as it is.
// Transparent: unlit, blended by the colour's alpha, drawn after everything opaque, back to front.
// Dissolve: lit, with fragments cut away by a fixed noise wherever the noise is below "_Dissolve"
// (0 whole, 1 gone). Scrolling: lit diagonal stripes of "_BaseColor" and "_StripeColor",
// "_StripeWidth" wide, shifted along by "_Offset".x (lines: along their length). Skybox: the sky
// behind the world, "_TopColor" overhead, "_HorizonColor" at the horizon, "_BottomColor" below,
// and a sun disc of "_SunColor" and angular radius "_SunSize" (degrees) against the light. Road:
// lit asphalt of "_BaseColor" on a road centred on world x = 0, "_RoadWidth" wide with lanes
// "_LaneWidth" wide: markings of "_StripeColor", "_StripeWidth" wide (solid edge lines, dashed
// lines between lanes), and beyond the edges a kerb of paint and dark blocks, then a paler shoulder.
enum class MaterialShader { Lit, Unlit, Transparent, Dissolve, Scrolling, Skybox, Road };

template <>
struct EnumInfo<MaterialShader> {
    static constexpr std::array entries{EnumEntry{0, "Lit"},         EnumEntry{1, "Unlit"},
                                        EnumEntry{2, "Transparent"}, EnumEntry{3, "Dissolve"},
                                        EnumEntry{4, "Scrolling"},   EnumEntry{5, "Skybox"},
                                        EnumEntry{6, "Road"}};
};

// A shader kind and its named properties (the store grows only when a new name is set; Version
// also counts shader changes). Shared materials come from asset files; a renderer's GetMaterial
// hands out its own copy.
class Material final : public Object, public ShaderPropertyStore<0> {
public:
    static constexpr int OpaqueQueue = 2000;
    static constexpr int TransparentQueue = 3000;

    explicit Material(MaterialShader shader = MaterialShader::Lit, std::string name = "Material");

    // A new material with the same shader, queue and values; its name is the source's.
    static std::unique_ptr<Material> CopyOf(const Material& source);

    // From an asset file: {"name": "Road", "shader": "Lit", "renderQueue": 2000, "properties":
    // {"_BaseColor": [1, 0, 0, 1], "_Dissolve": 0.5}}, read by the field reader like every designer
    // file; null with `error` naming `file` and the member (a JSON pointer). Unknown members warn.
    static std::unique_ptr<Material> FromJson(const Json& document, std::string_view file,
                                              std::string& error);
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

private:
    std::string _name;
    MaterialShader _shader;
    int _renderQueue;
};

} // namespace Platform

#pragma once

#include "platform/core/EnumInfo.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"

#include <array>

namespace Platform {

enum class FogMode { Linear, Exponential, ExponentialSquared };

template <>
struct EnumInfo<FogMode> {
    static constexpr std::array entries{EnumEntry{0, "Linear"}, EnumEntry{1, "Exponential"},
                                        EnumEntry{2, "ExponentialSquared"}};
};

// What the whole view shares: the fog toward the horizon, the sky behind everything and the one
// directional light. The sky is the skybox material when there is one (a Skybox-shader material),
// else the screen gradient from `skyBottomColor` to `skyTopColor`. The game's settings set these when
// it starts; Reset brings back the defaults (a bright day with a pale horizon).
class RenderSettings {
public:
    struct Values {
        bool fog = true;
        FogMode fogMode = FogMode::Linear;
        Vector4 fogColor{0.78f, 0.87f, 0.96f, 1.0f};
        float fogDensity = 0.01f;       // exponential modes
        float fogStartDistance = 60.0f; // linear: no fog nearer than this
        float fogEndDistance = 260.0f;  // linear: only fog from here on
        Vector4 skyTopColor{0.33f, 0.62f, 0.95f, 1.0f};
        Vector4 skyBottomColor{0.78f, 0.87f, 0.96f, 1.0f};
        Ref<Material> skybox;
        // Direction the light travels (from the sun toward the ground), world space.
        Vector3 lightDirection{-0.35f, -0.85f, 0.4f};
        Vector4 lightColor{1.0f, 0.97f, 0.92f, 1.0f};
        Vector4 ambientColor{0.45f, 0.48f, 0.55f, 1.0f};

        template <class V>
        void Fields(V& v) {
            v("_fog", fog);
            v("_fogMode", fogMode);
            v("_fogColor", fogColor);
            v("_fogDensity", fogDensity);
            v("_fogStartDistance", fogStartDistance);
            v("_fogEndDistance", fogEndDistance);
            v("_skyTopColor", skyTopColor);
            v("_skyBottomColor", skyBottomColor);
            v("_skybox", skybox);
            v("_lightDirection", lightDirection);
            v("_lightColor", lightColor);
            v("_ambientColor", ambientColor);
        }
    };

    static Values& Current();
    static void Reset();

    // The fog's opacity 0..1 at a distance from the camera, as the shader computes it.
    static float FogAmount(const Values& values, float distance);
};

} // namespace Platform

#pragma once

#include <string_view>

namespace Platform {
class GameObject;
class Transform;
} // namespace Platform

namespace Quorvane {

// A multiplier text written in flat blocks ("x" and the digits, 5 x 7 cells each) for a finish
// sector that has no text model: white runs of cells lying on the road, read from behind.
class FinishRulerText {
public:
    static constexpr float Cell = 0.4f;
    static constexpr float Thickness = 0.04f;

    // A new object "Text" under `parent`, centred on its origin; characters without a pattern leave
    // a gap.
    static Platform::GameObject& Build(std::string_view text, Platform::Transform& parent);
};

} // namespace Quorvane

#pragma once

#include "platform/math/Math.h"

#include <concepts>
#include <functional>
#include <ranges>
#include <type_traits>

namespace Quorvane {

// Shortcuts between world vectors and their ground-plane (x, z) part.
class VectorExtension {
public:
    static Platform::Vector3 Scaled(const Platform::Vector3& vector, float x, float y, float z) {
        return {vector.x * x, vector.y * y, vector.z * z};
    }
    static Platform::Vector2 Scaled(const Platform::Vector2& vector, float x, float y) {
        return {vector.x * x, vector.y * y};
    }

    // The ground-plane part (x, z) of a world vector.
    static Platform::Vector2 ToVector2(const Platform::Vector3& vector) { return {vector.x, vector.z}; }
    static Platform::Vector2 ToVector2(const Platform::Vector2Int& vector) {
        return {static_cast<float>(vector.x), static_cast<float>(vector.y)};
    }

    // Lifts a ground-plane vector back into the world at height y: (x, y, v.y).
    static Platform::Vector3 AddY(const Platform::Vector2& vector, float y) {
        return {vector.x, y, vector.y};
    }
    static Platform::Vector3Int AddY(const Platform::Vector2Int& vector, int y) {
        return {vector.x, y, vector.y};
    }

    static Platform::Vector3 SetY(const Platform::Vector3& vector, float y) {
        return {vector.x, y, vector.z};
    }

    static float DistanceTo(const Platform::Vector3& a, const Platform::Vector3& b) {
        return Platform::Math::Distance(a, b);
    }
    static float DistanceTo(const Platform::Vector2& a, const Platform::Vector2& b) {
        return Platform::Math::Distance(a, b);
    }

    // The sum of the vectors the selector gives for each element (Vector3 or Vector2).
    template <std::ranges::input_range R, class Selector,
              class V =
                  std::remove_cvref_t<std::invoke_result_t<Selector&, std::ranges::range_reference_t<R>>>>
    requires std::same_as<V, Platform::Vector3> || std::same_as<V, Platform::Vector2>
    static V Sum(R&& source, Selector selector) {
        V sum(0.0f);
        for (auto&& element : source) {
            sum += std::invoke(selector, element);
        }
        return sum;
    }
};

} // namespace Quorvane

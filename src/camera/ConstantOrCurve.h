#pragma once

#include "platform/core/EnumInfo.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quorvane {

// A designer value that is either one number or a curve over time. The curve is a list of keys
// in ascending time joined by cubic Hermite segments (slopes per unit of time); before the first
// key and after the last it holds the end values. A curve without keys reads as the constant.
class ConstantOrCurve {
public:
    enum class Mode : std::int32_t {
        Constant = 0,
        Curve = 1,
    };

    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;

        template <class V>
        void Fields(V& v) {
            v("_time", time);
            v("_value", value);
            v("_inTangent", inTangent);
            v("_outTangent", outTangent);
        }
    };

    ConstantOrCurve() = default;
    static ConstantOrCurve Constant(float value);
    static ConstantOrCurve Curve(std::vector<Key> keys);
    // From (0, 0) to (1, 1) in a straight line.
    static ConstantOrCurve Linear01();

    // Allocation free; keys out of time order are read as they stand, without failing.
    float Evaluate(float time) const;

    Mode GetMode() const { return _mode; }
    float ConstantValue() const { return _constant; }
    const std::vector<Key>& Keys() const { return _keys; }

    template <class V>
    void Fields(V& v) {
        v("_mode", _mode);
        v("_constant", _constant);
        v("_keys", _keys);
    }

private:
    Mode _mode = Mode::Constant;
    float _constant = 0.0f;
    std::vector<Key> _keys;
};

} // namespace Quorvane

template <>
struct Platform::EnumInfo<Quorvane::ConstantOrCurve::Mode> {
    static constexpr std::array entries{EnumEntry{0, "Constant"}, EnumEntry{1, "Curve"}};
};

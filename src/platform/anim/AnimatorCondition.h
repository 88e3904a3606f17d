#pragma once

#include "platform/core/EnumInfo.h"

#include <array>
#include <string>

namespace Platform {

class FieldVisitor;

// If: a trigger is set or a bool is true. IfNot: a bool is false. Greater, Less: a float or an int
// against the threshold. Equals, NotEqual: an int against the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct EnumInfo<AnimatorConditionMode> {
    static constexpr std::array entries{EnumEntry{0, "If"},      EnumEntry{1, "IfNot"},
                                        EnumEntry{2, "Greater"}, EnumEntry{3, "Less"},
                                        EnumEntry{4, "Equals"},  EnumEntry{5, "NotEqual"}};
};

// One test of a transition on one parameter.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;

    int parameterIndex = -1; // resolved when the Animator is built

    void Fields(FieldVisitor& v);
};

} // namespace Platform

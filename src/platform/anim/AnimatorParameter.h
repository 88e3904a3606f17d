#pragma once

#include "platform/core/EnumInfo.h"

#include <array>
#include <string>

namespace Platform {

class FieldVisitor;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

template <>
struct EnumInfo<AnimatorParameterType> {
    static constexpr std::array entries{EnumEntry{0, "Float"}, EnumEntry{1, "Int"}, EnumEntry{2, "Bool"},
                                        EnumEntry{3, "Trigger"}};
};

// A named input of an Animator and its value when the Animator is built.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    bool defaultBool = false;
    float defaultFloat = 0.0f;
    int defaultInt = 0;

    void Fields(FieldVisitor& v);
};

} // namespace Platform

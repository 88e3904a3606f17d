#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/Ref.h"

#include <string>

namespace Platform {

class FieldVisitor;

// The argument a designer-bound call passes to its operation.
enum class PersistentArgument { None, Int, Float, String, Bool };

template <>
struct EnumInfo<PersistentArgument> {
    static constexpr std::array entries{EnumEntry{0, "None"}, EnumEntry{1, "Int"}, EnumEntry{2, "Float"},
                                        EnumEntry{3, "String"}, EnumEntry{4, "Bool"}};
};

// One operation a scene file binds to a control: which component, which of its registered
// operations (see MethodRegistry), and the argument to pass.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    PersistentArgument argument = PersistentArgument::None;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;
    bool boolArgument = false;

    void Fields(FieldVisitor& v);
};

} // namespace Platform

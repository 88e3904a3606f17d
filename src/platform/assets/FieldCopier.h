#pragma once

#include "platform/core/FieldVisitor.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Platform {

class Component;
class Object;

// Copies the serialized fields of one component into another of the same type, as Instantiate
// does: it visits the source and records every value in order, then visits the copy and plays the
// values back. A Ref whose target is a key of `remap` is pointed at the mapped object (null when
// the target was not copied); any other Ref keeps its target. The buffer is kept between copies.
class FieldCopier {
public:
    using Remap = std::unordered_map<const Object*, Object*>;

    // False (with `error` set) when the two visits disagree, which a Fields that reads differently
    // from how it writes would cause; the copy then keeps what was played back before the mismatch.
    bool Copy(Component& from, Component& to, const Remap& remap, std::string& error);

    struct ArraySize {
        std::size_t count;
    };
    struct Target {
        Object* object;
    };
    using Cell = std::variant<bool, int, float, std::string, Vector2, Vector3, Vector4, Quaternion,
                              Vector2Int, long long, Target, ArraySize>;

private:
    std::vector<Cell> _tape;
};

} // namespace Platform

#pragma once

#include <string_view>

namespace Platform {

// Named floats that every material can read, such as the world bend ("_Bend", "_BendH") the
// camera writes each frame. A name gets its slot on first use; after that, setting and reading it
// (by name or by id) allocates nothing. Main thread only.
class ShaderGlobals {
public:
    using Id = int;
    static constexpr Id InvalidId = -1;

    // The slot of a name, created on first use. Ids stay valid for the whole process.
    static Id PropertyToId(std::string_view name);
    // The slot of a name already used, or InvalidId; never creates one.
    static Id Find(std::string_view name);

    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalFloat(Id id, float value);
    // 0 for a name that was never set.
    static float GetGlobalFloat(std::string_view name);
    static float GetGlobalFloat(Id id);

    // For the renderer, which uploads every slot: ids run from 0 to Count() - 1.
    static int Count();
    static std::string_view NameOf(Id id);

    // Every value back to 0; names and ids stay (a new level starts from a clean slate).
    static void ResetValues();
};

} // namespace Platform

/*
 * Supplies the value tests and message texts that MakeFieldCheck joins into "expected ..., got
 * ..." when a field breaks its rule.
 */
#include "platform/core/FieldRules.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

#include <cmath>
#include <fmt/format.h>

namespace Platform {

bool Positive::Accepts(float value) const {
    // The finite test matters for infinity, which would pass the comparison; NaN fails both.
    return std::isfinite(value) && value > 0.0f;
}

bool InRange::Accepts(float value) const {
    // Both ends count: with 0.01 to 1000, the value 1000 passes and 1000.5 does not.
    return std::isfinite(value) && value >= min && value <= max;
}

std::string InRange::Expected() const {
    return fmt::format("a number from {} to {}", min, max);
}

bool SceneInBuild::Accepts(const std::string& name) const {
    // With no current engine there is no build list to search, so every name is refused.
    Engine* engine = Engine::CurrentOrNull();
    return engine != nullptr && engine->Scenes().GetBuildIndex(name) >= 0;
}

std::string SceneInBuild::Expected() const {
    Engine* engine = Engine::CurrentOrNull();
    std::string names;
    if (engine != nullptr) {
        for (const BuildEntry& entry : engine->Scenes().BuildList()) {
            // The separator depends on the text so far: "A" then "B" gives "A, B", with no leading
            // comma.
            names += (names.empty() ? "" : ", ") + entry.name;
        }
    }
    return names.empty() ? std::string("the name of a scene in build.json")
                         : fmt::format("the name of a scene in build.json ({})", names);
}

std::string ShowFieldValue(float value) {
    return fmt::format("{}", value);
}

std::string ShowFieldValue(int value) {
    return fmt::format("{}", value);
}

std::string ShowFieldValue(const std::string& value) {
    return value.empty() ? std::string("an empty text") : fmt::format("'{}'", value);
}

std::string ShowFieldValue(const Vector3& value) {
    return fmt::format("[{}, {}, {}]", value.x, value.y, value.z);
}

std::string ShowFieldValue(const RefBase& ref) {
    // An unset reference prints as null without quotes, so it differs from an object named 'null'.
    const Object* object = ref.GetObject();
    return object != nullptr ? fmt::format("'{}'", object->Name()) : std::string("null");
}

} // namespace Platform

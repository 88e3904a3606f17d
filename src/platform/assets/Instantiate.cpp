/*
 * Translates the arguments of the two GameObject overloads into InstantiateOptions and leaves the
 * work to Instantiator::Copy.
 */
#include "platform/assets/Instantiate.h"

namespace Platform {

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    InstantiateOptions options;
    options.parent = parent;
    options.worldPositionStays = worldPositionStays;
    return Instantiator::Copy(original, options);
}

GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    InstantiateOptions options;
    options.parent = parent;
    // This flag makes Copy use the position and rotation; without it the two values would be
    // ignored.
    options.hasPose = true;
    options.position = position;
    options.rotation = rotation;
    return Instantiator::Copy(original, options);
}

} // namespace Platform

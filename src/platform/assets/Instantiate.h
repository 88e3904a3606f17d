#pragma once

#include "platform/assets/Instantiator.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

#include <type_traits>

namespace Platform {

// Copies a live object or a template with its components (their serialized fields) and children.
// References inside the copy point into the copy; references to anything else are kept. The copy
// goes into the parent's scene (or the active scene) and is woken at once unless waking is
// suspended (Engine::WakingSuspended: inject first, then Engine::Wake the copy).
//
// The copy keeps the original's name (no "(Clone)" suffix: paths and lookups by name keep working),
// tag, layer, active flag, enabled flags and local pose. Components are created through the current
// ComponentRegistry by type name: a component whose type is not registered is left out of the copy
// with an error in the log, and references to it read null.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
// Places the copy at a world position and rotation (under `parent` when given).
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies the component's object and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& component, Transform* parent = nullptr,
                                                        bool worldPositionStays = false) {
    InstantiateOptions options;
    options.parent = parent;
    options.worldPositionStays = worldPositionStays;
    return Instantiator::CopyComponent(component, options);
}

template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& component, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
    InstantiateOptions options;
    options.parent = parent;
    options.hasPose = true;
    options.position = position;
    options.rotation = rotation;
    return Instantiator::CopyComponent(component, options);
}

} // namespace Platform

#pragma once

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Platform {

struct InstantiateOptions {
    Transform* parent = nullptr;
    // Keep the original's world pose under the new parent instead of its local pose.
    bool worldPositionStays = false;
    // Place the copy at this world pose instead.
    bool hasPose = false;
    Vector3 position{0.0f};
    Quaternion rotation = Math::Identity();
};

// The work behind Instantiate: copies an object tree with its components (created through the
// current ComponentRegistry by their type names, fields copied by FieldCopier) and points the
// copy's internal references at the copy.
class Instantiator {
public:
    // When `wanted` is a component of the original tree, `wantedCopy` receives its copy (null if it
    // could not be copied). `wantedFactory` creates `wanted`'s copy when its type is not registered.
    static GameObject& Copy(const GameObject& original, const InstantiateOptions& options,
                            const Component* wanted = nullptr, Component** wantedCopy = nullptr,
                            ComponentRegistry::Factory wantedFactory = nullptr);

    template <class T>
    static T& CopyComponent(const T& component, const InstantiateOptions& options) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentRegistry::Factory fallback = nullptr;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                      !std::is_same_v<T, Transform>) {
            // The caller named the type: enough to copy this one component even if unregistered.
            if (typeid(component) == typeid(T)) {
                fallback = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
            }
        }
        Component* copy = nullptr;
        Copy(component.GetGameObject(), options, &component, &copy, fallback);
        if (copy == nullptr) {
            throw std::logic_error(
                "Instantiate: the component's type is not registered, so it cannot be copied; "
                "register it with ComponentRegistry");
        }
        return static_cast<T&>(*copy);
    }
};

} // namespace Platform

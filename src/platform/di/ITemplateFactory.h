#pragma once

#include "platform/core/Component.h"

#include <type_traits>

namespace Platform {

class GameObject;
class Transform;

// Makes a copy of a template object, injects every component of the copy, wakes it and returns
// the copy's T (on the copy's root or, failing that, its first descendant that has one).
// The copy belongs to its scene like any other object: hold the result as a Ref.
template <class T>
class ITemplateFactory {
    static_assert(std::is_base_of_v<Component, T>, "a template factory returns a component of the copy");

public:
    virtual ~ITemplateFactory() = default;
    // The copy becomes a new root object.
    T& Create(const GameObject& original) { return Create(original, nullptr); }
    // The copy becomes a child of parent (a scene root when null), keeping the template's local pose.
    virtual T& Create(const GameObject& original, Transform* parent) = 0;
};

} // namespace Platform

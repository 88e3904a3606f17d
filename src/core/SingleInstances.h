#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <span>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace Quorvane {

// Process-wide registry of the main scene's service components, for code outside the container.
// Keyed by concrete class; never cleared. A stored object that has died reads as missing.
class SingleInstances {
public:
    // Stores the object under its concrete class, replacing any earlier one of that class.
    static void Add(Platform::Object& object);
    static void Add(std::span<Platform::Object* const> objects);

    template <class T>
    static bool Have() {
        return Find(typeid(T)) != nullptr;
    }

    // Throws std::out_of_range naming the class when nothing is stored under it.
    template <class T>
    static T& Get() {
        Platform::Object* object = Find(typeid(T));
        if (object == nullptr) {
            throw std::out_of_range("SingleInstances has no " + TypeName(typeid(T)));
        }
        return static_cast<T&>(*object);
    }

private:
    static Platform::Object* Find(const std::type_info& type);
    static std::string TypeName(const std::type_info& type);
    static std::unordered_map<std::type_index, Platform::Ref<Platform::Object>>& Instances();
};

} // namespace Quorvane

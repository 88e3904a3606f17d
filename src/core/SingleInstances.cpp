/*
 * Keeps one weak entry per concrete class in a single map shared by the whole process.
 */
#include "core/SingleInstances.h"

#include "platform/di/TypeName.h"

namespace Quorvane {

std::unordered_map<std::type_index, Platform::Ref<Platform::Object>>& SingleInstances::Instances() {
    // Built on first use, so a call during static initialization also finds a constructed map.
    static std::unordered_map<std::type_index, Platform::Ref<Platform::Object>> instances;
    return instances;
}

void SingleInstances::Add(Platform::Object& object) {
    // typeid yields the object's dynamic type: a lookup by a base class does not find it.
    Instances()[std::type_index(typeid(object))] = &object;
}

void SingleInstances::Add(std::span<Platform::Object* const> objects) {
    for (Platform::Object* object : objects) {
        if (object != nullptr) {
            Add(*object);
        }
    }
}

Platform::Object* SingleInstances::Find(const std::type_info& type) {
    auto it = Instances().find(std::type_index(type));
    return it == Instances().end() ? nullptr : it->second.Get();
}

std::string SingleInstances::TypeName(const std::type_info& type) {
    return Platform::ShortTypeName(type);
}

} // namespace Quorvane

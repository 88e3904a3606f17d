#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string_view>
#include <vector>

namespace Quorvane {

// Sibling look-ups that components run once on creation, and removing a component's object.
class ComponentExtensions {
public:
    // Fills the field (when empty, or always with replaceIfNotNull) with the first T on the owner's
    // object or, failing that, on its children. Warns when the field stays empty.
    template <class T>
    static void FindAndAssignComponent(const Platform::Component& owner, Platform::Ref<T>& field,
                                       bool replaceIfNotNull = false) {
        if (!field || replaceIfNotNull) {
            T* found = owner.GetComponent<T>();
            if (found == nullptr) {
                found = owner.GetComponentInChildren<T>();
            }
            field = found;
        }
        if (!field) {
            WarnMissing(owner, Platform::RefType::Of<T>().Name());
        }
    }

    // The same, looking on the owner's object first and then up its parents.
    template <class T>
    static void FindAndAssignComponentInParent(const Platform::Component& owner, Platform::Ref<T>& field,
                                               bool replaceIfNotNull = false) {
        if (!field || replaceIfNotNull) {
            field = owner.GetComponentInParent<T>();
        }
        if (!field) {
            WarnMissing(owner, Platform::RefType::Of<T>().Name());
        }
    }

    // Switches every set object of a designer's list on or off; empty entries are skipped.
    static void SetActive(const std::vector<Platform::Ref<Platform::GameObject>>& objects, bool active) {
        for (const Platform::Ref<Platform::GameObject>& object : objects) {
            if (Platform::GameObject* target = object.Get()) {
                target->SetActive(active);
            }
        }
    }
    // Enables or disables every set component of a designer's list.
    template <class T>
    static void SetEnabled(const std::vector<Platform::Ref<T>>& components, bool enabled) {
        for (const Platform::Ref<T>& component : components) {
            if (T* target = component.Get()) {
                target->SetEnabled(enabled);
            }
        }
    }

    // Destroys the component's whole object at the end of the frame.
    static void DestroyGameObject(Platform::Component& component);

private:
    static void WarnMissing(const Platform::Component& owner, std::string_view typeName);
};

} // namespace Quorvane

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Platform {

class Scene;

// A named node of a scene: tag, layer, active flag, a transform and an ordered list of components.
// Game objects are owned by the engine; hold them with Ref<GameObject>.
class GameObject final : public Object {
public:
    // Creates an object in the given scene (the active scene when null), at the origin, active.
    static GameObject& Create(std::string name = "GameObject", Scene* scene = nullptr);
    ~GameObject() override;

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Active in the hierarchy and nothing on the way up is being destroyed: what the engine wakes
    // and enables. A tree being destroyed reads as not live from its first OnDisable on.
    bool IsLiveInHierarchy() const;
    // Activating wakes (Awake, OnEnable) every newly active component below, including children
    // that were never awake; deactivating calls OnDisable on each enabled behaviour below.
    void SetActive(bool active);
    // Sets the flag without any callbacks; only for objects that are not awake (loaders).
    void SetActiveSelfSilently(bool active) { _activeSelf = active; }

    Transform& GetTransform() { return *_transform; }
    const Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }
    // Objects of scenes that are not loaded (templates, scenes being built) never wake.
    bool IsInLoadedScene() const;
    bool IsDestroying() const { return _destroying; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Adds a component; when the object is active in the hierarchy it is woken at once.
    Component& AddComponent(std::unique_ptr<Component> component);

    std::size_t ComponentCount() const { return _components.size(); }
    Component& GetComponentAt(std::size_t index) const { return *_components[index]; }

    // A final type is matched by its exact type, without walking the component's bases.
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
        } else {
            return dynamic_cast<T*>(component);
        }
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = As<T>(component.get()); match && !component->IsDestroying()) {
                return match;
            }
        }
        return nullptr;
    }

    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : _components) {
            if (auto* match = As<T>(component.get()); match && !component->IsDestroying()) {
                out.push_back(match);
            }
        }
    }

    // Depth first, this object first; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const Transform* child : _transform->Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        GetComponents<T>(out);
        for (const Transform* child : _transform->Children()) {
            child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = _transform; t != nullptr; t = t->Parent()) {
            if (T* found = t->GetGameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;

    GameObject(std::string name, Scene& scene);
    void SetSceneRecursive(Scene& scene);
    void RemoveComponent(Component& component);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroying = false;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::size_t _storeIndex = 0;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

} // namespace Platform

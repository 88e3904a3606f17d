#pragma once

#include "platform/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
class FieldVisitor;
class Injector;

// Something attached to a game object. The engine calls the hooks; game code overrides them.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    // A component's name is its object's name.
    const std::string& Name() const override;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // The type name scene files use; set when the component is created through the registry.
    std::string_view TypeName() const { return _typeName; }
    void SetTypeName(std::string_view name) { _typeName = name; }

    bool IsAwake() const { return _awake; }
    // Destroy has been called, or destruction is under way.
    bool IsDestroying() const { return _destroying; }

    // Designer data: declared once, used to load, save, copy and validate.
    virtual void Fields(FieldVisitor&) {}
    // Dependencies filled in by the injection container before the first Awake.
    virtual void Inject(Injector&) {}

    // Lifecycle hooks (see Engine for the order).
    virtual void Awake() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnValidate() {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* _gameObject = nullptr;
    std::string_view _typeName;
    bool _awake = false;
    bool _destroying = false;
    bool _destroyCalled = false; // OnDestroy ran (or runs): never twice
};

} // namespace Platform

/*
 * Builds game objects, owns their components and decides when the engine must wake or disable
 * them. An object starts with its transform as the first component and as a root of its scene.
 * Activation and added components go through the current engine, which runs the callbacks only
 * when the object is live and waking is not suspended.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace Platform {

GameObject& GameObject::Create(std::string name, Scene* scene) {
    return Engine::Current().CreateObject(std::move(name), scene);
}

GameObject::GameObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {
    // The transform bypasses AddComponent, so its owner, type name and awake flag are set by hand.
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    transform->SetTypeName("Transform");
    transform->_awake = true;
    _transform = transform.get();
    _components.push_back(std::move(transform));
    scene.AddRoot(*this, scene.RootCount());
}

GameObject::~GameObject() {
    // Components die in reverse order; the transform (first) last.
    while (!_components.empty()) {
        // A vector's own destructor promises no order, hence the explicit loop.
        _components.pop_back();
    }
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::ErrorFormat("Layer {} of '{}' is outside 0..31", layer, _name);
        // A refused layer leaves the previous one in place.
        return;
    }
    _layer = layer;
}

bool GameObject::IsInLoadedScene() const {
    return _scene != nullptr && _scene->IsLoaded();
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = _transform; t != nullptr; t = t->Parent()) {
        if (!t->GetGameObject()._activeSelf) {
            return false;
        }
    }
    return true;
}

bool GameObject::IsLiveInHierarchy() const {
    for (const Transform* t = _transform; t != nullptr; t = t->Parent()) {
        const GameObject& object = t->GetGameObject();
        if (!object._activeSelf || object._destroying) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    // Liveness is compared before and after the change. Under an inactive parent both are false,
    // so only the flag changes and no callbacks run.
    const bool wasActive = IsLiveInHierarchy();
    _activeSelf = active;
    const bool isActive = IsLiveInHierarchy();
    Engine* engine = Engine::CurrentOrNull();
    if (wasActive == isActive || engine == nullptr || engine->IsWakingSuspended()) {
        return;
    }
    if (isActive) {
        engine->ActivateTree(*this);
    } else {
        engine->DeactivateTree(*this);
    }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // Taken before the move, which leaves the pointer empty.
    Component& added = *component;
    added._gameObject = this;
    _components.push_back(std::move(component));
    Engine* engine = Engine::CurrentOrNull();
    if (engine != nullptr && !engine->IsWakingSuspended() && IsLiveInHierarchy() && IsInLoadedScene()) {
        engine->AwakeComponent(added);
        // Enabled is read after waking, so a behaviour that disables itself in Awake is not
        // enabled here.
        if (auto* behaviour = dynamic_cast<Behaviour*>(&added); behaviour && behaviour->Enabled()) {
            engine->EnableBehaviour(*behaviour);
        }
    }
    return added;
}

void GameObject::RemoveComponent(Component& component) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (it != _components.end()) {
        // Erasing destroys the component, so the caller's reference dangles afterwards; the others
        // keep their order.
        _components.erase(it);
    }
}

void GameObject::SetSceneRecursive(Scene& scene) {
    // Each object stores its own scene pointer, so the whole subtree must be updated.
    _scene = &scene;
    for (Transform* child : _transform->Children()) {
        child->GetGameObject().SetSceneRecursive(scene);
    }
}

} // namespace Platform

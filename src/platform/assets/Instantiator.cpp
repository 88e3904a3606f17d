/*
 * Copies an object tree in two passes. CopyTree first creates the objects, transforms and
 * components depth first, noting in CopyState which original became which copy; Copy then places
 * the root and runs FieldCopier over the noted component pairs. Fields have to wait for the second
 * pass because a reference may point to an object later in the tree. Waking is suspended during
 * both passes, and the finished copy is woken at the end.
 */
#include "platform/assets/Instantiator.h"

#include "platform/assets/FieldCopier.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <utility>
#include <vector>

namespace Platform {

namespace {

// Shared by the whole recursion. The remap holds objects, transforms and components, with null for
// a component that could not be made; pairs lists just the components whose fields are still to be
// copied.
struct CopyState {
    ComponentRegistry& registry;
    const Component* wanted;
    ComponentRegistry::Factory wantedFactory;
    FieldCopier::Remap remap;
    std::vector<std::pair<Component*, Component*>> pairs;
};

// Walks up through the parents and puts their names in front, giving for example
// "City/Street/Lamp" for log messages.
std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return path;
}

std::string CppTypeName(const Component& component) {
    return RefType{&typeid(component), false, nullptr, nullptr}.Name();
}

// Tries the registry first, then the caller's factory, which serves the wanted component alone. A
// null result has already been logged, so the caller just goes on without the component.
std::unique_ptr<Component> CreateLike(const Component& source, CopyState& state) {
    const std::string_view name = state.registry.NameOf(source);
    if (!name.empty()) {
        if (std::unique_ptr<Component> made = state.registry.Create(name)) {
            // A name can belong to another type in the current registry than in the one the source
            // came from. Playing the source's fields into a different class would not fit, so the
            // exact dynamic types are compared.
            if (typeid(*made) == typeid(source)) {
                return made;
            }
            Log::ErrorFormat(
                "Instantiate: '{}' has a {} named '{}', but that name is registered for {}; not copied",
                PathOf(source.GetGameObject()), CppTypeName(source), name, CppTypeName(*made));
            return nullptr;
        }
    }
    if (&source == state.wanted && state.wantedFactory != nullptr) {
        std::unique_ptr<Component> made = state.wantedFactory();
        // Carries over the source's type name, which may be empty, as this factory bypasses the
        // registry that would have set it.
        made->SetTypeName(source.TypeName());
        return made;
    }
    Log::ErrorFormat("Instantiate: '{}' has a {} whose type is not registered; the copy goes without it "
                     "(register it with ComponentRegistry to copy it)",
                     PathOf(source.GetGameObject()), CppTypeName(source));
    return nullptr;
}

// Creates one object and its subtree in the given scene. Component fields are still at their
// defaults on return; just the object's own settings, the local pose and the enabled flags are in
// place.
GameObject& CopyTree(const GameObject& source, Scene* scene, Transform* parent, CopyState& state) {
    GameObject& object = GameObject::Create(source.Name(), scene);
    object.SetTag(source.Tag());
    object.SetLayer(source.Layer());
    object.SetActiveSelfSilently(source.ActiveSelf());
    Transform& transform = object.GetTransform();
    const Transform& sourceTransform = source.GetTransform();
    if (parent != nullptr) {
        // Attached before the local pose is set, so the values below are taken relative to the new
        // parent.
        transform.SetParent(parent, false);
    }
    transform.SetLocalPosition(sourceTransform.LocalPosition());
    transform.SetLocalRotation(sourceTransform.LocalRotation());
    transform.SetLocalScale(sourceTransform.LocalScale());
    state.remap[&source] = &object;
    state.remap[&sourceTransform] = &transform;

    // Starts at 1 because the transform comes with the new object and was handled above.
    for (std::size_t i = 1; i < source.ComponentCount(); ++i) {
        Component& component = source.GetComponentAt(i);
        if (component.IsDestroying()) {
            continue;
        }
        std::unique_ptr<Component> made = CreateLike(component, state);
        if (made == nullptr) {
            state.remap[&component] = nullptr; // references to it inside the copy read null
            continue;
        }
        Component& added = object.AddComponent(std::move(made));
        if (auto* from = dynamic_cast<const Behaviour*>(&component)) {
            // The cast holds because CreateLike returns a component of the source's type. The
            // enabled flag is carried over here, apart from the field copy.
            static_cast<Behaviour&>(added).SetEnabled(from->Enabled());
        }
        state.remap[&component] = &added;
        state.pairs.emplace_back(&component, &added);
    }
    for (const Transform* child : sourceTransform.Children()) {
        CopyTree(child->GetGameObject(), scene, &transform, state);
    }
    return object;
}

} // namespace

GameObject& Instantiator::Copy(const GameObject& original, const InstantiateOptions& options,
                               const Component* wanted, Component** wantedCopy,
                               ComponentRegistry::Factory wantedFactory) {
    Engine& engine = Engine::Current();
    Transform* parent = options.parent;
    // Falling back to the root keeps the promise of returning an object, and keeps the copy from
    // being attached to a parent that is about to go.
    if (parent != nullptr && parent->GetGameObject().IsDestroying()) {
        Log::ErrorFormat(
            "Instantiate: the parent '{}' is being destroyed; the copy of '{}' goes to the scene root",
            parent->GetGameObject().Name(), original.Name());
        parent = nullptr;
    }
    Scene* scene = parent != nullptr ? parent->GetGameObject().GetScene() : engine.Scenes().GetActiveScene();
    CopyState state{ComponentRegistry::Current(), wanted, wantedFactory, {}, {}};
    GameObject* copy = nullptr;
    {
        // Covers building, placing and field copying, so no component of the copy wakes while its
        // fields are still defaults or its references still unset.
        Engine::WakingSuspended suspended;
        // The root is built without a parent, since the three placements below attach it at
        // different moments.
        copy = &CopyTree(original, scene, nullptr, state);
        Transform& transform = copy->GetTransform();
        if (options.hasPose) {
            transform.SetParent(parent, false);
            // This is a world pose, so it is set once the parent is known. The scale stays the
            // original's local scale.
            transform.SetPositionAndRotation(options.position, options.rotation);
        } else if (options.worldPositionStays) {
            // With no parent, local and world pose are the same, so the original's world pose goes
            // in as the local one and SetParent then preserves it. An original at world (5, 0, 0)
            // copied under an unrotated, unscaled parent at (1, 0, 0) stays at (5, 0, 0) and gets
            // local position (4, 0, 0).
            const Transform& source = original.GetTransform();
            transform.SetLocalPosition(source.Position());
            transform.SetLocalRotation(source.Rotation());
            transform.SetLocalScale(source.LossyScale());
            transform.SetParent(parent, true);
        } else {
            transform.SetParent(parent, false);
        }

        FieldCopier copier;
        std::string error;
        // The remap is complete by now, so links between siblings, parents and children resolve in
        // either direction. A failed copy is logged and the loop goes on with the next component.
        for (const auto& [from, to] : state.pairs) {
            if (!copier.Copy(*from, *to, state.remap, error)) {
                Log::ErrorFormat("Instantiate: copying the {} of '{}': {}", CppTypeName(*from),
                                 PathOf(from->GetGameObject()), error);
            }
        }
    }
    if (wantedCopy != nullptr) {
        // The downcast is valid because a component's key is mapped to a component or to null.
        // With no match, the caller gets null, which CopyComponent turns into an exception.
        auto it = state.remap.find(wanted);
        *wantedCopy = it != state.remap.end() ? static_cast<Component*>(it->second) : nullptr;
    }
    // Runs after the block above has ended the suspension it opened; an outer suspension by the
    // caller may still be in force.
    engine.Wake(*copy);
    return *copy;
}

} // namespace Platform

#pragma once

#include "platform/di/Deps.h"
#include "platform/di/IFactory.h"
#include "platform/di/ITemplateFactory.h"
#include "platform/di/ResolutionError.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {

class Component;
class GameObject;
class Transform;

// Copies a template object (the asset layer's Instantiate); the copy is not woken yet.
using InstantiateFunction = std::function<GameObject&(const GameObject& original, Transform* parent)>;

// The dependency-injection container of the main scene.
//
// Plain services take their dependencies as constructor references, listed once in Deps:
//
//     class TimerService {
//     public:
//         using Dependencies = Platform::Deps<PauseService>;
//         explicit TimerService(PauseService& pause);
//     };
//     class WinCommand {
//     public:
//         using Dependencies = Platform::Deps<GameViewModel>;
//         WinCommand(int stars, GameViewModel& model);        // runtime arguments come first
//     };
//
// Components declare injected fields in their Inject visitor (see Injector); classes may also
// take dependencies through a method, `void Construct(A&, B&)`, which the container calls on what
// it creates and which components call from Inject with `in.Call(*this, &GameView::Construct)`.
//
//     Platform::Container container;
//     container.BindInstance(settings.truck);                 // existing objects, not owned
//     container.BindSingle<TimerService>();                   // made on first request, owned
//     container.BindSingle<Keyboard, IInput>();               // also reachable as IInput
//     container.BindIFactory<WinCommand, int>();              // IFactory<WinCommand, int>
//     container.BindTemplateFactory<ZombieView>(instantiate); // ITemplateFactory<ZombieView>
//     container.InjectGameObject(root);                       // every component below root
//
// A binding that cannot be made or resolved throws ResolutionError naming both types, for example
// "Cannot resolve TimerService for FinishController: no binding".
class Container {
public:
    Container();
    // Destroys the owned single instances and factories, the last created first.
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // T and each of Interfaces resolve to one shared T, created on first request.
    template <class T, class... Interfaces>
    void BindSingle() {
        static_assert(!std::is_abstract_v<T>, "BindSingle needs a concrete class");
        BindAll<T, Interfaces...>(nullptr, &CreateSingle<T>, &Delete<T>);
    }

    // T and each of Interfaces resolve to this very object; the container does not own it.
    template <class T, class... Interfaces>
    void BindInstance(T& instance) {
        BindAll<T, Interfaces...>(&instance, nullptr, nullptr);
    }

    // IFactory<T, TArgs...>: every Create makes a new T (see Make).
    template <class T, class... TArgs>
    void BindIFactory();

    // ITemplateFactory<T>: copies with the given function, injects the copy, wakes it.
    template <class T>
    void BindTemplateFactory(InstantiateFunction instantiate);

    template <class T>
    bool HasBinding() const {
        return _bindings.contains(std::type_index(typeid(T)));
    }

    // The object bound to T; requester names who asked, for the error message.
    template <class T>
    T& Resolve(const std::type_info* requester = nullptr) {
        using Bare = std::remove_cv_t<T>;
        return *static_cast<Bare*>(ResolveRaw(typeid(Bare), requester));
    }
    // Null when T is not bound (creating it may still fail and throw).
    template <class T>
    T* TryResolve() {
        return HasBinding<T>() ? &Resolve<T>() : nullptr;
    }

    // A new T owned by the caller: runtime arguments first, then T::Dependencies resolved in order;
    // then T::Construct, if T has one, is called with its parameters resolved.
    template <class T, class... TArgs>
    std::unique_ptr<T> Make(TArgs&&... args) {
        std::unique_ptr<T> made = MakeWith<T>(DependenciesOf<T>(), std::forward<TArgs>(args)...);
        if constexpr (requires { &T::Construct; }) {
            Call(*made, &T::Construct, &typeid(T));
        }
        return made;
    }

    // Method injection: calls target.method with each parameter (A& or A*) resolved.
    template <class T, class C, class... A>
    void Call(T& target, void (C::*method)(A...), const std::type_info* requester = nullptr) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the target");
        // Braces resolve the arguments left to right.
        std::tuple<A...> arguments{Argument<A>(requester)...};
        std::apply([&](A... resolved) { (target.*method)(std::forward<A>(resolved)...); }, arguments);
    }

    // Field injection through each component's Inject visitor.
    void Inject(Component& component);
    // Every component of root and of all its descendants, active or not, in hierarchy order.
    void InjectGameObject(GameObject& root);
    void InjectComponents(std::span<Component* const> components);

private:
    struct Single {
        const std::type_info* type = nullptr;
        void* instance = nullptr;              // the concrete object once there is one
        void* (*create)(Container&) = nullptr; // null for existing instances
        void (*destroy)(void*) = nullptr;      // null when not owned
        bool constructing = false;
    };
    struct Binding {
        Single* single = nullptr;
        void* (*cast)(void*) = nullptr; // concrete to bound type; null when they are the same
    };

    template <class T>
    static void* CreateSingle(Container& container) {
        return container.Make<T>().release();
    }
    template <class T>
    static void Delete(void* object) {
        delete static_cast<T*>(object);
    }
    template <class T, class I>
    static void* Upcast(void* object) {
        return static_cast<I*>(static_cast<T*>(object));
    }

    template <class T, class... Interfaces>
    void BindAll(T* instance, void* (*create)(Container&), void (*destroy)(void*)) {
        static_assert((std::is_base_of_v<Interfaces, T> && ...),
                      "T must implement every interface it is bound to");
        CheckUnbound({&typeid(T), &typeid(Interfaces)...});
        Single& single = AddSingle(typeid(T), instance, create, destroy);
        AddBinding(typeid(T), single, nullptr);
        (AddBinding(typeid(Interfaces), single, &Upcast<T, Interfaces>), ...);
    }
    // Binds an object made at binding time (a factory) under its interface only, and owns it.
    template <class Interface, class T>
    void BindOwned(std::unique_ptr<T> object) {
        CheckUnbound({&typeid(Interface)});
        Single& single = AddSingle(typeid(T), object.release(), nullptr, &Delete<T>);
        AddBinding(typeid(Interface), single, &Upcast<T, Interface>);
    }

    template <class T>
    static auto DependenciesOf() {
        if constexpr (requires { typename T::Dependencies; }) {
            return typename T::Dependencies{};
        } else {
            return Deps<>{};
        }
    }

    template <class T, class... D, class... TArgs>
    std::unique_ptr<T> MakeWith(Deps<D...>, TArgs&&... args) {
        static_assert(std::is_constructible_v<T, TArgs&&..., D&...>,
                      "T needs a constructor taking the runtime arguments, then a reference to each of "
                      "T::Dependencies in order");
        std::tuple<D&...> dependencies{Resolve<D>(&typeid(T))...};
        return std::apply(
            [&](D&... resolved) { return std::make_unique<T>(std::forward<TArgs>(args)..., resolved...); },
            dependencies);
    }

    template <class A>
    A Argument(const std::type_info* requester) {
        if constexpr (std::is_pointer_v<A>) {
            return &Resolve<std::remove_pointer_t<A>>(requester);
        } else {
            static_assert(std::is_lvalue_reference_v<A>,
                          "injected method parameters are references or pointers");
            return Resolve<std::remove_reference_t<A>>(requester);
        }
    }

    // An owned object given here (instance and destroy set) counts as created now.
    Single& AddSingle(const std::type_info& type, void* instance, void* (*create)(Container&),
                      void (*destroy)(void*));
    void CheckUnbound(std::initializer_list<const std::type_info*> types) const;
    void AddBinding(const std::type_info& type, Single& single, void* (*cast)(void*));
    void* ResolveRaw(const std::type_info& type, const std::type_info* requester);
    void Create(Single& single);

    std::unordered_map<std::type_index, Binding> _bindings;
    std::vector<std::unique_ptr<Single>> _singles;
    std::vector<Single*> _created;      // owned objects in creation order
    std::vector<Single*> _constructing; // singles being created, outermost first
};

} // namespace Platform

// The factory implementations need the complete Container; users of Container get them here.
#include "platform/di/Factory.h"
#include "platform/di/TemplateFactory.h"

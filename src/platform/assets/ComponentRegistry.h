#pragma once

#include "platform/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Platform {

class Transform;

// Maps the type names scene files use ("BoxCollider") to factories. Loading and Instantiate create
// components only through a registry, so a type must be registered to appear in a file or a copy.
// Game code registers into Global(); a test can build its own registry and make it current with a
// Scope, so that its types never leak into other tests.
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();
    struct Entry {
        std::string_view name; // interned: stays valid for the life of the program
        const std::type_info* type = nullptr;
        Factory factory = nullptr;
    };

    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // The registry of the game's component types.
    static ComponentRegistry& Global();
    // The registry loaders and Instantiate use when none is given: Global() unless a Scope says otherwise.
    static ComponentRegistry& Current();

    // Makes a registry current while it lives.
    class Scope {
    public:
        explicit Scope(ComponentRegistry& registry);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ComponentRegistry* _previous;
    };

    // Registering the same type under the same name again does nothing; a name already taken by
    // another type is refused with an error.
    template <class T>
    bool Register(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(!std::is_same_v<T, Transform>, "every object has its transform already");
        static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                      "a registered component needs a default constructor");
        return Add(name, typeid(T), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
    }
    bool Add(std::string_view name, const std::type_info& type, Factory factory);

    // A new component with its type name set; null when the name is not registered.
    std::unique_ptr<Component> Create(std::string_view name) const;
    const Entry* Find(std::string_view name) const;
    const Entry* FindByType(const std::type_info& type) const;
    // The name a file uses for this component: the name it was created under, else the name its
    // dynamic type is registered under; empty when neither is known.
    std::string_view NameOf(const Component& component) const;
    // The registered name nearest to a misspelt one, for "did you mean" hints; empty if none is close.
    std::string_view Closest(std::string_view name) const;
    std::vector<std::string_view> Names() const;
    std::size_t Size() const { return _entries.size(); }

private:
    std::map<std::string, Entry, std::less<>> _entries;
};

} // namespace Platform

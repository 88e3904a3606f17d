#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PersistentCall.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Platform {

// The component operations scene files may bind to controls (a button calling
// StartScreenView::StartLevel). An operation is known by the component type, its name and the
// kind of argument it takes; one registered on a base class serves every derived type.
class MethodRegistry {
public:
    struct Entry {
        std::type_index type;
        std::string method;
        PersistentArgument argument;
        bool (*accepts)(const Component& target);
        std::function<void(Component& target, const PersistentCall& call)> invoke;
    };

    static MethodRegistry& Global();

    template <class T>
    void Register(std::string_view method, void (T::*fn)()) {
        Add<T>(method, PersistentArgument::None,
               [fn](Component& c, const PersistentCall&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class T>
    void Register(std::string_view method, void (T::*fn)(int)) {
        Add<T>(method, PersistentArgument::Int, [fn](Component& c, const PersistentCall& call) {
            (static_cast<T&>(c).*fn)(call.intArgument);
        });
    }
    template <class T>
    void Register(std::string_view method, void (T::*fn)(float)) {
        Add<T>(method, PersistentArgument::Float, [fn](Component& c, const PersistentCall& call) {
            (static_cast<T&>(c).*fn)(call.floatArgument);
        });
    }
    template <class T>
    void Register(std::string_view method, void (T::*fn)(bool)) {
        Add<T>(method, PersistentArgument::Bool, [fn](Component& c, const PersistentCall& call) {
            (static_cast<T&>(c).*fn)(call.boolArgument);
        });
    }
    template <class T>
    void Register(std::string_view method, void (T::*fn)(const std::string&)) {
        Add<T>(method, PersistentArgument::String, [fn](Component& c, const PersistentCall& call) {
            (static_cast<T&>(c).*fn)(call.stringArgument);
        });
    }

    // The operation for this target: one registered on its own type first, else on a base type;
    // null when there is none with that name and argument kind.
    const Entry* Find(const Component& target, std::string_view method, PersistentArgument argument) const;
    // Whether the target's type has an operation of that name with any argument kind.
    bool HasName(const Component& target, std::string_view method) const;
    // Forgets the operations registered on T (tests).
    template <class T>
    void Unregister() {
        std::erase_if(_entries, [](const Entry& e) { return e.type == std::type_index(typeid(T)); });
    }
    std::size_t Size() const { return _entries.size(); }

private:
    template <class T>
    void Add(std::string_view method, PersistentArgument argument,
             std::function<void(Component&, const PersistentCall&)> invoke) {
        static_assert(std::is_base_of_v<Component, T>, "operations are bound on components");
        AddEntry(Entry{std::type_index(typeid(T)), std::string(method), argument,
                       [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                       std::move(invoke)});
    }
    // Registering the same type, name and argument kind again replaces the operation.
    void AddEntry(Entry entry);

    std::vector<Entry> _entries;
};

} // namespace Platform

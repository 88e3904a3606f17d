#pragma once

#include "platform/anim/StateMachineBehaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Platform {

// Makes state behaviour types known to Animator data by name: one line per type at start-up,
//   StateBehaviourRegistry::Register<UnSec::SetBool>("SetBool");
class StateBehaviourRegistry {
public:
    using Factory = std::unique_ptr<StateMachineBehaviour> (*)();

    template <class T>
    static bool Register(std::string_view name) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                      "T must derive from StateMachineBehaviour");
        return Register(name, typeid(T),
                        [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); });
    }
    // Registering a name again for the same type is harmless; for another type it is refused with an
    // error and the first registration stays.
    static bool Register(std::string_view name, const std::type_info& type, Factory factory);

    // A new behaviour of the named type, or null when no type has that name.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);
    static bool Contains(std::string_view name);
    // The name a type was registered under; empty when it was not.
    static std::string_view NameOf(const std::type_info& type);
    template <class T>
    static std::string_view NameOf() {
        return NameOf(typeid(T));
    }
    // Every registered name, comma separated, in registration order (for error messages).
    static std::string Names();
};

} // namespace Platform

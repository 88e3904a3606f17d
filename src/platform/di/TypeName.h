#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

// A readable type name for messages: demangled, with every namespace and enclosing scope dropped,
// also inside template arguments ("IFactory<WinCommand>", not "Platform::IFactory<Quorvane::...>").
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

} // namespace Platform

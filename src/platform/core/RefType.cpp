/*
 * Gives a type's readable name without its namespace, so Platform::Scene becomes Scene; when
 * demangling fails it works on the raw type name instead.
 */
#include "platform/core/FieldVisitor.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Platform {

std::string RefType::Name() const {
    int status = 0;
    // __cxa_demangle returns a malloc buffer, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type->name();
    // Scene files name types without their namespace.
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace Platform

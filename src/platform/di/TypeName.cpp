#include "platform/di/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Platform {
namespace {

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : type.name();

    // Copy the name, and at each "::" take back the qualifier just written: an identifier, or a
    // parenthesised scope such as "(anonymous namespace)".
    std::string out;
    out.reserve(full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            if (!out.empty() && out.back() == ')') {
                const std::size_t open = out.rfind('(');
                out.erase(open == std::string::npos ? 0 : open);
            } else {
                while (!out.empty() && IsIdentifierChar(out.back())) {
                    out.pop_back();
                }
            }
            ++i;
            continue;
        }
        out.push_back(full[i]);
    }
    return out;
}

} // namespace Platform

#include "platform/assets/AssetKinds.h"

#include <typeindex>
#include <unordered_map>

namespace Platform {

namespace {
std::unordered_map<std::type_index, AssetKinds::Loader>& Loaders() {
    static std::unordered_map<std::type_index, AssetKinds::Loader> loaders;
    return loaders;
}
} // namespace

void AssetKinds::Register(const std::type_info& type, Loader loader) {
    Loaders()[std::type_index(type)] = std::move(loader);
}

const AssetKinds::Loader* AssetKinds::Find(const std::type_info& type) {
    auto it = Loaders().find(std::type_index(type));
    return it != Loaders().end() ? &it->second : nullptr;
}

} // namespace Platform

/*
 * Keeps two process-wide tables keyed by C++ type, one of loaders that take a parsed document and
 * one of loaders that take raw bytes, and hands out pointers to the stored functions. Registering
 * a type in one table first erases it from the other, so a lookup succeeds in at most one of them.
 */
#include "platform/assets/AssetKinds.h"

#include <typeindex>
#include <unordered_map>

namespace Platform {

namespace {
// Built on first use, so a registration made from another file's static initializer still finds a
// constructed table.
std::unordered_map<std::type_index, AssetKinds::Loader>& Loaders() {
    static std::unordered_map<std::type_index, AssetKinds::Loader> loaders;
    return loaders;
}
std::unordered_map<std::type_index, AssetKinds::FileLoader>& FileLoaders() {
    static std::unordered_map<std::type_index, AssetKinds::FileLoader> loaders;
    return loaders;
}
} // namespace

void AssetKinds::Register(const std::type_info& type, Loader loader) {
    FileLoaders().erase(std::type_index(type));
    Loaders()[std::type_index(type)] = std::move(loader);
}

void AssetKinds::RegisterFile(const std::type_info& type, FileLoader loader) {
    Loaders().erase(std::type_index(type));
    FileLoaders()[std::type_index(type)] = std::move(loader);
}

// The result points into the table, so it must not be used after the type is moved to a file
// loader, which erases the entry.
const AssetKinds::Loader* AssetKinds::Find(const std::type_info& type) {
    auto it = Loaders().find(std::type_index(type));
    return it != Loaders().end() ? &it->second : nullptr;
}

const AssetKinds::FileLoader* AssetKinds::FindFile(const std::type_info& type) {
    auto it = FileLoaders().find(std::type_index(type));
    return it != FileLoaders().end() ? &it->second : nullptr;
}

} // namespace Platform

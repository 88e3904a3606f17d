#pragma once

#include "platform/core/Object.h"
#include "platform/json/Json.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Platform {

// Asset files that are not object trees (materials, ...): a Ref field of a registered type reads
// {"asset": "materials/Road.json"} by loading that file into one object of the type. The database
// that loads it keeps the object (one per path) until the database goes; Refs to it then read null.
class AssetKinds {
public:
    // Builds the object from the parsed file `file` (an asset path); null with `error` saying what
    // is wrong, each line "file: /json/pointer: problem" as the field reader words it.
    using Loader = std::function<std::unique_ptr<Object>(const Json& document, std::string_view file,
                                                         std::string& error)>;

    // Builds the object from a file's raw bytes, for kinds that are not JSON (sound clips).
    using FileLoader = std::function<std::unique_ptr<Object>(std::string_view bytes, std::string_view file,
                                                             std::string& error)>;

    // Registering a type again replaces its loader (of either form).
    static void Register(const std::type_info& type, Loader loader);
    template <class T>
    static void Register(Loader loader) {
        Register(typeid(T), std::move(loader));
    }
    static void RegisterFile(const std::type_info& type, FileLoader loader);
    template <class T>
    static void RegisterFile(FileLoader loader) {
        RegisterFile(typeid(T), std::move(loader));
    }
    // Null when the type has no loader (its {"asset": ...} references name templates).
    static const Loader* Find(const std::type_info& type);
    // Null when the type is not read from raw bytes.
    static const FileLoader* FindFile(const std::type_info& type);
};

} // namespace Platform

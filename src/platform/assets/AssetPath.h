#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Asset paths are relative to the assets folder, with '/' between folders ("templates/Truck.json").
// They never leave it: absolute paths and ".." are refused, so no name read from a file or the
// command line can reach an arbitrary file.
class AssetPath {
public:
    // The path with "." parts dropped, or false with a message saying what is wrong.
    static bool Normalize(std::string_view path, std::string& normalized, std::string& error);
};

} // namespace Platform

/*
 * Validates a relative path and rebuilds it one folder at a time, so that "a/./b.json" and
 * "a/b.json" end up as the same text. The checks on the whole string come first, then the loop
 * judges the parts between slashes. The result is written only on success and the error only on
 * failure.
 */
#include "platform/assets/AssetPath.h"

#include <fmt/format.h>

namespace Platform {

bool AssetPath::Normalize(std::string_view path, std::string& normalizedOut, std::string& error) {
    // Built aside: `path` may view the very string that receives the result.
    std::string normalized;
    if (path.empty()) {
        error = "the asset path is empty";
        return false;
    }
    if (path.find('\0') != std::string_view::npos) {
        error = "the asset path contains a NUL byte";
        return false;
    }
    // The colon test catches drive prefixes such as "C:/x" and "C:x"; it looks at the second
    // character alone, so it holds on every platform.
    if (path.front() == '/' || path.front() == '~' || (path.size() > 1 && path[1] == ':')) {
        error =
            fmt::format("asset path '{}' is absolute: asset paths are relative to the assets folder", path);
        return false;
    }
    if (path.find('\\') != std::string_view::npos) {
        error = fmt::format("asset path '{}' uses '\\': separate folders with '/'", path);
        return false;
    }
    std::string_view rest = path;
    while (true) {
        const std::size_t slash = rest.find('/');
        // Without a slash, the count is npos and the part is the whole remainder. "a//b" gives an
        // empty middle part and "a/" an empty last one, so both are refused below.
        const std::string_view part = rest.substr(0, slash);
        if (part == "..") {
            error = fmt::format("asset path '{}' leaves the assets folder: '..' is not allowed", path);
            return false;
        }
        if (part.empty()) {
            error = fmt::format("asset path '{}' has an empty folder name", path);
            return false;
        }
        if (part != ".") {
            if (!normalized.empty()) {
                normalized.push_back('/');
            }
            normalized.append(part);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    // Reached when the path held nothing but "." parts, for example "." or "./.".
    if (normalized.empty()) {
        error = fmt::format("asset path '{}' names the assets folder itself, not a file", path);
        return false;
    }
    normalizedOut = std::move(normalized);
    return true;
}

} // namespace Platform

#pragma once

#include <filesystem>
#include <string>

namespace Quorvane {

// What makes two runs comparable: the build (its version and a hash of the running executable's
// bytes) and the assets it reads (a hash of every file's path and bytes). A recording carries both
// so that a replay by anything else says so instead of silently diverging.
class BuildIdentity {
public:
    // "quorvane VERSION exe HASH"; with an unreadable executable the hash is "unknown".
    static std::string OfThisBuild();
    // "assets HASH" of every regular file below `root`, in path order.
    static std::string OfAssets(const std::filesystem::path& root);
};

} // namespace Quorvane

/*
 * Names the build and the assets a run uses by hashing their bytes into short texts that can be
 * compared. OfThisBuild hashes the running executable, while OfAssets walks a folder and mixes
 * relative paths and file contents into one hash. Both feed a local Fnv object, whose running
 * state makes the result depend on the order in which bytes are added.
 */
#include "app/BuildIdentity.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <fstream>
#include <system_error>
#include <vector>

namespace Quorvane {

namespace {

// FNV-1a, 64 bits: enough to tell builds apart, not a defence against anyone.
class Fnv {
public:
    void Add(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            // The cast keeps a char above 0x7f from being sign-extended, which would flip the
            // upper bits of the hash too.
            _hash = (_hash ^ static_cast<std::uint8_t>(data[i])) * 0x100000001b3ULL;
        }
    }
    bool AddFile(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            return false;
        }
        std::array<char, 1 << 16> buffer{};
        while (file) {
            // The last read usually comes up short and ends the loop, so gcount decides how many
            // bytes count; an empty file adds none.
            file.read(buffer.data(), buffer.size());
            Add(buffer.data(), static_cast<std::size_t>(file.gcount()));
        }
        return true;
    }
    std::string Text() const { return fmt::format("{:016x}", _hash); }

private:
    std::uint64_t _hash = 0xcbf29ce484222325ULL;
};

} // namespace

std::string BuildIdentity::OfThisBuild() {
    Fnv hash;
    const bool read = hash.AddFile("/proc/self/exe");
    return fmt::format("quorvane {} exe {}", QUORVANE_VERSION, read ? hash.Text() : "unknown");
}

std::string BuildIdentity::OfAssets(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order, so without the sort equal folders could give
    // different hashes.
    std::sort(files.begin(), files.end());
    Fnv hash;
    for (const std::filesystem::path& file : files) {
        const std::string relative = file.lexically_relative(root).generic_string();
        hash.Add(relative.data(), relative.size() + 1); // with its terminator: names never run into bytes
        hash.AddFile(file);
    }
    return "assets " + hash.Text();
}

} // namespace Quorvane

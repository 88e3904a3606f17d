#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Whole-file replacement that a crash cannot tear: the text goes to a temporary file in the
// target's folder, is flushed to disk, and the temporary is renamed over the target. Readers see
// the old content or the new one, never a part.
class AtomicFile {
public:
    // False with a message naming the file when any step fails; the target is then unchanged and
    // no temporary file is left behind.
    static bool Write(const std::filesystem::path& path, std::string_view text, std::string& error);
};

// The whole file, or nothing and a message naming the file ("... does not exist" when missing).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string& error);

} // namespace Platform

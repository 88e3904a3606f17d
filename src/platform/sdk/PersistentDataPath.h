#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// The per-user folder that holds the progress file and the SDK's event log. Chosen in this order:
//   1. the override the application sets from --data-dir,
//   2. the QUORVANE_DATA_DIR environment setting,
//   3. $XDG_DATA_HOME/Quorvane/Quorvane,
//   4. $HOME/.local/share/Quorvane/Quorvane.
// (3 and 4 are the folder SDL's preference path gives on Linux.) An empty setting counts as unset.
class PersistentDataPath {
public:
    static constexpr const char* Organisation = "Quorvane";
    static constexpr const char* Application = "Quorvane";

    // An empty path removes the override.
    static void SetOverride(std::filesystem::path folder);
    static const std::filesystem::path& Override();

    // The folder by the rules above, without touching the disk; nothing and an error when neither
    // XDG_DATA_HOME nor HOME is set.
    static std::optional<std::filesystem::path> Locate(std::string& error);
    // The same folder, created with its parents if missing. A relative override is made absolute,
    // so a later change of the working directory does not move it.
    static std::optional<std::filesystem::path> Resolve(std::string& error);
};

} // namespace Platform

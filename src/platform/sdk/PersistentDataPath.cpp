/*
 * Picks and prepares the folder for data that outlives a run. Locate only decides, trying a
 * process-wide override and then environment settings; Resolve calls it, makes the result absolute
 * and creates the folder. Both signal failure by an empty optional plus a message in the caller's
 * string, which stays untouched on success. The override has no lock and must be set before the
 * first lookup that should see it.
 */
#include "platform/sdk/PersistentDataPath.h"

#include <cstdlib>
#include <system_error>

namespace Platform {

namespace {

std::filesystem::path& OverrideStorage() {
    static std::filesystem::path folder;
    return folder;
}

const char* Setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

} // namespace

void PersistentDataPath::SetOverride(std::filesystem::path folder) {
    OverrideStorage() = std::move(folder);
}

const std::filesystem::path& PersistentDataPath::Override() {
    return OverrideStorage();
}

std::optional<std::filesystem::path> PersistentDataPath::Locate(std::string& error) {
    if (!OverrideStorage().empty()) {
        return OverrideStorage();
    }
    if (const char* folder = Setting("QUORVANE_DATA_DIR")) {
        return std::filesystem::path(folder);
    }
    if (const char* dataHome = Setting("XDG_DATA_HOME")) {
        return std::filesystem::path(dataHome) / Organisation / Application;
    }
    if (const char* home = Setting("HOME")) {
        return std::filesystem::path(home) / ".local" / "share" / Organisation / Application;
    }
    error = "persistent data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir or set "
            "QUORVANE_DATA_DIR";
    return std::nullopt;
}

std::optional<std::filesystem::path> PersistentDataPath::Resolve(std::string& error) {
    std::optional<std::filesystem::path> folder = Locate(error);
    if (!folder) {
        return std::nullopt;
    }
    std::error_code code;
    std::filesystem::path absolute = std::filesystem::absolute(*folder, code);
    if (!code) {
        // This works on the text alone: /a/link/../b becomes /a/b even if link is a symbolic link.
        // If absolute failed, the located path is used as it is.
        folder = absolute.lexically_normal();
    }
    // This call resets the code, so an earlier failure of absolute is not taken for a failed
    // creation.
    std::filesystem::create_directories(*folder, code);
    if (code) {
        error = "persistent data folder '" + folder->string() + "': cannot create it: " + code.message();
        return std::nullopt;
    }
    if (!std::filesystem::is_directory(*folder, code)) {
        error = "persistent data folder '" + folder->string() + "': exists but is not a folder";
        return std::nullopt;
    }
    return folder;
}

} // namespace Platform

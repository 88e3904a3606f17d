#include "core/UserDataService.h"

#include "platform/core/Log.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/sdk/AtomicFile.h"
#include "platform/sdk/PersistentDataPath.h"

#include <fmt/format.h>
#include <optional>
#include <system_error>

namespace Quorvane::Services {

UserDataService::UserDataService() {
    std::string error;
    if (const std::optional<std::filesystem::path> folder = Platform::PersistentDataPath::Resolve(error)) {
        _path = *folder / FileName;
    } else {
        Platform::Log::Error("Progress is not kept: " + error);
    }
    bool modified = false;
    _data = Load(modified);
    if (modified) {
        Save();
    }
}

void UserDataService::SetCurrentLevel(int levelIndex) {
    _data.CurrentLevel = levelIndex;
    Save();
}

void UserDataService::SetHapticEnabled(bool enabled) {
    _data.HapticEnabled = enabled;
    Save();
}

void UserDataService::ClearData() {
    _data = UserData{};
    Save();
}

UserDataService::UserData UserDataService::Load(bool& modified) const {
    modified = false;
    std::error_code code;
    if (!_path.empty() && std::filesystem::exists(_path, code)) {
        std::string error;
        const std::optional<std::string> text = Platform::ReadTextFile(_path, error);
        if (!text) {
            // Already names the file.
            Platform::Log::Error(error);
        } else if (const std::optional<Platform::Json> json = Platform::JsonParse(*text, error); !json) {
            Platform::Log::Error(fmt::format("{}: {}", _path.string(), error));
        } else if (!json->is_null()) {
            // A file holding only null reads as no record, like a missing file.
            UserData data;
            Platform::JsonObjectReader reader(*json);
            if (reader.ReadFields(data).Ok()) {
                return data;
            }
            // Half a record is not trusted: every value goes back to its default.
            Platform::Log::Error(fmt::format("{}: {}", _path.string(), reader.Error()));
        }
    }
    modified = true;
    return UserData{};
}

void UserDataService::Save() {
    if (_path.empty()) {
        // Reported once, when the folder was looked for.
        return;
    }
    std::string error;
    if (!Platform::AtomicFile::Write(_path, Platform::JsonSerialize(_data, true), error)) {
        Platform::Log::Error(error);
    }
}

} // namespace Quorvane::Services

/*
 * Keeps a small record in memory and mirrors it to a JSON file. The constructor finds the folder,
 * loads the record and writes it back if Load asks for that; afterwards each setter that accepts
 * its value changes _data and calls Save. Two flags steer the writing: _keepFile, set during
 * loading, blocks every write for the life of the object, while _saveFailed only limits how often
 * a failure is logged.
 */
#include "core/UserDataService.h"

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/sdk/AtomicFile.h"
#include "platform/sdk/PersistentDataPath.h"

#include <fmt/format.h>
#include <optional>

namespace Quorvane::Services {

UserDataService::UserDataService() {
    std::string error;
    if (const std::optional<std::filesystem::path> folder = Platform::PersistentDataPath::Resolve(error)) {
        _path = *folder / FileName;
        // Both files are written through AtomicFile, so either name may have temporaries of its
        // own.
        Platform::AtomicFile::RemoveStaleTemporaries(_path);
        Platform::AtomicFile::RemoveStaleTemporaries(*folder / CorruptFileName);
    } else {
        Platform::Log::Error("Progress is not kept: " + error);
    }
    bool modified = false;
    _data = Load(modified);
    // Load also sets modified when there is no folder or the file could not be read; Save then
    // returns without writing.
    if (modified) {
        Save();
    }
}

void UserDataService::SetCurrentLevel(int levelIndex) {
    if (levelIndex < 0 || levelIndex > MaxCurrentLevel) {
        Platform::Log::Error(fmt::format("UserDataService: level index {} is outside 0..{}; level {} is kept",
                                         levelIndex, MaxCurrentLevel, _data.CurrentLevel));
        return;
    }
    _data.CurrentLevel = levelIndex;
    Save();
}

void UserDataService::SetHapticEnabled(bool enabled) {
    _data.HapticEnabled = enabled;
    Save();
}

void UserDataService::ClearData() {
    // Resets only the record; _keepFile stays as it is, so clearing does not overwrite a protected
    // file either.
    _data = UserData{};
    Save();
}

UserDataService::UserData UserDataService::Load(bool& modified) {
    modified = false;
    if (_path.empty()) {
        modified = true;
        return UserData{};
    }
    std::string error;
    Platform::ReadFailure failure = Platform::ReadFailure::None;
    const std::optional<std::string> text =
        Platform::ReadTextFile(_path, error, &failure, Platform::JsonMaxBytes);
    if (!text) {
        // A missing file holds nothing to protect, so it leads to defaults without a log line.
        if (failure != Platform::ReadFailure::Missing) {
            // Writing defaults over a file we could not read would destroy whatever it holds.
            _keepFile = true;
            Platform::Log::Error(
                fmt::format("{}; playing on defaults, and this session saves no progress so the "
                            "file stays as it is (make it a readable file, or move it away)",
                            error));
        }
        modified = true;
        return UserData{};
    }
    std::string problem;
    if (const std::optional<Platform::Json> json = Platform::JsonParse(*text, problem); !json) {
        // `problem` says where the text went wrong.
    } else if (json->is_null()) {
        // A file holding only null reads as no record, like a missing file.
        modified = true;
        return UserData{};
    } else {
        // Starts from the member defaults, so members absent from the JSON keep them.
        UserData data;
        Platform::JsonObjectReader reader(*json);
        if (!reader.ReadFields(data, problem)) {
            // Half a record is not trusted: every value goes back to its default.
        } else if (data.CurrentLevel < 0 || data.CurrentLevel > MaxCurrentLevel) {
            // Reading fills the record without passing through SetCurrentLevel, so the same bounds
            // are tested again here; 0 and 1,000,000,000 both pass.
            problem = fmt::format("CurrentLevel: {} is outside 0..{}", data.CurrentLevel, MaxCurrentLevel);
        } else {
            return data;
        }
    }
    // True lets the constructor write defaults over the damaged file, which by then has been
    // copied; false comes with _keepFile set, so later saves skip it too.
    modified = SetAside(*text, problem);
    return UserData{};
}

bool UserDataService::SetAside(const std::string& text, const std::string& problem) {
    const std::filesystem::path copy = _path.parent_path() / CorruptFileName;
    std::string error;
    if (Platform::AtomicFile::Write(copy, text, error)) {
        Platform::Log::Error(
            fmt::format("{}: {}; the file was copied to '{}' and progress starts again from the "
                        "defaults",
                        _path.string(), problem, copy.string()));
        return true;
    }
    _keepFile = true;
    Platform::Log::Error(
        fmt::format("{}: {}; it could not be copied aside ({}), so it stays as it is and this "
                    "session plays on defaults without saving",
                    _path.string(), problem, error));
    return false;
}

void UserDataService::Save() {
    if (_path.empty() || _keepFile) {
        // Said once already: when the folder was looked for, or the file was found unreadable.
        return;
    }
    std::string error;
    if (Platform::AtomicFile::Write(_path, Platform::JsonSerialize(_data, true), error)) {
        // Rearms the log, so a failure that follows this success is reported again.
        _saveFailed = false;
    } else if (!_saveFailed) {
        // A read-only folder fails every save; once until a save succeeds is enough.
        _saveFailed = true;
        Platform::Log::Error(fmt::format("progress is not saved: {}", error));
    }
}

} // namespace Quorvane::Services

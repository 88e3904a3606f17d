/*
 * Holds the sound choices in one record and mirrors it to a JSON file. The constructor finds the
 * path and loads, the setters only mark the record dirty, and Save writes when it is dirty, a path
 * exists and _keepFile is not set. _keepFile is what stops defaults from overwriting a file that
 * could be neither read nor copied aside.
 */
#include "sound/SoundSettingsService.h"

#include "platform/core/Log.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/sdk/AtomicFile.h"
#include "platform/sdk/PersistentDataPath.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <vector>

namespace Quorvane::Services {

namespace {

float ClampVolume(float volume) {
    return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f; // NaN fails the comparison: 0
}

} // namespace

SoundSettingsService::SoundSettingsService() {
    std::string error;
    if (const std::optional<std::filesystem::path> folder = Platform::PersistentDataPath::Resolve(error)) {
        _path = *folder / FileName;
        Platform::AtomicFile::RemoveStaleTemporaries(_path);
        Load();
    } else {
        // _path stays empty here, which makes Save return early: choices last for this run only.
        Platform::Log::Error("Sound settings are not kept: " + error);
    }
}

void SoundSettingsService::Load() {
    std::string error;
    Platform::ReadFailure failure = Platform::ReadFailure::None;
    const std::optional<std::string> text = Platform::ReadTextFile(_path, error, &failure);
    if (!text) {
        // A missing file is the ordinary first run, so _keepFile stays false and a later Save can
        // create it. Any other failure means something is there that must not be replaced.
        if (failure != Platform::ReadFailure::Missing) {
            _keepFile = true;
            Platform::Log::Error(fmt::format("{}; sound plays on its defaults and the file is left as it is "
                                             "(make it a readable file, or move it away)",
                                             error));
        }
        return;
    }
    std::string problem;
    // Fields are read into a local record, so a read that fails halfway leaves _data on its
    // defaults.
    Record record;
    if (const std::optional<Platform::Json> json = Platform::JsonParse(*text, problem)) {
        Platform::JsonObjectReader reader(*json);
        if (!json->is_object()) {
            problem = fmt::format("expected an object, got {}", Platform::JsonTypeName(*json));
        } else if (reader.ReadFields(record, problem)) {
            std::vector<std::string> clamped;
            for (auto [name, volume] : {std::pair{"MusicVolume", &record.MusicVolume},
                                        std::pair{"EffectsVolume", &record.EffectsVolume}}) {
                // A stored 1.4 becomes 1 and is reported; a volume already in range compares equal
                // and is left alone.
                if (const float inRange = ClampVolume(*volume); inRange != *volume) {
                    clamped.push_back(fmt::format("{} {} is outside 0..1, now {}", name, *volume, inRange));
                    *volume = inRange;
                }
            }
            _data = record;
            if (!clamped.empty()) {
                Platform::Log::Error(fmt::format("{}: {}", _path.string(), fmt::join(clamped, "; ")));
                // Save skips a clean record, so without this the file would keep the out-of-range
                // volume.
                _dirty = true;
                Save();
            }
            // Only a fully read record returns here; bad JSON, a non-object or a failed field read
            // falls through to the copy below.
            return;
        }
    }
    // A damaged file is kept aside, and the next change writes a good one.
    const std::filesystem::path copy = _path.parent_path() / CorruptFileName;
    std::string copyError;
    if (Platform::AtomicFile::Write(copy, *text, copyError)) {
        Platform::Log::Error(fmt::format("{}: {}; it was copied to '{}' and sound plays on its defaults",
                                         _path.string(), problem, copy.string()));
    } else {
        // Without a copy the damaged file is the only one left, so saving stays off for the life
        // of this object.
        _keepFile = true;
        Platform::Log::Error(
            fmt::format("{}: {}; it could not be copied aside ({}), so it stays as it is and "
                        "sound plays on its defaults without saving",
                        _path.string(), problem, copyError));
    }
}

void SoundSettingsService::SetMuted(bool muted) {
    // The old flag is kept, so muting and unmuting before a save still counts as a change.
    _dirty = _dirty || muted != _data.Muted;
    _data.Muted = muted;
}

void SoundSettingsService::SetMusicVolume(float volume) {
    // Clamping before the comparison means that 1.5 on a volume already at 1 changes nothing.
    volume = ClampVolume(volume);
    _dirty = _dirty || volume != _data.MusicVolume;
    _data.MusicVolume = volume;
}

void SoundSettingsService::SetEffectsVolume(float volume) {
    volume = ClampVolume(volume);
    _dirty = _dirty || volume != _data.EffectsVolume;
    _data.EffectsVolume = volume;
}

void SoundSettingsService::Save() {
    if (!_dirty || _path.empty() || _keepFile) {
        return;
    }
    std::string error;
    if (Platform::AtomicFile::Write(_path, Platform::JsonSerialize(_data, true), error)) {
        _dirty = false;
        _saveFailed = false;
    } else if (!_saveFailed) {
        _saveFailed = true;
        Platform::Log::Error(fmt::format("sound settings are not saved: {}", error));
    }
}

} // namespace Quorvane::Services

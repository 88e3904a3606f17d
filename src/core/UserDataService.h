#pragma once

#include <filesystem>
#include <string>

namespace Quorvane::Services {

// The little the game remembers between runs: the player's current level index and the haptics
// switch. Read from the progress file "user_context" in the persistent data folder on creation,
// written back after every change.
//
// The file is indented JSON, members in this order:
//   {
//     "CurrentLevel": 0,
//     "HapticEnabled": true
//   }
// Reading takes members in any order, keeps defaults for missing ones and ignores unknown ones.
//
// Saved progress is never destroyed by reading it:
// - a missing file (or one holding only null) is replaced by defaults at once;
// - a damaged file (not JSON, a member of the wrong type, CurrentLevel outside 0..MaxCurrentLevel)
//   is copied to "user_context.corrupt" first, replacing an older copy, then replaced by defaults;
// - a file that cannot be read (permissions, I/O error, a FIFO or a folder in its place), or a
//   damaged one that cannot be copied aside, is left alone: the session plays on defaults in
//   memory and saves nothing.
// Each case is said once in the error log. Temporaries of a save that was killed part way are
// removed on creation.
class UserDataService {
public:
    static constexpr const char* FileName = "user_context";
    static constexpr const char* CorruptFileName = "user_context.corrupt";
    // Far beyond a player's reach, and far enough below the int limit that the visible number
    // (index + 1) and the next index never overflow.
    static constexpr int MaxCurrentLevel = 1'000'000'000;

    // Locates the persistent data folder (platform/sdk/PersistentDataPath) and loads the file.
    UserDataService();
    UserDataService(const UserDataService&) = delete;
    UserDataService& operator=(const UserDataService&) = delete;

    // The file's full path; empty when the data folder could not be found.
    const std::filesystem::path& Path() const { return _path; }
    int CurrentLevel() const { return _data.CurrentLevel; }
    bool HapticEnabled() const { return _data.HapticEnabled; }
    // False when this session keeps its progress in memory only (the file could not be read, or
    // there is no data folder).
    bool SavesProgress() const { return !_path.empty() && !_keepFile; }

    // An index outside 0..MaxCurrentLevel is refused with an error; the record keeps its value.
    void SetCurrentLevel(int levelIndex);
    void SetHapticEnabled(bool enabled);
    // Back to level 0 with haptics on, and saved.
    void ClearData();
    // Replaces the file atomically. A failure is logged (once until a save succeeds again) and
    // leaves the previous file whole; the record in memory keeps its values either way.
    void Save();

private:
    struct UserData {
        int CurrentLevel = 0;
        bool HapticEnabled = true;

        template <class V>
        void Fields(V& v) {
            v("CurrentLevel", CurrentLevel);
            v("HapticEnabled", HapticEnabled);
        }
    };

    // The record in the file, or defaults with `modified` set when there is no usable file. A file
    // that must be kept sets _keepFile; a damaged one is copied aside here.
    UserData Load(bool& modified);
    // Copies the damaged file's text aside; false (and the file is to be kept) when that fails.
    bool SetAside(const std::string& text, const std::string& problem);

    std::filesystem::path _path;
    UserData _data;
    bool _keepFile = false;
    bool _saveFailed = false;
};

} // namespace Quorvane::Services

#pragma once

#include <filesystem>
#include <string>

namespace Quorvane::Services {

// The little the game remembers between runs: the player's current level index and the haptics
// switch. Read from the progress file "user_context" in the persistent data folder on creation,
// written back after every change. A missing or unreadable file is replaced by defaults at once.
//
// The file is indented JSON, members in this order:
//   {
//     "CurrentLevel": 0,
//     "HapticEnabled": true
//   }
// Reading takes members in any order, keeps defaults for missing ones and ignores unknown ones.
class UserDataService {
public:
    static constexpr const char* FileName = "user_context";

    // Locates the persistent data folder (platform/sdk/PersistentDataPath) and loads the file.
    UserDataService();
    UserDataService(const UserDataService&) = delete;
    UserDataService& operator=(const UserDataService&) = delete;

    // The file's full path; empty when the data folder could not be found.
    const std::filesystem::path& Path() const { return _path; }
    int CurrentLevel() const { return _data.CurrentLevel; }
    bool HapticEnabled() const { return _data.HapticEnabled; }

    void SetCurrentLevel(int levelIndex);
    void SetHapticEnabled(bool enabled);
    // Back to level 0 with haptics on, and saved.
    void ClearData();
    // Replaces the file atomically. A failure is logged and leaves the previous file whole; the
    // record in memory keeps its values either way.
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

    // The record in the file, or defaults with `modified` set when there is no usable file.
    UserData Load(bool& modified) const;

    std::filesystem::path _path;
    UserData _data;
};

} // namespace Quorvane::Services

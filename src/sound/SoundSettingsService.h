#pragma once

#include <filesystem>
#include <string>

namespace Quorvane::Services {

// The player's sound choices, kept between runs in "sound_settings" in the persistent data folder,
// a file of its own beside the progress file:
//   {
//     "Muted": false,
//     "MusicVolume": 0.6,
//     "EffectsVolume": 1.0
//   }
// Volumes are 0..1. Reading never stops the game, and each problem is said once in the error log:
// - missing: defaults, and the file is written at the first change;
// - not JSON, or a member of the wrong type: copied to "sound_settings.corrupt", then defaults;
// - a volume outside 0..1: brought into the range and saved so;
// - unreadable (permissions, a folder in its place): defaults, and this session saves nothing.
class SoundSettingsService {
public:
    static constexpr const char* FileName = "sound_settings";
    static constexpr const char* CorruptFileName = "sound_settings.corrupt";
    static constexpr float DefaultMusicVolume = 0.6f;
    static constexpr float DefaultEffectsVolume = 1.0f;

    SoundSettingsService();
    SoundSettingsService(const SoundSettingsService&) = delete;
    SoundSettingsService& operator=(const SoundSettingsService&) = delete;

    // Empty when there is no data folder.
    const std::filesystem::path& Path() const { return _path; }
    bool Muted() const { return _data.Muted; }
    float MusicVolume() const { return _data.MusicVolume; }
    float EffectsVolume() const { return _data.EffectsVolume; }

    // Change the record only; Save writes it. Volumes are clamped to 0..1 (NaN is 0).
    void SetMuted(bool muted);
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    // Whether the record differs from the file.
    bool Dirty() const { return _dirty; }
    // Replaces the file atomically when the record changed. A failure is logged once until a save
    // succeeds again.
    void Save();

private:
    struct Record {
        bool Muted = false;
        float MusicVolume = DefaultMusicVolume;
        float EffectsVolume = DefaultEffectsVolume;

        template <class V>
        void Fields(V& v) {
            v("Muted", Muted);
            v("MusicVolume", MusicVolume);
            v("EffectsVolume", EffectsVolume);
        }
    };

    void Load();

    std::filesystem::path _path;
    Record _data;
    bool _dirty = false;
    bool _keepFile = false;
    bool _saveFailed = false;
};

} // namespace Quorvane::Services

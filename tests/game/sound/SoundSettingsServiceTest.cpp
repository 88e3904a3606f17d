/*
 * Checks that the mute flag and two volumes carry over between sessions, and what happens when
 * their file is bad. The service reads its file in the constructor, so a new service object plays
 * the part of a new session. The data folder, any file content and the log capture must therefore
 * be in place before the service is created. Out-of-range volumes are mended, unusable content
 * gives defaults and is set aside, and a path that cannot be read is left untouched.
 */
#include "sound/SoundSettingsService.h"

#include "game/core/DataFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Quorvane::Services::SoundSettingsService;

struct Expected {
    bool muted;
    float music;
    float effects;
};

void ExpectRecord(const SoundSettingsService& settings, const Expected& expected) {
    EXPECT_EQ(settings.Muted(), expected.muted);
    EXPECT_FLOAT_EQ(settings.MusicVolume(), expected.music);
    EXPECT_FLOAT_EQ(settings.EffectsVolume(), expected.effects);
}

TEST(SoundSettingsServiceTest, WhatIsSavedIsWhatTheNextSessionReads) {
    Testing::DataFolder data;
    {
        // This inner scope ends the first session, so the values checked in again can only have
        // come from the file.
        SoundSettingsService settings;
        settings.SetMuted(true);
        settings.SetMusicVolume(0.25f);
        settings.SetEffectsVolume(2.0f); // clamped
        settings.Save();
        EXPECT_FALSE(settings.Dirty());
    }
    Testing::LogCapture log;
    SoundSettingsService again;
    ExpectRecord(again, {true, 0.25f, 1.0f});
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(data.Read(SoundSettingsService::FileName),
              "{\n  \"Muted\": true,\n  \"MusicVolume\": 0.25,\n  \"EffectsVolume\": 1.0\n}");
}

TEST(SoundSettingsServiceTest, FilesThatCannotBeTrustedGiveDefaultsWithOneMessageAndAreKeptAside) {
    const Expected defaults{false, SoundSettingsService::DefaultMusicVolume,
                            SoundSettingsService::DefaultEffectsVolume};
    struct Case {
        const char* name;
        const char* text; // null: no file
        Expected expected;
        const char* says; // null: no message
        bool setAside;
        const char* savedAs; // what the file holds after loading; null: as it was
    };
    // One wrong type rejects the whole file: with Muted as text, the valid 0.1 for music is
    // dropped too. Out-of-range volumes are mended one by one, 1.5 to 1 and -3 to 0, reported in a
    // single message and written back. Missing members take defaults and unknown ones are ignored,
    // both silently.
    const Case cases[] = {
        {"missing", nullptr, defaults, nullptr, false, nullptr},
        {"garbage", "\x01\x02 not json", defaults, "parse error", true, nullptr},
        {"not an object", "[1, 2]", defaults, "expected an object", true, nullptr},
        {"a member of the wrong type", R"({"Muted": "yes", "MusicVolume": 0.1})", defaults, "Muted", true,
         nullptr},
        {"a volume out of range",
         R"({"Muted": true, "MusicVolume": 1.5, "EffectsVolume": -3})",
         {true, 1.0f, 0.0f},
         "MusicVolume 1.5 is outside 0..1, now 1; EffectsVolume -3 is outside 0..1, now 0",
         false,
         "{\n  \"Muted\": true,\n  \"MusicVolume\": 1.0,\n  \"EffectsVolume\": 0.0\n}"},
        {"members missing and unknown",
         R"({"MusicVolume": 0.5, "Loudness": 11})",
         {false, 0.5f, SoundSettingsService::DefaultEffectsVolume},
         nullptr,
         false,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::DataFolder data;
        if (c.text != nullptr) {
            data.Write(SoundSettingsService::FileName, c.text);
        }
        Testing::LogCapture log;
        const SoundSettingsService settings;
        ExpectRecord(settings, c.expected);
        if (c.says == nullptr) {
            EXPECT_TRUE(log.Lines().empty());
        } else {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].message.find(c.says), std::string::npos) << log.Lines()[0].message;
            EXPECT_NE(log.Lines()[0].message.find(SoundSettingsService::FileName), std::string::npos);
        }
        EXPECT_EQ(data.Read(SoundSettingsService::CorruptFileName), c.setAside ? c.text : "");
        if (c.text == nullptr) {
            EXPECT_EQ(data.Names(), std::vector<std::string>{}); // nothing written until a change
        } else {
            // A rejected file still holds its old text here: setting it aside copies it and does
            // not move it.
            EXPECT_EQ(data.Read(SoundSettingsService::FileName), c.savedAs != nullptr ? c.savedAs : c.text);
        }
    }
}

TEST(SoundSettingsServiceTest, AnUnreadableFileIsLeftAloneAndNothingIsSaved) {
    Testing::DataFolder data;
    // A directory in the file's place exists but cannot be read as a file. Save must not replace
    // it, and it adds no second message.
    std::filesystem::create_directories(data.File(SoundSettingsService::FileName));
    Testing::LogCapture log;
    SoundSettingsService settings;
    EXPECT_EQ(log.Lines().size(), 1u);
    settings.SetMuted(true);
    settings.Save();
    EXPECT_TRUE(std::filesystem::is_directory(data.File(SoundSettingsService::FileName)));
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace

// A power cut at every write, sync and rename of a save: the next start reads the old record or
// the new one, never an error and never an older one.
#include "app/CrashTestFileSystem.h"
#include "app/WindowPlacement.h"
#include "core/UserDataService.h"
#include "game/core/DataFolder.h"
#include "platform/json/Json.h"
#include "platform/sdk/DesktopSdk.h"
#include "sound/SoundSettingsService.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sstream>

namespace {

using Platform::LogLevel;
using Quorvane::Services::UserDataService;
using Testing::CrashTestFileSystem;

// The record a start reads, as one number; nothing and a reason when it cannot be read.
using StartReader = std::function<std::optional<int>(const Testing::DataFolder&, std::string& problem)>;

struct Row {
    const char* file;
    std::function<void(const Testing::DataFolder&)> saveOld; // nothing: no file before the save
    std::function<void(const Testing::DataFolder&)> saveNew; // the save a crash interrupts
    StartReader nextStart;
    int oldRecord;
    int newRecord;
    std::set<std::string> filesAfterStart; // what the next start leaves in the folder, at most
};

std::optional<int> ReadProgress(const Testing::DataFolder&, std::string&) {
    UserDataService service;
    return service.CurrentLevel();
}

void SaveProgress(int level) {
    UserDataService service;
    service.SetCurrentLevel(level);
}

// The next start appends its own event first, then the log is read line by line; the record is
// the level of the last event before that one.
std::optional<int> ReadEventLog(const Testing::DataFolder& data, std::string& problem) {
    Platform::DesktopSdk(data.Path()).TrackLevelStarted(100);
    std::istringstream lines(data.Read("events.jsonl"));
    std::vector<int> levels;
    for (std::string line; std::getline(lines, line);) {
        std::string error;
        const std::optional<Platform::Json> event = Platform::JsonParse(line, error);
        if (!event || !event->contains("level")) {
            problem = "unreadable event line '" + line + "': " + error;
            return std::nullopt;
        }
        levels.push_back(event->at("level").get<int>());
    }
    if (levels.size() < 2 || levels.back() != 100) {
        problem = "the next start's event is missing";
        return std::nullopt;
    }
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        if (levels[i] != static_cast<int>(i) + 1) {
            problem = "events out of order or lost";
            return std::nullopt;
        }
    }
    return levels[levels.size() - 2];
}

void LogEvents(const Testing::DataFolder& data, std::initializer_list<int> levels) {
    Platform::DesktopSdk sdk(data.Path());
    for (int level : levels) {
        sdk.TrackLevelStarted(level);
    }
}

// The audio settings as the next start reads them; the record is the music volume in tenths.
std::optional<int> ReadSoundSettings(const Testing::DataFolder&, std::string&) {
    Quorvane::Services::SoundSettingsService service;
    return static_cast<int>(service.MusicVolume() * 10.0f + 0.5f);
}

void SaveSoundSettings(float musicVolume) {
    Quorvane::Services::SoundSettingsService service;
    service.SetMusicVolume(musicVolume);
    service.Save();
}

// The window's remembered size; the record is its width.
std::optional<int> ReadWindowPlacement(const Testing::DataFolder& data, std::string& problem) {
    const std::optional<Quorvane::WindowPlacement::State> state =
        Quorvane::WindowPlacement::Load(data.File(Quorvane::WindowPlacement::FileName), problem);
    if (!problem.empty()) {
        return std::nullopt;
    }
    return state ? state->Width : 0;
}

void SaveWindowPlacement(const Testing::DataFolder& data, int width) {
    std::string error;
    ASSERT_TRUE(Quorvane::WindowPlacement::Save(data.File(Quorvane::WindowPlacement::FileName),
                                                Quorvane::WindowPlacement::State{width, 1000, false}, error))
        << error;
}

TEST(CrashPoints, EveryWritePointOfEverySaveLeavesTheOldOrTheNewRecord) {
    const Row rows[] = {
        {"progress file",
         [](const Testing::DataFolder&) { SaveProgress(5); },
         [](const Testing::DataFolder&) { SaveProgress(6); },
         ReadProgress,
         5,
         6,
         {"user_context"}},
        {"progress file, first save",
         nullptr,
         [](const Testing::DataFolder&) { SaveProgress(6); },
         ReadProgress,
         0,
         6,
         {"user_context"}},
        {"window placement",
         [](const Testing::DataFolder& data) { SaveWindowPlacement(data, 500); },
         [](const Testing::DataFolder& data) { SaveWindowPlacement(data, 600); },
         ReadWindowPlacement,
         500,
         600,
         {"window.json"}},
        {"audio settings",
         [](const Testing::DataFolder&) { SaveSoundSettings(0.3f); },
         [](const Testing::DataFolder&) { SaveSoundSettings(0.4f); },
         ReadSoundSettings,
         3,
         4,
         {"sound_settings"}},
        {"event log",
         [](const Testing::DataFolder& data) {
             LogEvents(data, {1, 2});
         },
         [](const Testing::DataFolder& data) { LogEvents(data, {3}); },
         ReadEventLog,
         2,
         3,
         {"events.jsonl"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        Testing::DataFolder data;
        if (row.saveOld) {
            row.saveOld(data);
        }
        CrashTestFileSystem recorder(data.Path());
        row.saveNew(data);
        recorder.Uninstall();
        ASSERT_GT(recorder.Points().size(), 3u) << "the save went around the file layer";

        for (const CrashTestFileSystem::CrashPoint& point : recorder.Points()) {
            SCOPED_TRACE(point.Describe());
            CrashTestFileSystem::Write(data.Path(), recorder.After(point));
            Testing::LogCapture log;
            std::string problem;
            const std::optional<int> record = row.nextStart(data, problem);
            ASSERT_TRUE(record.has_value()) << problem;
            EXPECT_TRUE(*record == row.oldRecord || *record == row.newRecord) << "read " << *record;
            EXPECT_EQ(log.Count(LogLevel::Error), 0u) << (log.Lines().empty() ? "" : log.Lines()[0].message);
            for (const std::string& name : data.Names()) {
                EXPECT_TRUE(row.filesAfterStart.contains(name)) << "stray file " << name;
            }
            if (HasFailure()) {
                for (const std::string& line : recorder.Log()) {
                    ADD_FAILURE() << "recorded: " << line;
                }
                return;
            }
        }
    }
}

} // namespace

/*
 * Checks DesktopSdk from the outside: the JSON lines it appends to its events log, the messages it
 * logs, and when advertisement callbacks fire. The log tests compare the complete text of the
 * events file, so an extra or a missing line fails them as surely as a wrong one. The
 * DesktopSdkAds tests register the SDK as an engine module and step a test world at 50 frames per
 * second, which turns advertisement durations into exact frame counts.
 */
#include "ScopedEnvironment.h"
#include "TempFolder.h"
#include "platform/core/Time.h"
#include "platform/sdk/AtomicFile.h"
#include "platform/sdk/DesktopSdk.h"
#include "support/FileSizeLimit.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Platform {
namespace {

// A failed read comes back as the error text in angle brackets, so a comparison fails with the
// cause visible in its output.
std::string ReadEvents(const DesktopSdk& sdk) {
    std::string error;
    return ReadTextFile(sdk.EventsPath(), error).value_or("<" + error + ">");
}

// The name doubles as the test's name suffix, so it has to be unique in the suite and keep to
// letters, digits and underscores.
struct LineCase {
    const char* name;
    // Takes the interface rather than DesktopSdk, so a case can use only what game code sees.
    std::function<void(IPublishingSdk&)> call;
    // Without the final line break, which the test adds.
    const char* line;
};

// googletest finds this by argument-dependent lookup. Without it, a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class DesktopSdkLine : public testing::TestWithParam<LineCase> {};

// A fresh folder per case means the file holds nothing but this call's output. Equality with the
// line plus one line break therefore also proves that a single line was written.
TEST_P(DesktopSdkLine, AppendsOneCompactJsonLinePerCall) {
    Testing::TempFolder folder;
    DesktopSdk sdk(folder.Path());
    GetParam().call(sdk);
    EXPECT_EQ(ReadEvents(sdk), std::string(GetParam().line) + "\n");
    EXPECT_FALSE(sdk.HasWriteFailed());
}

// The expected texts pin down field order and the absence of spaces. They also show what is left
// out: initialise records whether a key was given, not the key, and rewarded records the placement
// without the outcome.
INSTANTIATE_TEST_SUITE_P(
    Calls, DesktopSdkLine,
    testing::Values(
        LineCase{"initialise", [](IPublishingSdk& s) { s.Initialise({"abcdefg"}); },
                 R"({"call":"initialise","key_set":true})"},
        LineCase{"initialise_without_key", [](IPublishingSdk& s) { s.Initialise({""}); },
                 R"({"call":"initialise","key_set":false})"},
        LineCase{"level_started", [](IPublishingSdk& s) { s.TrackLevelStarted(3); },
                 R"({"call":"level_started","level":3})"},
        LineCase{
            "level_completed",
            [](IPublishingSdk& s) {
                // The last argument is itself JSON text but is logged as a string value, so its
                // quotes come back escaped instead of forming a nested object.
                s.TrackLevelCompleted("", 1, 0, R"({"time":42.5,"complete_type":"Normal"})");
            },
            R"({"call":"level_completed","tag":"","level":1,"score":0,"extra":"{\"time\":42.5,\"complete_type\":\"Normal\"}"})"},
        LineCase{
            "level_failed",
            [](IPublishingSdk& s) {
                // The 8.0 has to survive as 8.0 and not become 8, which holds as long as the extra
                // text is copied and not parsed and written anew.
                s.TrackLevelFailed("", 12, 37, R"({"time":8.0,"level_percent":55.25,"fail_reason":"Slow"})");
            },
            R"({"call":"level_failed","tag":"","level":12,"score":37,"extra":"{\"time\":8.0,\"level_percent\":55.25,\"fail_reason\":\"Slow\"}"})"},
        LineCase{"chunk_started", [](IPublishingSdk& s) { s.TrackChunkStarted("", 1); },
                 R"({"call":"chunk_started","name":"","sequence":1})"},
        LineCase{"chunk_started_escaped_name",
                 [](IPublishingSdk& s) { s.TrackChunkStarted("Bridge \"A\"\\2", 4); },
                 R"({"call":"chunk_started","name":"Bridge \"A\"\\2","sequence":4})"},
        LineCase{"chunk_completed", [](IPublishingSdk& s) { s.TrackChunkCompleted(); },
                 R"({"call":"chunk_completed"})"},
        LineCase{"rate_app", [](IPublishingSdk& s) { s.ShowRateAppPrompt(); }, R"({"call":"rate_app"})"},
        LineCase{"rewarded",
                 [](IPublishingSdk& s) { s.ShowRewarded("ad_interstitial_lose_screen", [](bool) {}); },
                 R"({"call":"rewarded","placement":"ad_interstitial_lose_screen"})"},
        LineCase{"interstitial", [](IPublishingSdk& s) { s.ShowInterstitial("win_screen", [] {}); },
                 R"({"call":"interstitial","placement":"win_screen","shown":false})"},
        LineCase{"advertising_id", [](IPublishingSdk& s) { (void)s.AdvertisingId(); },
                 R"({"call":"advertising_id","available":false})"}),
    [](const testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

// The inner scope destroys the first instance before the second one opens the same folder, as two
// runs of the game would. Opening the file with truncation would lose the first two lines.
TEST(DesktopSdk, AppendsAfterEarlierLinesAlsoFromAnEarlierRun) {
    Testing::TempFolder folder;
    {
        DesktopSdk first(folder.Path());
        first.TrackLevelStarted(1);
        first.TrackChunkCompleted();
    }
    DesktopSdk second(folder.Path());
    second.TrackLevelStarted(2);
    EXPECT_EQ(ReadEvents(second), "{\"call\":\"level_started\",\"level\":1}\n"
                                  "{\"call\":\"chunk_completed\"}\n"
                                  "{\"call\":\"level_started\",\"level\":2}\n");
}

class DesktopSdkKey : public testing::TestWithParam<const char*> {};

// Looks for the key in both outputs, the events file and the captured log messages.
TEST_P(DesktopSdkKey, NeverReachesTheEventsOrTheLog) {
    const std::string key = GetParam();
    Testing::TempFolder folder;
    Testing::LogCapture log;
    DesktopSdk sdk(folder.Path());
    sdk.Initialise({key});
    sdk.Initialise({key}); // a second start is reported, still without the key
    sdk.TrackLevelStarted(1);

    const std::string events = ReadEvents(sdk);
    EXPECT_EQ(events.find(key), std::string::npos) << events;
    // Shows that a key really arrived, so its absence above is not just the result of nothing
    // being recorded.
    EXPECT_NE(events.find("\"key_set\":true"), std::string::npos) << events;
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.message.find(key), std::string::npos) << line.message;
    }
    // Proves that the second call logged something, so the loop above had a message to search.
    EXPECT_TRUE(log.Contains("Initialise called again"));
}

// One key has the expected shape of seven lowercase letters and the other breaks it, so the
// message about a misshapen key is searched too.
INSTANTIATE_TEST_SUITE_P(Keys, DesktopSdkKey, testing::Values("qzxkvjw", "Not-A-Key-4711"));

// Each key goes to a fresh instance, so none of these calls counts as a second Initialise.
// Clearing the log in between keeps one key's messages out of the next check.
TEST(DesktopSdk, WarnsAboutAMissingOrMisshapenKeyWithoutNamingIt) {
    Testing::TempFolder folder;
    Testing::LogCapture log;
    DesktopSdk(folder.Path()).Initialise({""});
    EXPECT_TRUE(log.Contains("no application key"));
    log.Clear();
    DesktopSdk(folder.Path()).Initialise({"ABCDEFG"});
    EXPECT_TRUE(log.Contains("not seven lowercase letters"));
    // The warning describes the expected shape but must not quote the key it rejects.
    EXPECT_FALSE(log.Contains("ABCDEFG"));
    log.Clear();
    DesktopSdk(folder.Path()).Initialise({"abcdefg"});
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// An environment variable that is set but empty counts as not set, so the build key still applies.
// A non-empty one wins even when the build key is empty.
TEST(ResolveSdkKey, PrefersANonEmptyEnvironmentSettingOverTheBuildKey) {
    Testing::ScopedEnvironment environment;
    environment.Unset("QUORVANE_SDK_KEY");
    EXPECT_EQ(ResolveSdkKey("buildky"), "buildky");
    environment.Set("QUORVANE_SDK_KEY", "");
    EXPECT_EQ(ResolveSdkKey("buildky"), "buildky");
    environment.Set("QUORVANE_SDK_KEY", "envkeyx");
    EXPECT_EQ(ResolveSdkKey("buildky"), "envkeyx");
    EXPECT_EQ(ResolveSdkKey(""), "envkeyx");
}

TEST(DesktopSdk, WriteFailureIsReportedOnceAndTheGameGoesOn) {
    Testing::TempFolder folder;
    Testing::LogCapture log;
    // The folder does not exist and the SDK is not expected to create it, so every append fails.
    DesktopSdk sdk(folder / "not-created");
    sdk.TrackLevelStarted(1);
    sdk.TrackLevelStarted(2);
    int rewards = 0;
    // The third failing append. The reward is still due, because a broken log must not cost the
    // player anything.
    sdk.ShowRewarded("ad_interstitial_lose_screen", [&](bool granted) { rewards += granted ? 1 : 0; });

    EXPECT_TRUE(sdk.HasWriteFailed());
    // Three failed appends give one error: the first is reported and the later ones stay quiet.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains((folder / "not-created" / "events.jsonl").string()));
    EXPECT_EQ(rewards, 1);
}

// A write can store some bytes and then fail. The SDK has to cut the file back to its earlier
// length, or the next line would continue the fragment and both would be unreadable.
TEST(DesktopSdk, AnAppendCutShortIsTakenBackWhole) {
    Testing::TempFolder folder;
    Testing::LogCapture log;
    DesktopSdk sdk(folder.Path());
    sdk.Initialise({""});
    const std::string before = ReadEvents(sdk);
    {
        // Room for a part of the next line only, as on a disk that fills up during the write.
        const Testing::FileSizeLimit limit(before.size() + 12);
        // The file holds 38 bytes and may grow to 50, so 12 bytes of this line fit before the
        // write stops.
        sdk.TrackLevelCompleted("", 1, 0, R"({"time":42.5,"complete_type":"Normal"})");
        // This line is longer than 12 bytes as well, so it fails in the same way, without a second
        // error.
        sdk.TrackLevelStarted(2);
    }
    EXPECT_EQ(ReadEvents(sdk), before) << "no fragment is left for the next line to glue onto";
    EXPECT_TRUE(sdk.HasWriteFailed());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // This is the system's text for EFBIG, the error for a write beyond the file size limit.
    EXPECT_TRUE(log.Contains("File too large")) << "the cause is named";

    // With the limit lifted, appending works again: an earlier failure does not switch recording
    // off.
    sdk.TrackLevelStarted(3);
    EXPECT_EQ(ReadEvents(sdk), before + "{\"call\":\"level_started\",\"level\":3}\n");
}

TEST(DesktopSdk, ALogEndingInsideALineLosesThatUnfinishedLineOnly) {
    // What a run killed in the middle of an append leaves: whole lines, then a fragment.
    const std::string whole = "{\"call\":\"level_started\",\"level\":1}\n";
    const std::string fragment = "{\"call\":\"initialise\",\"key_set";
    // Forces the search for the last line break to go back more than one block.
    const std::string longFragment(10000, 'x'); // longer than one backwards read
    // Covers a file without any line break, a short and a long fragment after a whole line, and a
    // fragment of one byte.
    for (const std::string& before :
         {fragment, whole + fragment, whole + longFragment, whole + whole + "}"}) {
        // Cut to 60 characters so that the long fragment does not flood the failure output.
        SCOPED_TRACE(before.substr(0, 60));
        Testing::TempFolder folder;
        Testing::LogCapture log;
        std::string error;
        ASSERT_TRUE(AtomicFile::Write(folder / "events.jsonl", before, error)) << error;
        DesktopSdk sdk(folder.Path());
        sdk.TrackLevelStarted(2);
        sdk.TrackLevelStarted(3);
        // Keeps everything up to and including the last line break. For whole + fragment that is
        // whole; for the fragment alone rfind finds nothing and the result is empty.
        const std::string kept =
            before.substr(0, before.rfind('\n') == std::string::npos ? 0 : before.rfind('\n') + 1);
        EXPECT_EQ(ReadEvents(sdk), kept + "{\"call\":\"level_started\",\"level\":2}\n" +
                                       "{\"call\":\"level_started\",\"level\":3}\n");
        // The repair happens once, although two lines are appended afterwards.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains("that unfinished line was removed"));
        EXPECT_FALSE(sdk.HasWriteFailed());
    }
}

// Opening a FIFO for writing normally waits for a reader. The SDK has to treat this as a failed
// write and return instead.
TEST(DesktopSdk, AFifoInPlaceOfTheLogNeverBlocks) {
    Testing::TempFolder folder;
    Testing::LogCapture log;
    ASSERT_EQ(::mkfifo((folder / "events.jsonl").c_str(), 0644), 0);
    DesktopSdk sdk(folder.Path());
    sdk.TrackLevelStarted(1); // with no reader, a blocking open would wait here for ever
    EXPECT_TRUE(sdk.HasWriteFailed());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// An empty path means there is nowhere to write. Two calls still lead to one error.
TEST(DesktopSdk, WithoutADataFolderRecordsNothingAndSaysSoOnce) {
    Testing::LogCapture log;
    DesktopSdk sdk{std::filesystem::path()};
    sdk.TrackChunkCompleted();
    sdk.ShowRateAppPrompt();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("no data folder"));
}

// Advertisements, driven frame by frame through the engine like the game does.
class DesktopSdkAds : public testing::Test {
protected:
    // The SDK's countdowns advance only while the engine updates it as a module, so it has to be
    // added before a test steps frames.
    void SetUp() override {
        _world.GetEngine().AddModule(_sdk);
        _world.Step(); // real time now belongs to this world
    }
    void TearDown() override {
        _world.GetEngine().RemoveModule(_sdk);
        // The time scale is shared by the whole process, and one test here sets it to zero. Left
        // that way, it would stop scaled time in later tests.
        Time::SetTimeScale(1.0f);
    }

    // Members are destroyed in reverse order: the world goes first while the SDK still exists, and
    // the folder goes last, after the SDK that writes into it.
    Testing::TempFolder _folder;
    DesktopSdk _sdk{_folder.Path()};
    Testing::TestWorld _world;
};

TEST_F(DesktopSdkAds, HeadlessDefaultsGrantTheRewardAtOnceAndShowNoInterstitial) {
    std::vector<bool> rewards;
    _sdk.ShowRewarded("ad_interstitial_lose_screen", [&](bool granted) { rewards.push_back(granted); });
    // The callback has already run when ShowRewarded returns, as no frame has been stepped yet.
    EXPECT_EQ(rewards, std::vector<bool>{true});

    int closed = 0;
    EXPECT_FALSE(_sdk.ShowInterstitial("level_start", [&] { ++closed; }));
    // Long enough for a late or repeated callback to show up.
    _world.RunFor(30.0f);
    EXPECT_EQ(closed, 0) << "an interstitial that is not shown never calls back";
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(_sdk.PendingAdCount(), 0u);
}

TEST_F(DesktopSdkAds, DeclinedRewardCallsBackWithFalse) {
    _sdk.SetAdSettings({.rewardedGranted = false});
    std::vector<bool> rewards;
    _sdk.ShowRewarded("ad_interstitial_lose_screen", [&](bool granted) { rewards.push_back(granted); });
    EXPECT_EQ(rewards, std::vector<bool>{false});
}

// Two seconds at 50 frames per second are 100 frames: after 99 (1.98 s) nothing has arrived, and
// the next one delivers the reward.
TEST_F(DesktopSdkAds, RewardThatTakesTimeArrivesOnTheFrameItIsDue) {
    _sdk.SetAdSettings({.rewardedGranted = true, .rewardedSeconds = 2.0f});
    std::vector<bool> rewards;
    _sdk.ShowRewarded("ad_interstitial_lose_screen", [&](bool granted) { rewards.push_back(granted); });
    EXPECT_TRUE(rewards.empty());
    _world.Step(99);
    EXPECT_TRUE(rewards.empty());
    _world.Step();
    EXPECT_EQ(rewards, std::vector<bool>{true});
    // The reward must be delivered once, not again on each frame after it is due.
    _world.Step(10);
    EXPECT_EQ(rewards.size(), 1u);
}

// Three seconds are 150 frames. With the time scale at zero, scaled time stands still, so the
// advertisement can close only if its countdown uses real time.
TEST_F(DesktopSdkAds, ShownInterstitialClosesAfterItsSecondsOfRealTimeAlsoWhilePaused) {
    _sdk.SetAdSettings({.interstitialShown = true, .interstitialSeconds = 3.0f});
    Time::SetTimeScale(0.0f);
    int closed = 0;
    EXPECT_TRUE(_sdk.ShowInterstitial("level_start", [&] { ++closed; }));
    _world.Step(149);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(_sdk.PendingAdCount(), 1u);
    _world.Step();
    EXPECT_EQ(closed, 1);
    _world.Step(200);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(_sdk.PendingAdCount(), 0u);
}

// Unlike a reward without a delay, the close callback never runs inside ShowInterstitial. The
// caller can act on the returned true before the close arrives.
TEST_F(DesktopSdkAds, ShownInterstitialWithNoDurationClosesOnTheNextFrameNotDuringTheCall) {
    _sdk.SetAdSettings({.interstitialShown = true});
    int closed = 0;
    EXPECT_TRUE(_sdk.ShowInterstitial("win_screen", [&] { ++closed; }));
    EXPECT_EQ(closed, 0);
    _world.Step();
    EXPECT_EQ(closed, 1);
}

// Opening an advertisement from a close callback changes the pending ones while they are being
// closed. At 0.1 s, or 5 frames, "first" and "third" fall due together; "second" starts its own 5
// frames then and closes on frame 10.
TEST_F(DesktopSdkAds, ACloseCallbackMayShowTheNextAdvertisement) {
    _sdk.SetAdSettings({.interstitialShown = true, .interstitialSeconds = 0.1f});
    std::vector<std::string> closed;
    _sdk.ShowInterstitial("first", [&] {
        closed.push_back("first");
        _sdk.ShowInterstitial("second", [&] { closed.push_back("second"); });
    });
    _sdk.ShowInterstitial("third", [&] { closed.push_back("third"); });
    _world.Step(5);
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "third"}));
    _world.Step(5);
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "third", "second"}));
}

// Advertisements count down side by side, not one after another. When the interstitial closes
// after 1 s, the 2 s reward behind it has 1 s left.
TEST_F(DesktopSdkAds, FrontAdDescribesTheFirstOpenAdvertisementUntilItCloses) {
    _sdk.SetAdSettings({.rewardedSeconds = 2.0f, .interstitialShown = true, .interstitialSeconds = 1.0f});
    EXPECT_FALSE(_sdk.FrontAd().has_value());
    _sdk.ShowInterstitial("level_win", [] {});
    _sdk.ShowRewarded("ad_interstitial_lose_screen", [](bool) {});
    _world.Step(25); // 0.5 s at the world's 50 frames per second
    ASSERT_TRUE(_sdk.FrontAd().has_value());
    EXPECT_EQ(_sdk.FrontAd()->placement, "level_win");
    EXPECT_FALSE(_sdk.FrontAd()->rewarded);
    // Compared with a tolerance, since the time left comes from many small float steps.
    EXPECT_NEAR(_sdk.FrontAd()->secondsLeft, 0.5, 1e-3);
    _world.Step(25);
    ASSERT_TRUE(_sdk.FrontAd().has_value());
    EXPECT_EQ(_sdk.FrontAd()->placement, "ad_interstitial_lose_screen");
    EXPECT_TRUE(_sdk.FrontAd()->rewarded);
    EXPECT_NEAR(_sdk.FrontAd()->secondsLeft, 1.0, 1e-3);
    // Frame 100 in total, which is when the 2 s reward falls due.
    _world.Step(50);
    EXPECT_FALSE(_sdk.FrontAd().has_value());
}

// Skipping overrides the settings: rewardedGranted is true here, yet the callback gets false
// because the advertisement was not watched to its end.
TEST_F(DesktopSdkAds, SkippingClosesInterstitialsAndForfeitsRewards) {
    _sdk.SetAdSettings({.rewardedGranted = true,
                        .rewardedSeconds = 3.0f,
                        .interstitialShown = true,
                        .interstitialSeconds = 3.0f});
    int closed = 0;
    std::vector<bool> rewards;
    _sdk.ShowInterstitial("level_win", [&] { ++closed; });
    _sdk.ShowRewarded("ad_interstitial_lose_screen", [&](bool granted) { rewards.push_back(granted); });
    _world.Step();
    _sdk.SkipAds();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_EQ(_sdk.PendingAdCount(), 0u);
    // 300 frames are 6 s, twice the configured length, so a countdown that survived the skip would
    // have fired by now.
    _world.Step(300);
    EXPECT_EQ(closed, 1) << "a skipped advertisement never calls back again";
    EXPECT_EQ(rewards.size(), 1u);
}

// Each query leaves a line, also when there is no id. The line tells only whether one was
// available and never holds the id.
TEST_F(DesktopSdkAds, AdvertisingIdIsReportedOnlyWhenConfigured) {
    EXPECT_FALSE(_sdk.AdvertisingId().has_value());
    _sdk.SetAdvertisingId("6f1c2d3e-0000-4000-8000-000000000001");
    EXPECT_EQ(_sdk.AdvertisingId(), "6f1c2d3e-0000-4000-8000-000000000001");
    EXPECT_EQ(ReadEvents(_sdk), "{\"call\":\"advertising_id\",\"available\":false}\n"
                                "{\"call\":\"advertising_id\",\"available\":true}\n");
}

} // namespace
} // namespace Platform

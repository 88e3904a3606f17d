#pragma once

#include "platform/core/EngineModule.h"
#include "platform/sdk/IPublishingSdk.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class JsonObjectWriter;

// The publishing SDK on the desktop: every call becomes one compact JSON line appended to
// events.jsonl in the data folder, e.g.
//   {"call":"level_completed","tag":"","level":1,"score":0,"extra":"{\"time\":42.5,...}"}
// Advertisements are simulated by AdSettings. Added to the engine as a module, it delivers the
// callbacks of advertisements that take time at the start of the frame in which they are due
// (real time, so a paused game still sees its advertisement close).
class DesktopSdk final : public IPublishingSdk, public EngineModule {
public:
    static constexpr std::string_view EventsFileName = "events.jsonl";

    // The defaults are the headless ones: a reward is granted at once, no interstitial is shown.
    struct AdSettings {
        bool rewardedGranted = true;
        // Real seconds the rewarded advertisement plays; 0 calls back inside ShowRewarded.
        float rewardedSeconds = 0.0f;
        bool interstitialShown = false;
        // Real seconds a shown interstitial stays open. It closes at the earliest on the next frame.
        float interstitialSeconds = 0.0f;
    };

    // An empty folder records nothing (reported once as an error on the first call).
    explicit DesktopSdk(std::filesystem::path dataFolder);
    DesktopSdk(std::filesystem::path dataFolder, const AdSettings& ads);
    ~DesktopSdk() override;
    DesktopSdk(const DesktopSdk&) = delete;
    DesktopSdk& operator=(const DesktopSdk&) = delete;

    void SetAdSettings(const AdSettings& ads) { _ads = ads; }
    const AdSettings& Ads() const { return _ads; }
    void SetAdvertisingId(std::optional<std::string> id) { _advertisingId = std::move(id); }

    const std::filesystem::path& EventsPath() const { return _eventsPath; }
    bool IsInitialised() const { return _initialised; }
    bool HasWriteFailed() const { return _writeFailed; }
    // Advertisements still open (their callbacks not yet delivered).
    std::size_t PendingAdCount() const { return _pending.size(); }

    // What a window shows over the game while an advertisement that takes time is open.
    struct OpenAd {
        std::string_view placement;
        bool rewarded = false;
        double secondsLeft = 0.0;
    };
    // The advertisement opened first among those still open; none when nothing is open.
    std::optional<OpenAd> FrontAd() const;
    // The player skips every open advertisement: interstitials close now, rewarded ones finish
    // without their reward (as a skipped rewarded advertisement grants nothing).
    void SkipAds();

    // Delivers, in call order, the callbacks due at `realtime` (seconds since start-up).
    void Update(double realtime);

    void Initialise(const SdkConfiguration& configuration) override;
    void TrackLevelStarted(int level) override;
    void TrackLevelCompleted(std::string_view tag, int level, int score, std::string_view extra) override;
    void TrackLevelFailed(std::string_view tag, int level, int score, std::string_view extra) override;
    void TrackChunkStarted(std::string_view name, int sequence) override;
    void TrackChunkCompleted() override;
    void ShowRateAppPrompt() override;
    void ShowRewarded(std::string_view placement, std::function<void(bool rewarded)> onFinished) override;
    bool ShowInterstitial(std::string_view placement, std::function<void()> onClosed) override;
    std::optional<std::string> AdvertisingId() override;

    void BeginFrame() override;

private:
    struct PendingAd {
        double dueTime;
        std::string placement;
        bool rewarded = false;
        std::function<void(bool completed)> deliver;
    };

    void Append(const JsonObjectWriter& line);
    void Schedule(float seconds, std::string_view placement, bool rewarded,
                  std::function<void(bool completed)> deliver);
    void Deliver(bool all, double realtime, bool completed);

    std::filesystem::path _eventsPath;
    AdSettings _ads;
    std::optional<std::string> _advertisingId;
    std::vector<PendingAd> _pending;
    bool _initialised = false;
    bool _writeFailed = false;
};

} // namespace Platform

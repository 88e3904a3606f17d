#pragma once

#include "platform/sdk/SdkConfiguration.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The publisher's SDK as the game sees it: analytics events, advertisements and the rate prompt.
// Everything is called on the main thread, and every callback arrives on the main thread too,
// possibly during the call itself, possibly on a later frame.
class IPublishingSdk {
public:
    virtual ~IPublishingSdk() = default;

    // Once per process, before the first scene loads.
    virtual void Initialise(const SdkConfiguration& configuration) = 0;

    virtual void TrackLevelStarted(int level) = 0;
    // `extra` is a JSON text carried as is.
    virtual void TrackLevelCompleted(std::string_view tag, int level, int score, std::string_view extra) = 0;
    virtual void TrackLevelFailed(std::string_view tag, int level, int score, std::string_view extra) = 0;
    virtual void TrackChunkStarted(std::string_view name, int sequence) = 0;
    virtual void TrackChunkCompleted() = 0;

    virtual void ShowRateAppPrompt() = 0;
    // `onFinished` receives whether the reward was earned; it is called exactly once.
    virtual void ShowRewarded(std::string_view placement, std::function<void(bool rewarded)> onFinished) = 0;
    // Returns whether an advertisement is shown. Only a shown one calls `onClosed`, once, when it closes.
    virtual bool ShowInterstitial(std::string_view placement, std::function<void()> onClosed) = 0;

    // The device's advertising identifier, or nothing when it is not available.
    virtual std::optional<std::string> AdvertisingId() = 0;
};

} // namespace Platform

/*
 * Logs each SDK call as a JSON line through Append and simulates advertisements with a list of
 * pending callbacks. Schedule adds an entry with a due time on the real-time clock. BeginFrame,
 * through Update, and SkipAds both end in Deliver, which removes entries and then calls them with
 * a flag telling whether the advertisement ran to its end. A rewarded advertisement without a
 * duration bypasses the list and calls back at once.
 */
#include "platform/sdk/DesktopSdk.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/sdk/AtomicFile.h"

#include <utility>

namespace Platform {

namespace {
// Real time is a sum of float frame steps; without a little slack a 3 s advertisement would close
// one frame late.
constexpr double DueTolerance = 1e-6;

} // namespace

DesktopSdk::DesktopSdk(std::filesystem::path dataFolder) : DesktopSdk(std::move(dataFolder), AdSettings{}) {}

// An empty folder must leave the path empty, since Append tests for that; joining the file name
// would give a relative path in the working directory instead.
DesktopSdk::DesktopSdk(std::filesystem::path dataFolder, const AdSettings& ads)
    : _eventsPath(dataFolder.empty() ? std::filesystem::path() : dataFolder / EventsFileName), _ads(ads) {}

DesktopSdk::~DesktopSdk() = default;

void DesktopSdk::Initialise(const SdkConfiguration& configuration) {
    // The key itself goes nowhere: neither the log nor the events file.
    const bool keySet = !configuration.applicationKey.empty();
    // A repeated call only adds this warning; the rest still runs and appends another line.
    if (_initialised) {
        Log::Warning("publishing SDK: Initialise called again; it runs once per process");
    }
    if (!keySet) {
        Log::Warning(
            "publishing SDK: no application key (set QUORVANE_SDK_KEY, or the QUORVANE_SDK_KEY CMake "
            "cache entry when building)");
    } else if (!IsWellFormedSdkKey(configuration.applicationKey)) {
        Log::Warning("publishing SDK: the application key is not seven lowercase letters");
    }
    _initialised = true;
    Append(JsonObjectWriter().Add("call", "initialise").Add("key_set", keySet));
    Log::InfoFormat("publishing SDK (desktop): initialised, events go to {}",
                    _eventsPath.empty() ? std::string("nowhere") : _eventsPath.string());
}

void DesktopSdk::TrackLevelStarted(int level) {
    Append(JsonObjectWriter().Add("call", "level_started").Add("level", level));
}

void DesktopSdk::TrackLevelCompleted(std::string_view tag, int level, int score, std::string_view extra) {
    Append(JsonObjectWriter()
               .Add("call", "level_completed")
               .Add("tag", tag)
               .Add("level", level)
               .Add("score", score)
               .Add("extra", extra));
}

void DesktopSdk::TrackLevelFailed(std::string_view tag, int level, int score, std::string_view extra) {
    Append(JsonObjectWriter()
               .Add("call", "level_failed")
               .Add("tag", tag)
               .Add("level", level)
               .Add("score", score)
               .Add("extra", extra));
}

void DesktopSdk::TrackChunkStarted(std::string_view name, int sequence) {
    Append(JsonObjectWriter().Add("call", "chunk_started").Add("name", name).Add("sequence", sequence));
}

void DesktopSdk::TrackChunkCompleted() {
    Append(JsonObjectWriter().Add("call", "chunk_completed"));
}

void DesktopSdk::ShowRateAppPrompt() {
    Append(JsonObjectWriter().Add("call", "rate_app"));
}

void DesktopSdk::ShowRewarded(std::string_view placement, std::function<void(bool rewarded)> onFinished) {
    Append(JsonObjectWriter().Add("call", "rewarded").Add("placement", placement));
    // Without a callback nothing is scheduled, so FrontAd will not report this advertisement.
    if (!onFinished) {
        return;
    }
    // Captured now, so a later SetAdSettings does not change the outcome of an advertisement
    // already open.
    const bool granted = _ads.rewardedGranted;
    if (_ads.rewardedSeconds <= 0.0f) {
        onFinished(granted);
        return;
    }
    // The reward needs both flags: SkipAds delivers completed = false, so the callback gets false
    // even where the settings grant it.
    Schedule(_ads.rewardedSeconds, placement, true,
             [callback = std::move(onFinished), granted](bool completed) { callback(completed && granted); });
}

bool DesktopSdk::ShowInterstitial(std::string_view placement, std::function<void()> onClosed) {
    const bool shown = _ads.interstitialShown;
    Append(JsonObjectWriter().Add("call", "interstitial").Add("placement", placement).Add("shown", shown));
    if (shown && onClosed) {
        // Goes through the list even for 0 seconds, so onClosed never runs inside this call. The
        // flag is ignored because a skipped interstitial closes like any other.
        Schedule(_ads.interstitialSeconds, placement, false,
                 [callback = std::move(onClosed)](bool) { callback(); });
    }
    return shown;
}

std::optional<std::string> DesktopSdk::AdvertisingId() {
    Append(JsonObjectWriter().Add("call", "advertising_id").Add("available", _advertisingId.has_value()));
    return _advertisingId;
}

void DesktopSdk::BeginFrame() {
    Update(Time::RealtimeSinceStartupAsDouble());
}

void DesktopSdk::Update(double realtime) {
    Deliver(false, realtime, true);
}

void DesktopSdk::SkipAds() {
    // The time is unused when everything is delivered.
    Deliver(true, 0.0, false);
}

// The returned placement is a view into the pending entry, so use it before the list changes. An
// overdue advertisement reports 0 seconds left until it is delivered.
std::optional<DesktopSdk::OpenAd> DesktopSdk::FrontAd() const {
    if (_pending.empty()) {
        return std::nullopt;
    }
    const PendingAd& front = _pending.front();
    const double left = front.dueTime - Time::RealtimeSinceStartupAsDouble();
    return OpenAd{front.placement, front.rewarded, left > 0.0 ? left : 0.0};
}

void DesktopSdk::Deliver(bool all, double realtime, bool completed) {
    if (_pending.empty()) {
        return;
    }
    // Take the due ones out before calling any: a callback may well show the next advertisement.
    std::vector<std::function<void(bool)>> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        // With a due time of 3.0, a clock at 2.9999995 already counts as due.
        if (all || realtime + DueTolerance >= it->dueTime) {
            due.push_back(std::move(it->deliver));
            // erase keeps the order of the remaining entries, so callbacks run in the order they
            // were scheduled, not by due time.
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (std::function<void(bool)>& deliver : due) {
        // An advertisement scheduled from here lands in _pending, not in due, so it waits for a
        // later Deliver even if it lasts 0 seconds.
        deliver(completed);
    }
}

void DesktopSdk::Schedule(float seconds, std::string_view placement, bool rewarded,
                          std::function<void(bool completed)> deliver) {
    // Negative and NaN durations count as 0.
    const double wait = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    _pending.push_back(PendingAd{Time::RealtimeSinceStartupAsDouble() + wait, std::string(placement),
                                 rewarded, std::move(deliver)});
}

// Failures never reach the tracking methods' callers; they show only in the log and in
// _writeFailed.
void DesktopSdk::Append(const JsonObjectWriter& line) {
    std::string problem;
    if (_eventsPath.empty()) {
        problem = "no data folder was given";
    } else {
        bool repaired = false;
        AppendLine(_eventsPath, line.Dump(false), problem, &repaired);
        if (repaired) {
            Log::WarningFormat("publishing SDK: '{}' ended inside a line (an earlier write was cut short); "
                               "that unfinished line was removed",
                               _eventsPath.string());
        }
    }
    // After the first failure later lines are still attempted; only the repeated error message is
    // suppressed.
    if (problem.empty() || _writeFailed) {
        return;
    }
    // Once is enough: the game goes on without its event log.
    _writeFailed = true;
    Log::ErrorFormat("publishing SDK: cannot append to '{}': {}; events from now on may be missing",
                     _eventsPath.string(), problem);
}

} // namespace Platform

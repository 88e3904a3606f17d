#pragma once

#include "platform/core/Behaviour.h"

#include <string_view>

namespace Platform {
class IPublishingSdk;
}

namespace Quorvane {

class GameViewModel;

// The screen after a loss. Its operations are bound to the screen's buttons.
class LoseScreenView final : public Platform::Behaviour {
public:
    // The rewarded advertisement that buys a skip of the level.
    static constexpr std::string_view SkipPlacement = "ad_interstitial_lose_screen";

    void Inject(Platform::Injector& in) override;

    // The same level again.
    void StartLevel();
    // The last level of the list, without analytics and without touching the saved progress.
    void StartTestLevel();
    // Shows the rewarded advertisement; only a watched one skips the level. Otherwise the screen
    // stays and the player can retry.
    void SkipLevel();

private:
    GameViewModel* _gameViewModel = nullptr;
    Platform::IPublishingSdk* _sdk = nullptr;
};

} // namespace Quorvane

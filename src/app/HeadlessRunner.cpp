#include "app/HeadlessRunner.h"

#include "app/AutoPlayer.h"
#include "app/GameHost.h"
#include "platform/core/Clock.h"
#include "platform/input/Keyboard.h"

#include <cstdio>
#include <optional>

namespace Quorvane {

int HeadlessRunner::Run() {
    Platform::ManualClock clock;
    GameHost host(_options, clock);
    // The keys' player has a keyboard; after the host, whose engine starts the session with none.
    const AutoPlayer::Hands hands = AutoPlayer::HandsFor(_options.autoplayMode);
    if (_options.autoplay && hands == AutoPlayer::Hands::Keys) {
        Platform::Keyboard::SetPresent(true);
    }
    std::string error;
    if (!host.Start(error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        return 1;
    }
    std::optional<AutoPlayer> player;
    if (_options.autoplay) {
        player.emplace(host.Context(), _options.levels, stdout, hands);
    }
    for (int frame = 0; _options.frames == 0 || frame < _options.frames; ++frame) {
        clock.Advance(_options.frameTime);
        host.Step();
        Platform::Keyboard::NewFrame();
        if (player) {
            if (!player->Frame(error)) {
                std::fprintf(stderr, "quorvane: %s\n", error.c_str());
                return 1;
            }
            if (player->Done()) {
                return 0;
            }
        } else if (_options.frames == 0) {
            std::fprintf(stderr, "quorvane: --headless needs --frames N or --autoplay --levels N\n");
            return 2;
        }
    }
    return 0;
}

} // namespace Quorvane

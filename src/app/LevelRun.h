#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvane {

// One level played once, headless, from its scene (its launcher brings the main scene), by one of
// the automatic players, until it is won or lost.
class LevelRun {
public:
    enum class Player {
        Steering,  // AutoSteer's finger
        Idle,      // never touches the screen
        HumanLike, // AutoSteer's decisions through HumanLikeHands
    };
    // How a run ended: the loss paths tell apart what the fail reason alone does not.
    struct Result {
        bool won = false;
        // "collision" (the truck exploded on an obstacle), "lose collider" (a designer's lose
        // collider, no explosion), "fall", "horde" (the charge: too slow), "timer" (the level's time
        // ran out) or "unknown"; empty for a win.
        std::string loss;
        float time = 0.0f;
        int zombiesSlain = 0;
        int pizzas = 0;
    };

    // A run that has not ended by then never will.
    static constexpr float MaxGameSeconds = 300.0f;

    static const char* PlayerName(Player player);

    // `seed` is the game's seed (bends, the horde's draws) and the human-like hands' seed.
    // None with `error` set when the level cannot be played or does not end.
    static std::optional<Result> Play(const std::string& assetsDir, const std::string& level, Player player,
                                      std::int32_t seed, std::string& error);
};

} // namespace Quorvane

#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Quorvane {

// How big the window opens: as the player left it last time (kept in "window.json" in the data
// folder), or else a portrait 9:16 window as large as fits the display's usable area.
class WindowPlacement {
public:
    static constexpr const char* FileName = "window.json";
    // Smaller windows are not remembered: nothing of the game could be read in them.
    static constexpr int MinWidth = 180;
    static constexpr int MinHeight = 180;
    // Of the usable area's height, so the title bar and the panel stay clear.
    static constexpr float FitShare = 0.9f;

    struct State {
        int Width = 0;
        int Height = 0;
        bool Fullscreen = false;

        template <class V>
        void Fields(V& v) {
            v("Width", Width);
            v("Height", Height);
            v("Fullscreen", Fullscreen);
        }
        bool operator==(const State&) const = default;
    };

    // A portrait 9:16 size inside an area of that size (in points).
    static State FitPortrait(int usableWidth, int usableHeight);
    // The remembered size, shrunk into the usable area (its fullscreen flag kept); the fitted size
    // when nothing usable is remembered.
    static State Choose(const std::optional<State>& remembered, int usableWidth, int usableHeight);

    // The remembered state; none without an error when nothing is remembered yet, none with an
    // error naming the file when it cannot be read or is damaged. Removes what a save killed part
    // way left behind.
    static std::optional<State> Load(const std::filesystem::path& file, std::string& error);
    static bool Save(const std::filesystem::path& file, const State& state, std::string& error);
};

} // namespace Quorvane

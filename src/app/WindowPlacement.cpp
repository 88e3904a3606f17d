/*
 * Works out the size the window opens with and keeps it between runs as a JSON file. At the start
 * Load gives the remembered state, which goes to Choose along with the usable area; without a
 * usable one Choose falls back on FitPortrait. Save writes the state for the next start. A failed
 * load gives no state, so it also leads to the fitted size.
 */
#include "app/WindowPlacement.h"

#include "platform/json/Json.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/sdk/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Quorvane {

// The tighter of the two limits sets the height and the width follows from it: 1920 by 1080 allows
// heights of 3072 and 972, so the window is 546 by 972.
WindowPlacement::State WindowPlacement::FitPortrait(int usableWidth, int usableHeight) {
    const float height = std::min(static_cast<float>(usableHeight) * FitShare,
                                  static_cast<float>(usableWidth) * FitShare * 16.0f / 9.0f);
    State state;
    state.Height = std::max(MinHeight, static_cast<int>(std::floor(height)));
    state.Width = static_cast<int>(std::floor(static_cast<float>(state.Height) * 9.0f / 16.0f));
    return state;
}

WindowPlacement::State WindowPlacement::Choose(const std::optional<State>& remembered, int usableWidth,
                                               int usableHeight) {
    // One side below its minimum discards both, though the fullscreen flag survives.
    if (!remembered || remembered->Width < MinWidth || remembered->Height < MinHeight) {
        State fitted = FitPortrait(usableWidth, usableHeight);
        fitted.Fullscreen = remembered && remembered->Fullscreen;
        return fitted;
    }
    State state = *remembered;
    // A display smaller than last time: the window still fits it.
    state.Width = std::min(state.Width, std::max(MinWidth, usableWidth));
    // The minimum wins over a tiny display. Each side is cut on its own, so the shape may change:
    // 1600 by 1200 on 1280 by 720 becomes 1280 by 720.
    state.Height = std::min(state.Height, std::max(MinHeight, usableHeight));
    return state;
}

std::optional<WindowPlacement::State> WindowPlacement::Load(const std::filesystem::path& file,
                                                            std::string& error) {
    // A save killed part way leaves its temporary beside the file; nothing else would remove it.
    Platform::AtomicFile::RemoveStaleTemporaries(file);
    Platform::ReadFailure failure = Platform::ReadFailure::None;
    std::string readError;
    const std::optional<std::string> text =
        Platform::ReadTextFile(file, readError, &failure, Platform::JsonMaxBytes);
    if (!text) {
        // Having no file yet is the normal first start, so it sets no error.
        if (failure != Platform::ReadFailure::Missing) {
            error = readError;
        }
        return std::nullopt;
    }
    std::string parseError;
    const std::optional<Platform::Json> json = Platform::JsonParse(*text, parseError);
    if (!json || !json->is_object()) {
        error = fmt::format("{}: {}", file.string(), json ? "expected a JSON object" : parseError);
        return std::nullopt;
    }
    State state;
    std::string fieldError;
    if (!Platform::JsonObjectReader(*json).ReadFields(state, fieldError)) {
        error = fmt::format("{}: {}", file.string(), fieldError);
        return std::nullopt;
    }
    return state;
}

bool WindowPlacement::Save(const std::filesystem::path& file, const State& state, std::string& error) {
    return Platform::AtomicFile::Write(file, Platform::JsonSerialize(state, true), error);
}

} // namespace Quorvane

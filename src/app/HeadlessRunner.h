#pragma once

#include "app/CommandLine.h"

#include <string>

namespace Quorvane {

class InputReplay;

// Loads the main scene from the assets folder and steps the game loop at a fixed frame time,
// without a window. The same seed and input give the same run.
class HeadlessRunner {
public:
    // With `replay` the input, the clock and the start come from that recording.
    explicit HeadlessRunner(const CommandLine& options, const InputReplay* replay = nullptr)
        : _options(options), _replay(replay) {}
    // 0 when the run completed; non-zero with a message on standard error when the assets are broken.
    int Run();

private:
    const CommandLine& _options;
    const InputReplay* _replay;
};

} // namespace Quorvane

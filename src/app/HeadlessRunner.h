#pragma once

#include "app/CommandLine.h"

#include <string>

namespace Quorvane {

// Loads the main scene from the assets folder and steps the game loop at a fixed frame time,
// without a window. The same seed and input give the same run.
class HeadlessRunner {
public:
    explicit HeadlessRunner(const CommandLine& options) : _options(options) {}
    // 0 when the run completed; non-zero with a message on standard error when the assets are broken.
    int Run();

private:
    const CommandLine& _options;
};

} // namespace Quorvane

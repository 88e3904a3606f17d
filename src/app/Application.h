#pragma once

namespace Quorvane {

// The command line: window or headless play, and the authoring tools.
class Application {
public:
    static int Main(int argc, char** argv);
};

} // namespace Quorvane

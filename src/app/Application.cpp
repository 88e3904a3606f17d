#include "app/Application.h"

#include <cstdio>

#include <CLI/CLI.hpp>

namespace Quorvane {

int Application::Main(int argc, char** argv) {
    CLI::App app{"Quorvane: a pizza truck, a road and a horde"};
    bool version = false;
    app.add_flag("--version", version, "Print the version and exit");
    CLI11_PARSE(app, argc, argv);
    if (version) {
        std::printf("quorvane %s\n", QUORVANE_VERSION);
        return 0;
    }
    return 0;
}

} // namespace Quorvane

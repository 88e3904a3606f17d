#include "app/HeadlessRunner.h"

#include <cstdio>

#include "app/ComponentTable.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace Quorvane {

int HeadlessRunner::Run() {
    Platform::ManualClock clock;
    Platform::Engine engine(&clock);
    Platform::Random::InitState(_options.seed.value_or(0));
    ComponentTable::RegisterAll(Platform::ComponentRegistry::Global());

    Platform::AssetDatabase assets(_options.ResolveAssetsDir());
    std::string error;
    if (!assets.Install(engine.Scenes(), error)) {
        std::fprintf(stderr, "quorvane: cannot read the assets: %s\n", error.c_str());
        return 1;
    }
    if (assets.BuildList().empty()) {
        std::fprintf(stderr, "quorvane: the build list has no scenes; add the main scene to build.json\n");
        return 1;
    }
    const std::string mainScene = assets.BuildList().front().name;
    if (engine.Scenes().LoadScene(mainScene, Platform::LoadSceneMode::Single, &error) == nullptr) {
        std::fprintf(stderr, "quorvane: cannot load the main scene: %s\n", error.c_str());
        return 1;
    }
    for (int frame = 0; frame < _options.frames; ++frame) {
        clock.Advance(_options.frameTime);
        engine.Step();
    }
    return 0;
}

} // namespace Quorvane

#include "app/BakeCommand.h"

#include "app/ComponentTable.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "road/RoadPathController.h"

#include <cstdio>
#include <fmt/format.h>

namespace Quorvane {

int BakeCommand::Run() {
    ComponentTable::RegisterAll(Platform::ComponentRegistry::Global());
    int failures = 0;
    for (std::size_t i = 0; i < _files.size(); ++i) {
        std::printf("bake [%zu/%zu] %s\n", i + 1, _files.size(), _files[i].c_str());
        std::string error;
        if (!BakeFile(_files[i], error)) {
            std::fprintf(stderr, "quorvane bake: %s\n", error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

bool BakeCommand::BakeFile(const std::string& file, std::string& error) {
    // A world of its own for each file: nothing wakes, nothing of one file leaks into the next.
    Platform::ManualClock clock;
    Platform::Engine engine(&clock);
    Platform::AssetDatabase assets(_assetsDir);
    Platform::Scene& scene = engine.Scenes().CreateScene("Bake");
    {
        Platform::Engine::WakingSuspended suspended;
        if (!assets.BuildScene(Platform::BuildEntry{file, file}, scene, error)) {
            return false;
        }
    }
    std::vector<RoadPathController*> paths;
    for (Platform::GameObject* root : scene.RootObjects()) {
        root->GetComponentsInChildren<RoadPathController>(paths, true);
    }
    if (paths.empty()) {
        error = fmt::format("{}: no RoadPathController to bake", file);
        return false;
    }
    for (RoadPathController* path : paths) {
        std::string problem;
        if (!path->Bake(problem)) {
            error = fmt::format("{}: {}", file, problem);
            return false;
        }
    }
    const std::vector<Platform::GameObject*> roots = scene.RootObjects();
    return assets.SaveObjects(file, roots, error);
}

} // namespace Quorvane

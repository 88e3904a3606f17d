#include "app/BakeCommand.h"

#include "app/ComponentTable.h"
#include "core/SettingsInstaller.h"
#include "finish/FinishRulerView.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/di/ITemplateFactory.h"
#include "road/FinishPositioning.h"
#include "road/LevelController.h"
#include "road/RandomLevelController.h"
#include "road/RoadPathController.h"
#include "truck/TrafficCarController.h"

#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <limits>
#include <map>
#include <unistd.h>

namespace Quorvane {

namespace {

constexpr std::string_view AuthoringFolder = "authoring/";

// Something to put onto a placed chunk: a copy of a template at a pose relative to the chunk.
struct Content {
    int chunk = -1;
    std::string name;
    Platform::Ref<Platform::GameObject> source;
    Platform::Vector3 position{0.0f};
    Platform::Vector3 euler{0.0f};
    Platform::Vector3 scale{1.0f};

    template <class V>
    void Fields(V& v) {
        v("chunk", chunk);
        v("name", name);
        v("template", source);
        v("position", position);
        v("euler", euler);
        v("scale", scale);
    }
};

// The "assembly" member of an authoring file: what the bake does beyond building its objects.
struct Assembly {
    std::string output;
    int seed = 0;
    int level = 0;
    std::vector<Content> contents;

    template <class V>
    void Fields(V& v) {
        v("output", output);
        v("seed", seed);
        v("level", level);
        v("contents", contents);
    }
};

struct AuthoringFile {
    Assembly assembly;

    template <class V>
    void Fields(V& v) {
        v("assembly", assembly);
        v.ReadElsewhere("objects"); // built as a scene by the asset database
    }
};

// A chunk template may list contents of its own (`"contents"` beside its objects, entries as in an
// authoring file without `chunk`): the bake puts them onto every copy of the chunk, so a chunk can
// carry zombies and traffic made from the current object templates.
struct ChunkTemplateFile {
    std::vector<Content> contents;

    template <class V>
    void Fields(V& v) {
        v("contents", contents);
        v.ReadElsewhere("objects");
    }
};

// The running game injects a level's components when it loads the level; the bake only copies, and
// remembers which template each chunk is a copy of.
class CopyingChunkFactory final : public Platform::ITemplateFactory<ChunkView> {
public:
    struct Placed {
        ChunkView* chunk;
        const Platform::GameObject* original;
    };

    using Platform::ITemplateFactory<ChunkView>::Create;
    ChunkView& Create(const Platform::GameObject& original, Platform::Transform* parent) override {
        Platform::GameObject& copy = Platform::Instantiate(original, parent, false);
        ChunkView* chunk = copy.GetComponent<ChunkView>();
        if (chunk == nullptr) {
            // Only when ChunkView is not registered and so not copied.
            Platform::Log::Error(fmt::format("the copy of chunk '{}' has no ChunkView", original.Name()));
            chunk = &copy.AddComponent<ChunkView>();
        }
        _placed.push_back({chunk, &original});
        return *chunk;
    }

    const std::vector<Placed>& PlacedChunks() const { return _placed; }

private:
    std::vector<Placed> _placed;
};

// The log while a file is baked: warnings are passed on as notes; errors are kept and fail the file
// (the chunk assembly reports through the log alone; other steps also return what they logged).
class ErrorCollector {
public:
    explicit ErrorCollector(std::string file) : _file(std::move(file)) {
        _previous = Platform::Log::SetSink(
            [this](Platform::LogLevel level, std::string_view message, const Platform::Object*) {
                if (level == Platform::LogLevel::Error) {
                    _errors.emplace_back(message);
                } else if (level == Platform::LogLevel::Warning) {
                    // Loaders' warnings already start with the file they are about.
                    const bool named = message.starts_with(_file + ":");
                    std::fprintf(stderr, "quorvane bake: note: %s%s%.*s\n", named ? "" : _file.c_str(),
                                 named ? "" : ": ", static_cast<int>(message.size()), message.data());
                }
            });
    }
    ~ErrorCollector() { Platform::Log::SetSink(std::move(_previous)); }
    ErrorCollector(const ErrorCollector&) = delete;
    ErrorCollector& operator=(const ErrorCollector&) = delete;

    // Errors logged since the last call.
    bool Failed(std::string& error) {
        if (_errors.empty()) {
            return false;
        }
        error = fmt::format("{}: {}", _file, fmt::join(_errors, "; "));
        _errors.clear();
        return true;
    }

private:
    std::string _file;
    std::vector<std::string> _errors;
    Platform::Log::Sink _previous;
};

template <class T>
std::vector<T*> FindAll(const Platform::Scene& scene) {
    std::vector<T*> found;
    for (const Platform::GameObject* root : scene.RootObjects()) {
        root->GetComponentsInChildren<T>(found, true);
    }
    return found;
}

// The sample of a baked path nearest to a point, after the start sample.
int NearestSample(const RoadPathController& path, const Platform::Vector3& point) {
    int best = path.StartPoint() + 1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = path.StartPoint() + 1; i < path.Count(); ++i) {
        const float distance = Platform::Math::Distance(path.Points()[static_cast<std::size_t>(i)], point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Samples every road path again, derives a missing endpoint from the finish, puts every finish
// on its path's end.
bool BakePaths(const std::string& file, Platform::Scene& scene, std::string& error) {
    const std::vector<RoadPathController*> paths = FindAll<RoadPathController>(scene);
    if (paths.empty()) {
        error = fmt::format("{}: no RoadPathController to bake", file);
        return false;
    }
    std::vector<FinishPositioning*> finishes = FindAll<FinishPositioning>(scene);
    for (FinishPositioning* finish : finishes) {
        if (finish->PathController() == nullptr) {
            finish->SetPathController(paths.front());
        }
    }
    for (RoadPathController* path : paths) {
        std::string problem;
        if (!path->Bake(problem)) {
            error = fmt::format("{}: {}", file, problem);
            return false;
        }
        if (path->Endpoint() <= 0) {
            // No endpoint given: the finish chunk's finish line says where the finish is.
            const FinishPositioning* finish = nullptr;
            for (const FinishPositioning* candidate : finishes) {
                if (candidate->PathController() == path) {
                    finish = candidate;
                    break;
                }
            }
            if (finish == nullptr) {
                error =
                    fmt::format("{}: RoadPathController on '{}' has no _endpoint and no FinishPositioning "
                                "on the road says where the finish is",
                                file, path->Name());
                return false;
            }
            path->SetEndpoint(NearestSample(*path, finish->GetTransform().Position()));
        }
        if (path->StartPoint() < 0 || path->StartPoint() >= path->Endpoint() ||
            path->Endpoint() >= path->Count()) {
            error = fmt::format(
                "{}: RoadPathController on '{}': _startPoint {} and _endpoint {} must satisfy "
                "0 <= _startPoint < _endpoint < {} (the samples of a {:.1f} long road at _step {})",
                file, path->Name(), path->StartPoint(), path->Endpoint(), path->Count(), path->Distance(),
                path->Step());
            return false;
        }
    }
    for (FinishPositioning* finish : finishes) {
        finish->Place();
    }
    return true;
}

// Lays every finish ruler's sectors out from its data.
bool LayOutRulers(const std::string& file, Platform::Scene& scene, std::string& error) {
    for (FinishRulerView* ruler : FindAll<FinishRulerView>(scene)) {
        std::string problem;
        if (!ruler->Layout(problem)) {
            error = fmt::format("{}: {}", file, problem);
            return false;
        }
    }
    return true;
}

// A copy of a content's template under a chunk, at the content's pose.
void PlaceContent(const Content& content, ChunkView& chunk) {
    Platform::GameObject& copy = Platform::Instantiate(*content.source, &chunk.GetTransform(), false);
    if (!content.name.empty()) {
        copy.SetName(content.name);
    }
    Platform::Transform& transform = copy.GetTransform();
    const Platform::Vector3 scale = transform.LocalScale();
    transform.SetLocalPosition(content.position);
    transform.SetLocalRotation(Platform::Math::Euler(content.euler) * transform.LocalRotation());
    transform.SetLocalScale(
        Platform::Vector3(scale.x * content.scale.x, scale.y * content.scale.y, scale.z * content.scale.z));
}

bool MissingTemplate(const std::string& where, const Content& content, std::string& error) {
    if (content.source) {
        return false;
    }
    error = fmt::format("{}/template: missing; name a template, {{\"asset\": \"templates/...\"}}", where);
    return true;
}

bool PlaceContents(const std::string& file, const LevelController& level,
                   const std::vector<Content>& contents, std::string& error) {
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const Content& content = contents[i];
        const std::string where = fmt::format("{}: /assembly/contents/{}", file, i);
        ChunkView* chunk = level.GetChunk(content.chunk);
        if (chunk == nullptr) {
            error =
                fmt::format("{}/chunk: there is no chunk {}; the level has slots 0 (start) to {} (finish)",
                            where, content.chunk, static_cast<int>(level.SlotCount()) - 1);
            return false;
        }
        if (MissingTemplate(where, content, error)) {
            return false;
        }
        PlaceContent(content, *chunk);
    }
    return true;
}

// Puts each placed chunk's own contents onto it, read once per chunk template.
bool PlaceChunkContents(const std::string& file, Platform::AssetDatabase& assets,
                        const std::vector<CopyingChunkFactory::Placed>& placed, std::string& error) {
    std::map<std::string, ChunkTemplateFile, std::less<>> loaded;
    for (const CopyingChunkFactory::Placed& chunk : placed) {
        const std::string path(assets.TemplatePath(*chunk.original));
        if (path.empty()) {
            continue; // not a template file: nothing beside its objects
        }
        auto found = loaded.find(path);
        if (found == loaded.end()) {
            ChunkTemplateFile record;
            std::string problem;
            if (!assets.LoadRecord(path, record, problem)) {
                error = fmt::format("{}: chunk '{}': {}", file, chunk.original->Name(), problem);
                return false;
            }
            found = loaded.emplace(path, std::move(record)).first;
        }
        const std::vector<Content>& contents = found->second.contents;
        for (std::size_t i = 0; i < contents.size(); ++i) {
            if (MissingTemplate(fmt::format("{}: {}: /contents/{}", file, path, i), contents[i], error)) {
                return false;
            }
            PlaceContent(contents[i], *chunk.chunk);
        }
    }
    return true;
}

// Stands every traffic car on its lane of the road path, placed the way the game will drive it: its
// start position and place across the road are read from where the contents put it (`fromPosition`,
// a fresh assembly) or kept from an earlier bake.
bool PlaceTraffic(const std::string& file, Platform::AssetDatabase& assets, const Platform::Scene& scene,
                  bool fromPosition, std::string& error) {
    const std::vector<TrafficCarController*> cars = FindAll<TrafficCarController>(scene);
    if (cars.empty()) {
        return true;
    }
    // The road and truck widths say how far across the road a car's lane position reaches.
    SettingsInstaller settings;
    std::string problem;
    if (!assets.LoadRecord("settings.json", settings, problem)) {
        error = fmt::format("{}: the traffic cars need the road width from settings.json: {}", file, problem);
        return false;
    }
    const float across = settings.RoadSettings().RoadWidth() - settings.TruckSettings().TruckWidth();
    RoadPathController* path = FindAll<RoadPathController>(scene).front();
    for (TrafficCarController* car : cars) {
        if (car->PathController() == nullptr) {
            car->SetPathController(path);
        }
        // A baked car keeps the place it was given: read back off a sloping path, its pose gives
        // a slightly different place each time, and baking the scene again must change nothing.
        if (fromPosition) {
            car->TakePlaceFromPosition(across);
        }
        car->PlaceOnPath(across);
    }
    return true;
}

} // namespace

bool BakeCommand::IsAuthoringFile(std::string_view file) {
    return file.starts_with(AuthoringFolder);
}

namespace {
// A world of its own for each file: nothing wakes, nothing of one file leaks into the next.
struct BakeWorld {
    explicit BakeWorld(const std::string& assetsDir)
        : assets(assetsDir), scene(engine.Scenes().CreateScene("Bake")) {}

    Platform::ManualClock clock;
    Platform::Engine engine{&clock};
    Platform::AssetDatabase assets;
    Platform::Scene& scene;
    Platform::Engine::WakingSuspended suspended;
};
} // namespace

std::string BakeCommand::ProgressBar(std::size_t done, std::size_t total, std::string_view file) {
    constexpr std::size_t Width = 24;
    const std::size_t filled = total == 0 ? Width : done * Width / total;
    return fmt::format("bake [{}{}] {}/{} {}", std::string(filled, '#'), std::string(Width - filled, '.'),
                       done, total, file);
}

int BakeCommand::Run() {
    ComponentTable::RegisterAll(Platform::ComponentRegistry::Global());
    // A terminal gets one line that fills as the files go; a log gets a line per file.
    _terminal = ::isatty(::fileno(stdout)) != 0;
    int failures = 0;
    for (std::size_t i = 0; i < _files.size(); ++i) {
        if (_terminal) {
            std::printf("\r\033[K%s", ProgressBar(i, _files.size(), _files[i]).c_str());
        } else {
            std::printf("bake [%zu/%zu] %s\n", i + 1, _files.size(), _files[i].c_str());
        }
        std::fflush(stdout);
        std::string error;
        const bool ok =
            IsAuthoringFile(_files[i]) ? AssembleFile(_files[i], error) : BakeFile(_files[i], error);
        if (!ok) {
            if (_terminal) {
                std::printf("\r\033[K");
                std::fflush(stdout);
            }
            std::fprintf(stderr, "quorvane bake: %s\n", error.c_str());
            ++failures;
        }
    }
    if (_terminal) {
        std::printf("\r\033[K%s\nbaked %zu of %zu files\n",
                    ProgressBar(_files.size(), _files.size(), "").c_str(),
                    _files.size() - static_cast<std::size_t>(failures), _files.size());
    }
    return failures == 0 ? 0 : 1;
}

bool BakeCommand::BakeFile(const std::string& file, std::string& error) {
    ErrorCollector log(file);
    BakeWorld world(_assetsDir);
    Platform::AssetDatabase& assets = world.assets;
    Platform::Scene& scene = world.scene;
    if (!assets.BuildScene(Platform::BuildEntry{file, file}, scene, error)) {
        return false;
    }
    if (!BakePaths(file, scene, error) || !LayOutRulers(file, scene, error) ||
        !PlaceTraffic(file, assets, scene, false, error) || log.Failed(error)) {
        return false;
    }
    const std::vector<Platform::GameObject*> roots = scene.RootObjects();
    return assets.SaveObjects(file, roots, error);
}

bool BakeCommand::AssembleFile(const std::string& file, std::string& error) {
    ErrorCollector log(file);
    BakeWorld world(_assetsDir);
    Platform::AssetDatabase& assets = world.assets;
    Platform::Scene& scene = world.scene;
    if (!assets.BuildScene(Platform::BuildEntry{file, file}, scene, error)) {
        return false;
    }
    AuthoringFile authoring;
    if (!assets.LoadRecord(file, authoring, error)) {
        return false;
    }
    std::string output = authoring.assembly.output;
    if (output.empty()) {
        output = "scenes/" + std::filesystem::path(file).filename().string();
    }
    if (IsAuthoringFile(output)) {
        error = fmt::format("{}: /assembly/output: '{}' is an authoring file; the level goes elsewhere "
                            "(scenes/...)",
                            file, output);
        return false;
    }

    const std::vector<LevelController*> levels = FindAll<LevelController>(scene);
    if (levels.size() != 1) {
        error =
            fmt::format("{}: an authoring file holds exactly one LevelController or RandomLevelController "
                        "to assemble, this one has {}",
                        file, levels.size());
        return false;
    }
    LevelController& level = *levels.front();
    if (level.SlotCount() != 0) {
        error = fmt::format("{}: the LevelController on '{}' lists placed _parts already; an authoring file "
                            "leaves them out",
                            file, level.Name());
        return false;
    }
    CopyingChunkFactory factory;
    level.SetFactory(&factory);
    if (auto* seeded = dynamic_cast<RandomLevelController*>(&level)) {
        seeded->Init(authoring.assembly.seed, authoring.assembly.level);
    }
    level.Spawn();
    level.SetFactory(nullptr);
    if (log.Failed(error)) {
        return false;
    }
    if (!PlaceChunkContents(file, assets, factory.PlacedChunks(), error) ||
        !PlaceContents(file, level, authoring.assembly.contents, error)) {
        return false;
    }
    for (RoadPathController* path : FindAll<RoadPathController>(scene)) {
        if (path->Road() == nullptr) {
            path->SetRoad(&level.GetGameObject());
        }
    }
    if (!BakePaths(file, scene, error) || !LayOutRulers(file, scene, error) ||
        !PlaceTraffic(file, assets, scene, true, error) || log.Failed(error)) {
        return false;
    }
    const std::vector<Platform::GameObject*> roots = scene.RootObjects();
    if (!assets.SaveObjects(output, roots, error)) {
        return false;
    }
    if (!_terminal) {
        std::printf("  wrote %s: %zu chunks\n", output.c_str(), level.SlotCount());
    }
    return true;
}

} // namespace Quorvane

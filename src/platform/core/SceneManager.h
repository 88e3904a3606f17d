#pragma once

#include "platform/core/AsyncOperation.h"
#include "platform/core/Event.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

struct BuildEntry {
    std::string name; // the name game code loads it by
    std::string path; // the file under the assets folder
};

// Builds a scene's objects from its file. The build runs with waking suspended
// (Engine::WakingSuspended) into a scene that is not loaded yet; the scene manager wakes the
// objects once the build succeeded.
class ISceneBuilder {
public:
    virtual ~ISceneBuilder() = default;
    // On failure returns false with an error naming the file, the JSON path and the problem;
    // whatever was built is destroyed by the caller.
    virtual bool BuildScene(const BuildEntry& entry, Scene& scene, std::string& error) = 0;
};

// The build list, the loaded scenes in load order, the active scene, and asynchronous loading.
// A scene is only ever loaded by a name in the build list: a name never becomes a file path.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    void SetBuildList(std::vector<BuildEntry> entries);
    const std::vector<BuildEntry>& BuildList() const { return _buildList; }
    // -1 when the name is not in the build list.
    int GetBuildIndex(std::string_view name) const;
    void SetBuilder(ISceneBuilder* builder) { _builder = builder; }
    ISceneBuilder* Builder() const { return _builder; }

    // Queues a load; it completes on a later frame. A name not in the build list gives an
    // operation that has already failed, with an error that says so.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Loads at once (used at start-up and by tools). Null on failure, with `error` saying why. A
    // single-mode load is refused while it would unload what a running hook stands on (from an
    // Awake or OnEnable of a scene still waking, or while an object of a loaded scene is being
    // destroyed): hooks use LoadSceneAsync.
    Scene* LoadScene(std::string_view name, LoadSceneMode mode, std::string& error);

    std::size_t SceneCount() const { return _loaded.size(); }
    Scene& GetSceneAt(std::size_t index) const { return *_loaded[index]; }
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetActiveScene() const { return _active; }
    bool SetActiveScene(Scene& scene);
    // The hidden scene of objects that survive scene loads.
    Scene& DontDestroyOnLoadScene() { return *_dontDestroyOnLoad; }
    void DontDestroyOnLoad(GameObject& object);
    void MoveGameObjectToScene(GameObject& object, Scene& scene);
    // Creates an empty loaded scene that is not in the build list (tests, tools).
    Scene& CreateScene(std::string name);
    bool HasPendingOperations() const { return !_pending.empty(); }

    Event<Scene&> SceneLoaded;
    Event<Scene&> SceneUnloaded;

    // Called by the engine once per frame: completes the oldest pending operation.
    void ProcessPending();
    // Destroys every scene (engine shutdown).
    void Shutdown();

private:
    struct Pending {
        enum class Kind { Load, Unload } kind;
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Additive;
        Scene* scene = nullptr; // for unloads
        std::shared_ptr<AsyncOperation> operation;
    };

    Scene* LoadNow(int buildIndex, LoadSceneMode mode, std::string& error);
    void UnloadNow(Scene& scene);
    void DestroyRoots(Scene& scene);
    std::unique_ptr<Scene> Detach(Scene& scene);
    static std::shared_ptr<AsyncOperation> Failed(std::string error);

    std::vector<BuildEntry> _buildList;
    ISceneBuilder* _builder = nullptr;
    std::vector<std::unique_ptr<Scene>> _owned;
    std::vector<Scene*> _loaded;
    Scene* _active = nullptr;
    Scene* _dontDestroyOnLoad = nullptr;
    Scene* _waking = nullptr; // the scene whose load is waking its objects
    std::deque<Pending> _pending;
};

} // namespace Platform

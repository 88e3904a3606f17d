/*
 * Loads, unloads and creates scenes and moves root objects between them. The async calls check a
 * request at once and queue it, and ProcessPending carries out one request per call; LoadScene
 * does its work before it returns. Both ways of loading meet in LoadNow, which builds the new
 * scene before it unloads the old ones. _owned keeps Scene objects alive, while _loaded lists
 * those that lookups and single-mode loads see.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Check.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <fmt/format.h>

namespace Platform {

namespace {
// An object of the tree whose destroy is under way (its hook is running further up the stack).
const GameObject* Dying(const GameObject& object) {
    if (object.IsDestroying()) {
        return &object;
    }
    // The whole tree is searched, because a hook on a deep child may have asked for the load while
    // the root itself is not being destroyed.
    for (const Transform* child : object.GetTransform().Children()) {
        if (const GameObject* found = Dying(child->GetGameObject())) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

SceneManager::SceneManager() {
    // This scene goes into _owned but not into _loaded. That is why a single-mode load leaves it
    // alone and neither GetSceneByName nor UnloadSceneAsync can reach it.
    _owned.push_back(std::make_unique<Scene>("DontDestroyOnLoad", "", -1));
    _dontDestroyOnLoad = _owned.back().get();
    _dontDestroyOnLoad->_loaded = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<BuildEntry> entries) {
    _buildList = std::move(entries);
}

// Returns the first entry with exactly this name, or -1; a later duplicate can be loaded only by
// its index.
int SceneManager::GetBuildIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _buildList.size(); ++i) {
        if (_buildList[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Callers get an operation that is already complete and carries the error, not a null pointer, so
// they can treat success and failure alike.
std::shared_ptr<AsyncOperation> SceneManager::Failed(std::string error) {
    Log::Error(error);
    auto operation = std::make_shared<AsyncOperation>();
    operation->Complete(std::move(error));
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const int index = GetBuildIndex(name);
    if (index < 0) {
        return Failed(fmt::format(
            "Scene '{}' is not in the build list (assets/build.json); add it there to load it", name));
    }
    return LoadSceneAsync(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= _buildList.size()) {
        return Failed(fmt::format("Build index {} is outside the build list of {} scenes", buildIndex,
                                  _buildList.size()));
    }
    auto operation = std::make_shared<AsyncOperation>();
    _pending.push_back(Pending{Pending::Kind::Load, buildIndex, mode, nullptr, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    if (std::find(_loaded.begin(), _loaded.end(), &scene) == _loaded.end()) {
        return Failed(fmt::format("Scene '{}' is not loaded and cannot be unloaded", scene.Name()));
    }
    auto operation = std::make_shared<AsyncOperation>();
    operation->SetScene(&scene);
    // The scene may be freed before its turn comes, so ProcessPending looks this pointer up in
    // _loaded before it follows it.
    _pending.push_back(
        Pending{Pending::Kind::Unload, scene.BuildIndex(), LoadSceneMode::Additive, &scene, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (scene == nullptr) {
        return Failed(fmt::format("Scene '{}' is not loaded and cannot be unloaded", name));
    }
    return UnloadSceneAsync(*scene);
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode, std::string& error) {
    const int index = GetBuildIndex(name);
    if (index < 0) {
        error = fmt::format(
            "Scene '{}' is not in the build list (assets/build.json); add it there to load it", name);
        return nullptr;
    }
    return LoadNow(index, mode, error);
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (Scene* scene : _loaded) {
        if (scene->Name() == name) {
            return scene;
        }
    }
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    // The DontDestroyOnLoad scene has its loaded flag set, so it needs a test of its own.
    if (!scene.IsLoaded() || &scene == _dontDestroyOnLoad) {
        return false;
    }
    _active = &scene;
    return true;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.GetTransform().Parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects", &object);
        return;
    }
    MoveGameObjectToScene(object, *_dontDestroyOnLoad);
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    if (object.GetTransform().Parent() != nullptr) {
        Log::Warning("Only root objects can move to another scene", &object);
        return;
    }
    // Without this early return, an object already in the scene would lose its place and go to the
    // end of the roots.
    if (object.GetScene() == &scene) {
        return;
    }
    if (Scene* old = object.GetScene()) {
        // The old scene has to be left first: after SetSceneRecursive the object no longer tells
        // which list it was in.
        old->RemoveRoot(object);
    }
    object.SetSceneRecursive(scene);
    scene.AddRoot(object, scene.RootCount());
}

// The scene counts as loaded at once, without the builder or a SceneLoaded event. It does not
// become active; SetActiveScene does that.
Scene& SceneManager::CreateScene(std::string name) {
    _owned.push_back(std::make_unique<Scene>(std::move(name), "", -1));
    Scene& scene = *_owned.back();
    scene._loaded = true;
    _loaded.push_back(&scene);
    return scene;
}

void SceneManager::ProcessPending() {
    if (_pending.empty()) {
        return;
    }
    // The request is taken off the queue before it runs, because hooks and event handlers may
    // queue more requests meanwhile. Those wait for later calls.
    Pending next = std::move(_pending.front());
    _pending.pop_front();
    if (next.kind == Pending::Kind::Load) {
        std::string error;
        Scene* scene = LoadNow(next.buildIndex, next.mode, error);
        if (scene == nullptr) {
            Log::Error(error);
        }
        // After a failed load the scene is null and the error text says why.
        next.operation->SetScene(scene);
        next.operation->Complete(std::move(error));
    } else {
        // The scene may have gone since the request (a single-mode load, an earlier unload).
        if (std::find(_loaded.begin(), _loaded.end(), next.scene) != _loaded.end()) {
            UnloadNow(*next.scene);
            next.operation->Complete();
        } else {
            next.operation->Complete("The scene was already unloaded");
        }
    }
}

// Returns the new scene, or null with the reason in error. Everything that can refuse the load
// comes before the first unload, so a failed load leaves the current scenes in place.
Scene* SceneManager::LoadNow(int buildIndex, LoadSceneMode mode, std::string& error) {
    if (_builder == nullptr) {
        error = "No scene builder is installed: the asset database was not set up";
        return nullptr;
    }
    const BuildEntry& entry = _buildList[static_cast<std::size_t>(buildIndex)];
    if (mode == LoadSceneMode::Single && _waking != nullptr) {
        // Unloading would free the scene whose load is still under way further up the stack.
        error =
            fmt::format("Scene '{}' cannot replace the loaded scenes while scene '{}' is waking (the load "
                        "came from an Awake, an OnEnable or a SceneLoaded handler); use LoadSceneAsync",
                        entry.name, _waking->Name());
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // Unloading would free the object whose OnDisable or OnDestroy asked for this load.
        for (const Scene* loaded : _loaded) {
            for (const GameObject* root : loaded->_roots) {
                if (const GameObject* dying = Dying(*root)) {
                    error =
                        fmt::format("Scene '{}' cannot replace scene '{}' now: '{}' in it is being destroyed "
                                    "(the load came from its hooks); use LoadSceneAsync",
                                    entry.name, loaded->Name(), dying->Name());
                    return nullptr;
                }
            }
        }
    }
    // Until the build succeeds only this local owns the scene, so a failed load frees it on
    // return.
    auto owned = std::make_unique<Scene>(entry.name, entry.path, buildIndex);
    Scene& scene = *owned;
    bool built = false;
    {
        Engine::WakingSuspended suspended;
        built = _builder->BuildScene(entry, scene, error);
        if (!built) {
            Engine& engine = Engine::Current();
            // A failed build can leave some roots behind. They have to go before the scene they
            // belong to, and the loop counts on DestroyImmediate to take each one out of _roots.
            while (!scene._roots.empty()) {
                engine.DestroyImmediate(*scene._roots.back());
            }
        }
    }
    if (!built) {
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // The list is read afresh each time round, since UnloadNow shortens it and the hooks it
        // runs may change it too.
        while (!_loaded.empty()) {
            UnloadNow(*_loaded.back());
        }
    }
    // Moving the pointer does not move the Scene, so the reference above stays valid.
    _owned.push_back(std::move(owned));
    scene._loaded = true;
    _loaded.push_back(&scene);
    // An additive load becomes active only when no scene is. This is settled before the roots
    // wake, so their Awake already sees the right active scene.
    if (mode == LoadSceneMode::Single || _active == nullptr) {
        _active = &scene;
    }
    Engine& engine = Engine::Current();
    // Wake the roots as they stand; objects created by Awake join the scene on their own. Handles:
    // an Awake may destroy a later root.
    std::vector<ObjectHandle> roots;
    roots.reserve(scene._roots.size());
    for (const GameObject* root : scene._roots) {
        roots.push_back(root->Handle());
    }
    // Loads can nest. If an Awake in scene A loads B additively, _waking goes from A to B and back
    // to A, so a single-mode load later in that Awake is still refused.
    Scene* const outer = _waking;
    _waking = &scene;
    for (const ObjectHandle handle : roots) {
        if (auto* root = static_cast<GameObject*>(Object::Resolve(handle))) {
            engine.Wake(*root);
        }
    }
    // Raised while _waking is still set, so a handler cannot replace the scene with a single-mode
    // load in the middle of the event.
    SceneLoaded.Raise(scene);
    _waking = outer;
    return &scene;
}

// The order matters. Hooks of the dying roots still find the scene loaded, handlers of
// SceneUnloaded find it out of the list but still alive, and the Scene is freed on return, after
// the last handler.
void SceneManager::UnloadNow(Scene& scene) {
    DestroyRoots(scene);
    std::erase(_loaded, &scene);
    scene._loaded = false;
    if (_active == &scene) {
        // The scene loaded longest takes over. In a single-mode load nothing is left at the end,
        // and LoadNow then sets the new scene.
        _active = _loaded.empty() ? nullptr : _loaded.front();
    }
    SceneUnloaded.Raise(scene);
    std::unique_ptr<Scene> doomed = Detach(scene);
}

// Hands ownership to the caller, who frees the scene by dropping the result; null when the manager
// does not own it.
std::unique_ptr<Scene> SceneManager::Detach(Scene& scene) {
    for (auto it = _owned.begin(); it != _owned.end(); ++it) {
        if (it->get() == &scene) {
            std::unique_ptr<Scene> result = std::move(*it);
            _owned.erase(it);
            return result;
        }
    }
    return nullptr;
}

// Queued requests are dropped first, then the loaded scenes go from last to first. The
// DontDestroyOnLoad objects go last, so they outlive the scenes that may use them. Their Scene
// stays in _owned until the manager is destroyed.
void SceneManager::Shutdown() {
    _pending.clear();
    while (!_loaded.empty()) {
        UnloadNow(*_loaded.back());
    }
    DestroyRoots(*_dontDestroyOnLoad);
    _active = nullptr;
}

void SceneManager::DestroyRoots(Scene& scene) {
    // OnDestroy hooks may add roots to the scene: they go too. The roots are taken out in one batch,
    // first to last: taking them off the front of the list one by one would shift the whole list
    // each time, and a level of 100,000 roots would take minutes to unload.
    Engine& engine = Engine::Current();
    // Handles, not pointers: one root's hook may destroy another root in the batch, and its handle
    // then resolves to null.
    std::vector<ObjectHandle> batch;
    while (!scene._roots.empty()) {
        batch.clear();
        for (GameObject* root : scene._roots) {
            batch.push_back(root->Handle());
        }
        // Emptied before any hook runs, so whatever is in the list afterwards was added by hooks
        // and makes up the next pass. With three roots, one of which adds a fourth while dying,
        // the passes handle three and then one.
        scene._roots.clear();
        for (const ObjectHandle handle : batch) {
            auto* root = dynamic_cast<GameObject*>(Object::Resolve(handle));
            // A hook may have destroyed it already, or moved it under another object or scene.
            if (root == nullptr || root->GetScene() != &scene || root->GetTransform().Parent() != nullptr) {
                continue;
            }
            engine.DestroyImmediate(*root);
            // A root that survived would keep pointing at a scene about to be freed.
            PLATFORM_CHECK(Object::Resolve(handle) == nullptr,
                           "a scene was unloaded while one of its objects was being destroyed");
        }
    }
}

} // namespace Platform

/*
 * Describes a scene as a name, a path, a build index and an ordered list of root objects. Reading
 * is public, while changes to the roots and the loaded flag are left to the friend classes.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace Platform {

class GameObject;

// A loaded set of root objects. Scenes are owned by the SceneManager; hold them with Ref<Scene>.
class Scene final : public Object {
public:
    Scene(std::string name, std::string path, int buildIndex);
    ~Scene() override;

    const std::string& Name() const override { return _name; }
    const std::string& Path() const { return _path; }
    int BuildIndex() const { return _buildIndex; }
    bool IsLoaded() const { return _loaded; }
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    std::size_t RootCount() const { return _roots.size(); }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;

    void AddRoot(GameObject& object, std::size_t index);
    void RemoveRoot(GameObject& object);
    std::size_t RootIndex(const GameObject& object) const;

    std::string _name;
    std::string _path;
    // -1 for scenes made at run time, which have no build list entry.
    int _buildIndex;
    bool _loaded = false;
    // Plain pointers: destroying the Scene does not destroy its roots.
    std::vector<GameObject*> _roots;
};

} // namespace Platform

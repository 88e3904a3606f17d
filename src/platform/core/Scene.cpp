/*
 * Keeps the ordered list of a scene's root objects; it only edits the list and leaves the objects
 * themselves alone.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace Platform {

Scene::Scene(std::string name, std::string path, int buildIndex)
    : _name(std::move(name)), _path(std::move(path)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

void Scene::AddRoot(GameObject& object, std::size_t index) {
    // An index past the end appends.
    index = std::min(index, _roots.size());
    _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(index), &object);
}

void Scene::RemoveRoot(GameObject& object) { std::erase(_roots, &object); }

// Returns RootCount() when the object is not a root here.
std::size_t Scene::RootIndex(const GameObject& object) const {
    auto it = std::find(_roots.begin(), _roots.end(), &object);
    return static_cast<std::size_t>(it - _roots.begin());
}

} // namespace Platform

/*
 * Answers a component's transform, name and tag queries from its game object, so the component
 * must already be attached to one.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace Platform {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
const std::string& Component::Name() const { return _gameObject->Name(); }
bool Component::CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

} // namespace Platform

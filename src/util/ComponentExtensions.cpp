/*
 * Holds the helpers that need no template, which keeps the engine, log and fmt includes out of the
 * header.
 */
#include "util/ComponentExtensions.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace Quorvane {

void ComponentExtensions::DestroyGameObject(Platform::Component& component) {
    Platform::Destroy(component.GetGameObject());
}

void ComponentExtensions::WarnMissing(const Platform::Component& owner, std::string_view typeName) {
    // For type "Animator" and owner "Truck" the text reads "No Animator find on Truck".
    Platform::Log::Warning(fmt::format("No {0} find on {1}", typeName, owner.Name()), &owner.GetGameObject());
}

} // namespace Quorvane

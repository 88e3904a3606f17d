/*
 * Puts the skin's materials for the tag on the mesh renderer beside it whenever the base class
 * calls Dress: once at the start, then after a skin change.
 */
#include "skins/MaterialTagAdder.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

namespace Quorvane::Controllers {

// The lookup is repeated until it finds a renderer, which the Ref then keeps.
Platform::MeshRenderer* MaterialTagAdder::Renderer() {
    if (!_renderer) {
        _renderer = GetGameObject().GetComponent<Platform::MeshRenderer>();
    }
    return _renderer.Get();
}

void MaterialTagAdder::Dress(const Services::GameSkinsService::Settings::SkinData& skin) {
    Platform::MeshRenderer* renderer = Renderer();
    if (renderer == nullptr) {
        return;
    }
    if (renderer->MaterialCount() == 1) {
        renderer->SetSharedMaterial(skin.GetMaterial(Tag(), 0));
        return;
    }
    // A renderer with no slots also comes here and is handed an empty array.
    std::vector<Platform::Material*> materials(static_cast<std::size_t>(renderer->MaterialCount()));
    for (std::size_t i = 0; i < materials.size(); ++i) {
        materials[i] = skin.GetMaterial(Tag(), static_cast<int>(i));
    }
    renderer->SetSharedMaterials(materials);
}

} // namespace Quorvane::Controllers

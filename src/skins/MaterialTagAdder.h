#pragma once

#include "platform/core/Ref.h"
#include "skins/SkinTagComponent.h"

namespace Platform {
class MeshRenderer;
}

namespace Quorvane::Controllers {

// Dresses the renderer on its object in the skin's materials for the tag: one slot gets the tag's
// first material; more slots get a new array, slot i the tag's material i (none past the second).
class MaterialTagAdder final : public SkinTagComponent {
protected:
    void Dress(const Services::GameSkinsService::Settings::SkinData& skin) override;

private:
    Platform::MeshRenderer* Renderer();

    Platform::Ref<Platform::MeshRenderer> _renderer;
};

} // namespace Quorvane::Controllers

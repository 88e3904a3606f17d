#pragma once

#include "platform/core/Ref.h"
#include "skins/SkinTagComponent.h"

namespace Platform {
class Image;
}

namespace Quorvane::Controllers {

// Shows the skin's sprite for the tag on the image of its object; a skin without the tag shows the
// plain rectangle.
class SpriteTagAdder final : public SkinTagComponent {
protected:
    void Dress(const Services::GameSkinsService::Settings::SkinData& skin) override;

private:
    Platform::Image* Renderer();

    Platform::Ref<Platform::Image> _renderer;
};

} // namespace Quorvane::Controllers

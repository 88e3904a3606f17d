/*
 * Puts the skin's sprite for the tag on the image beside it whenever the base class calls Dress.
 */
#include "skins/SpriteTagAdder.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace Quorvane::Controllers {

Platform::Image* SpriteTagAdder::Renderer() {
    if (!_renderer) {
        _renderer = GetGameObject().GetComponent<Platform::Image>();
    }
    return _renderer.Get();
}

void SpriteTagAdder::Dress(const Services::GameSkinsService::Settings::SkinData& skin) {
    if (Platform::Image* image = Renderer()) {
        const std::string* sprite = skin.GetSprite(Tag());
        // Set even without an entry, so the previous skin's sprite does not linger.
        image->SetSprite(sprite != nullptr ? *sprite : std::string_view());
    }
}

} // namespace Quorvane::Controllers

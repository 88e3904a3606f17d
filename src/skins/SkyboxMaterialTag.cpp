/*
 * Keeps the view's skybox on the current skin's material for one tag. Injection subscribes to
 * later changes, Start applies the skin already chosen, and both go through SkinChanged.
 */
#include "skins/SkyboxMaterialTag.h"

#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/render/RenderSettings.h"

namespace Quorvane::Controllers {

void SkyboxMaterialTag::Fields(Platform::FieldVisitor& v) {
    v("_materialTag", _materialTag);
}

// Without a service `_service` stays null, and the skybox remains as it was.
void SkyboxMaterialTag::Inject(Platform::Injector& in) {
    if (auto* service = in.GetContainer().TryResolve<Services::GameSkinsService>()) {
        Inject(service);
    }
}

void SkyboxMaterialTag::Inject(Services::GameSkinsService* service) {
    // Set before subscribing, since the handler does nothing while `_service` is null.
    _service = service;
    // Held as a member all the same: a test world may destroy the tag before the service.
    _subscription = _service->SkinChanged.Subscribe(
        [this](const Services::GameSkinsService::Settings::SkinData* skin) { SkinChanged(skin); });
}

void SkyboxMaterialTag::Start() {
    if (_service != nullptr) {
        SkinChanged(_service->Skin());
    }
}

void SkyboxMaterialTag::SkinChanged(const Services::GameSkinsService::Settings::SkinData* skin) {
    if (_service == nullptr || !_service->Enabled() || skin == nullptr) {
        return;
    }
    Platform::RenderSettings::Current().skybox = skin->GetMaterial(_materialTag.Get(), 0);
}

} // namespace Quorvane::Controllers
